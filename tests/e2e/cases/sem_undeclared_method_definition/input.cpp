// Defines a member of A with no declaration of A before.
void A::f() { }
