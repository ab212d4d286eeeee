// Two neighbouring literals form one string, "ab", as a statement.
void f() { "a" "b"; }
