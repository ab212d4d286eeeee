namespace A { namespace B { } }
namespace C = A::B;
