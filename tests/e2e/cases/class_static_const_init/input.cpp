// A static const integer member may take a constant initialiser inside its class.
class C { static const int n = 5; };
