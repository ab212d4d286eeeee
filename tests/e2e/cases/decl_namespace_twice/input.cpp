namespace A { }
namespace A { }
