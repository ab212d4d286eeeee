// Gives a return type to a function named like its class.
class A { public: int A(); };
