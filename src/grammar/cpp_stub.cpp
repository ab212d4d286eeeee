#include "grammar/cpp.hpp"
namespace tarsk { cpp const cppGrammar = cpp(); }
