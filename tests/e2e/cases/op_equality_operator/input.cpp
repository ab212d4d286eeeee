// Compares through a const member function whose parameter has no name.
class A { public: bool operator==(const A &) const; };
