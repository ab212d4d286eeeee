// An empty throw list permits no exceptions; the other permits two.
class A { };
class B { };
void f() throw();
void g() throw(A, B);
