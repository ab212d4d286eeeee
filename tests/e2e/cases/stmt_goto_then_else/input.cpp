// The label needs a statement after it, hence the lone semicolon.
void f() { int c, y; if (c) goto L; else y; L: ; }
