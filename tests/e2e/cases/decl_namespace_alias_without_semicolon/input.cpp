namespace A { }
namespace C = A
