// One declaration mixes a plain int, a three-bit field and two unnamed padding bits.
struct S { int a, b : 3, : 2; };
