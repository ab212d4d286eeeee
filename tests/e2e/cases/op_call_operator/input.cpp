// The first parentheses belong to the name, the second hold parameters.
class A { public: void operator()(int); };
