// The semicolon after while (x) ends the branch, so else fits.
void f() { int c, x, y; if (c) do x++; while (x); else y; }
