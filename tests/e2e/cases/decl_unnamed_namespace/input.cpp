namespace { int x; }
