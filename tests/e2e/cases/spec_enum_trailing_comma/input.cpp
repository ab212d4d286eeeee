// The trailing comma adds no enumerator; a is 0, b is 1.
enum E { a, b, };
