// Base clauses with virtual on either side of public; B in the last has no specifier and is
// private.
class A { };
class B : public virtual A { };
class D : virtual public A, B { };
