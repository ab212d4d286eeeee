extern "C" { int f(); int g(); }
