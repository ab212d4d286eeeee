// Defines a member by its qualified name inside its own class.
struct A { void A::f() { } };
