// The last line declares a variable B that hides class B.
class A { };
class B { };
A B;
