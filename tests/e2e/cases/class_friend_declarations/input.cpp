// Befriends a function defined later and a class that the friend declaration itself introduces.
class Box { friend int width(const Box &); friend class Lock; };
int width(const Box &b) { return 1; }
