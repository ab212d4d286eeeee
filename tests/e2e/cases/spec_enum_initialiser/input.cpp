// b takes the next value after a = 1, which is 2.
enum E { a = 1, b };
