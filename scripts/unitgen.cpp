// Generates varied C++98 translation units for differential runs: mostly
// well-formed code over names it has declared, with a share of units that
// carry a syntax fault or a semantic one (undeclared names, duplicated
// parameters, redeclarations that disagree, ...).
//
//   unitgen SEED COUNT DIR    writes DIR/g<SEED+i>.cpp for i in [0, COUNT)
//
// Unit n depends only on n, so one unit can be written again on its own
// with "unitgen n 1 DIR".
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// splitmix64: fixed output on every platform, unlike <random>'s distributions.
class random_source {
public:
    // The seed is mixed once before use, so consecutive unit numbers do not start from states that
    // are merely one apart.
    explicit random_source(std::uint64_t seed) : state(mix(seed + 0x5DEECE66Dull)) {}
    // The state moves by a fixed step, with unsigned wraparound, and only its mixed form is handed
    // out.
    std::uint64_t next() { return mix(state += 0x9E3779B97F4A7C15ull); }
    // Yields 0 to n - 1. For n == 0 it returns 0 without drawing, so the sequence does not
    // advance.
    unsigned below(unsigned n) { return n ? static_cast<unsigned>(next() % n) : 0; }
    // Draws from 0 to 99, so 0 percent never succeeds and 100 percent always does.
    bool chance(unsigned percent) { return below(100) < percent; }
    // The vector must not be empty, since index 0 would be read; callers test that first. The
    // result refers into the vector, so it must not be kept across a push_back.
    template <class T>
    T const& pick(std::vector<T> const& v) { return v[below(static_cast<unsigned>(v.size()))]; }

private:
    static std::uint64_t mix(std::uint64_t z)
    {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    std::uint64_t state;
};

struct method_info {
    std::string name;
    std::string result;
    std::vector<std::string> params;  // parameter types
    // True once a body has been written, inside the class or after it; it keeps
    // method_definitions() from writing a second one.
    bool defined;
};

struct class_info {
    std::string name;       // as written at its declaration
    std::string qualified;  // as written from the global scope
    // Names only. expression() uses them for member access on a local of this class.
    std::vector<std::string> fields;
    // Stays empty for a template, so method_definitions() passes it by.
    std::vector<method_info> methods;
    bool is_template;
};

struct function_info {
    // Bare while the function is being written, then qualified before it is stored, so calls can
    // name it from any scope.
    std::string name;
    std::string result;
    std::vector<std::string> params;
};

struct variable {
    std::string name;
    // Kept as the exact text written in the declaration; expression() compares it with a class's
    // qualified name.
    std::string type;
};

char const* const builtin_types[] = {"int", "char", "long", "short", "unsigned", "unsigned int",
                                     "unsigned long", "double", "float", "bool", "signed char",
                                     "long int", "unsigned short"};
char const* const binary_ops[] = {"+", "-", "*", "/", "%", "<<", ">>", "<", ">", "<=", ">=", "==",
                                  "!=", "&", "|", "^", "&&", "||"};
char const* const assign_ops[] = {"=", "+=", "-=", "*=", "|=", "&=", "^=", "<<=", ">>="};
char const* const unary_ops[] = {"-", "!", "~", "+"};

// Writes a unit front to back into one stream, while the lists record which names later code may
// use. Each choice draws from the same random sequence, so adding, removing or reordering a draw
// changes everything generated after it for a given seed.
class generator {
public:
    explicit generator(std::uint64_t seed) : rnd(seed), counter(0), depth(0) {}

    std::string unit()
    {
        // Fault kinds: 0 none, 1 syntax, 2 semantic.
        unsigned roll = rnd.below(100);
        // Rolls 0 to 61 give no fault, 62 to 77 a syntax fault and 78 to 99 a semantic one, which
        // makes 62, 16 and 22 percent.
        fault = roll < 62 ? 0 : roll < 78 ? 1 : 2;
        fault_done = false;
        // Comes before the items, so that the names it declares can be used by them.
        if (rnd.chance(15)) emit_preprocessor_prelude();
        unsigned items = 2 + rnd.below(9);
        for (unsigned i = 0; i < items; ++i) top_level_item("", "");
        // The semantic fault sites are taken by chance, so a unit may pass them all; this makes up
        // for it at the end.
        if (fault == 2 && !fault_done) semantic_fault_at_end();
        if (rnd.chance(40)) main_function();
        std::string text = out.str();
        // Works on the finished text, since it damages characters and not declarations.
        if (fault == 1) text = syntax_fault(text);
        if (rnd.chance(2) && !text.empty() && text[text.size() - 1] == '\n')
            text.erase(text.size() - 1);  // last line without a line break
        return text;
    }

private:
    random_source rnd;
    std::ostringstream out;
    // Shared by all prefixes, so a number is used once per unit: fresh("C") then fresh("m") give
    // C0 and m1.
    unsigned counter;
    // Nesting level of the code being written. It sets the indentation and also decides in
    // top_level_item() whether a namespace may be opened and where methods may be defined.
    unsigned depth;
    // Set by unit(), not by the constructor; the emitting methods read it.
    unsigned fault;
    // Set by whichever site plants the semantic fault, so that the other sites then hold back.
    bool fault_done;
    // Names from inside a class are here only while that class is being written.
    std::vector<std::string> types;  // visible type names (qualified as needed)
    std::vector<class_info> classes;
    std::vector<function_info> functions;
    std::vector<variable> globals;
    std::vector<std::string> enumerators;
    std::vector<std::string> namespaces;  // qualified names

    std::string fresh(char const* prefix)
    {
        std::ostringstream s;
        s << prefix << counter++;
        return s.str();
    }

    std::string indent() const { return std::string(depth * 2, ' '); }

    std::string some_type()
    {
        // With no type recorded yet, the choice falls to a built-in one and the percentage is not
        // drawn.
        if (!types.empty() && rnd.chance(45)) return rnd.pick(types);
        return builtin_types[rnd.below(sizeof builtin_types / sizeof *builtin_types)];
    }

    std::string decorated(std::string const& type)
    {
        unsigned r = rnd.below(10);
        if (r == 0) return "const " + type;
        if (r == 1) return type + "*";
        if (r == 2) return "const " + type + "&";
        if (r == 3) return type + " const*";
        return type;
    }

    // Each branch that declares a name also records it, spelled as it reads after preprocessing,
    // so that later code can refer to it.
    void emit_preprocessor_prelude()
    {
        unsigned r = rnd.below(5);
        if (r == 0) {
            out << "#define SQUARE(x) ((x) * (x))\n";
            out << "int sq = SQUARE(3);\n";
            globals.push_back(variable{"sq", "int"});
        } else if (r == 1) {
            // 10 > 5 holds, so the first declaration is the one that survives and limit is
            // declared once.
            out << "#define LIMIT 10\n#if LIMIT > 5\nint limit = LIMIT;\n#else\nint limit = 0;\n#endif\n";
            globals.push_back(variable{"limit", "int"});
        } else if (r == 2) {
            out << "#ifndef GUARD\n#define GUARD\ntypedef unsigned long size_type;\n#endif\n";
            types.push_back("size_type");
        } else if (r == 3) {
            // Expands to "int declared;", which is why the name is recorded as an int.
            out << "#define DECLARE(T, n) T n\nDECLARE(int, declared);\n";
            globals.push_back(variable{"declared", "int"});
        } else {
            out << "#pragma once\n";
        }
    }

    // ---- expressions -------------------------------------------------------

    std::string literal()
    {
        unsigned r = rnd.below(8);
        // A stream of its own, so that std::hex cannot carry over into numbers written to the
        // unit.
        std::ostringstream s;
        if (r == 0) s << "'" << static_cast<char>('a' + rnd.below(26)) << "'";
        else if (r == 1) s << rnd.below(100) << ".5";
        else if (r == 2) s << "0x" << std::hex << rnd.below(4096);
        else if (r == 3) s << (rnd.chance(50) ? "true" : "false");
        else if (r == 4) s << rnd.below(1000) << "L";
        else s << rnd.below(1000);
        return s.str();
    }

    std::string name_in(std::vector<variable> const& locals)
    {
        // One draw is tested against rising bounds. With all lists filled, that is 60 percent
        // locals, 20 globals, 10 enumerators and 10 literals; an empty list passes its share on to
        // the next.
        unsigned r = rnd.below(10);
        if (!locals.empty() && r < 6) return rnd.pick(locals).name;
        if (!globals.empty() && r < 8) return rnd.pick(globals).name;
        if (!enumerators.empty() && r < 9) return rnd.pick(enumerators);
        return literal();
    }

    std::string expression(std::vector<variable> const& locals, unsigned level = 0)
    {
        // Ends the recursion. Each nested call raises the level by 1 or 2, so from level 4 on only
        // a name or a literal is written.
        if (level > 3 || rnd.chance(30)) return name_in(locals);
        unsigned r = rnd.below(14);
        switch (r) {
        case 0: case 1: case 2: case 3:
            return expression(locals, level + 1) + " " +
                   binary_ops[rnd.below(sizeof binary_ops / sizeof *binary_ops)] + " " +
                   expression(locals, level + 1);
        case 4:
            return "(" + expression(locals, level + 1) + ")";
        case 5:
            return std::string(unary_ops[rnd.below(4)]) + expression(locals, level + 2);
        case 6:
            return expression(locals, level + 1) + " ? " + expression(locals, level + 1) + " : " +
                   expression(locals, level + 1);
        case 7:
            // Writes one argument for each recorded parameter, without matching types. Before any
            // function exists a literal stands in.
            if (!functions.empty()) {
                function_info const& f = rnd.pick(functions);
                std::string call = f.name + "(";
                for (std::size_t i = 0; i < f.params.size(); ++i)
                    call += (i ? ", " : "") + expression(locals, level + 2);
                return call + ")";
            }
            return literal();
        case 8:
            return "sizeof(" + some_type() + ")";
        case 9:
            return "(" + std::string(rnd.chance(50) ? "int" : "long") + ")" + expression(locals, level + 2);
        case 10: {
            std::string nested = name_in(locals);
            unsigned n = 1 + rnd.below(4);
            // Wraps the name in 1 to 4 pairs of parentheses; with n = 2 and v3 the result is
            // "((v3))".
            for (unsigned i = 0; i < n; ++i) nested = "(" + nested + ")";
            return nested;
        }
        case 11:
            return "static_cast<int>(" + expression(locals, level + 1) + ")";
        case 12:
            // Takes the first local whose type text equals the name of a class with fields. The
            // match is exact, so a parameter of type "const C0&" does not count as a C0.
            for (std::size_t i = 0; i < locals.size(); ++i)
                for (std::size_t c = 0; c < classes.size(); ++c)
                    if (locals[i].type == classes[c].qualified && !classes[c].fields.empty())
                        return locals[i].name + "." + rnd.pick(classes[c].fields);
            return literal();
        default:
            if (!locals.empty()) return rnd.pick(locals).name + (rnd.chance(50) ? "++" : "--");
            return literal();
        }
    }

    // ---- statements --------------------------------------------------------

    void statement(std::vector<variable>& locals, unsigned level)
    {
        std::string in = indent();
        // Beyond level 2 only cases 0 to 4 can be drawn. Those contain no further statements,
        // which bounds the nesting.
        unsigned r = level > 2 ? rnd.below(5) : rnd.below(12);
        switch (r) {
        case 0: case 1: {
            variable v{fresh("v"), some_type()};
            if (rnd.chance(70))
                out << in << v.type << " " << v.name << " = " << expression(locals) << ";\n";
            else
                out << in << v.type << " " << v.name << ";\n";
            // Recorded after its line is written, so the initializer cannot name the variable
            // itself. The caller's list grows, making the name visible to the statements that
            // follow in the same block.
            locals.push_back(v);
            break;
        }
        case 2: case 3:
            if (!locals.empty())
                out << in << rnd.pick(locals).name << " "
                    << assign_ops[rnd.below(sizeof assign_ops / sizeof *assign_ops)] << " "
                    << expression(locals) << ";\n";
            else
                out << in << expression(locals) << ";\n";
            break;
        case 4:
            out << in << expression(locals) << ";\n";
            break;
        case 5: case 6:
            out << in << "if (" << expression(locals) << ") ";
            block(locals, level + 1);
            if (rnd.chance(50)) {
                out << in << "else ";
                // An optional second condition turns this into an "else if" with its own block and
                // "else"; the block below closes the chain in both cases.
                if (rnd.chance(30)) {
                    out << "if (" << expression(locals) << ") ";
                    block(locals, level + 1);
                    out << in << "else ";
                }
                block(locals, level + 1);
            }
            break;
        case 7: {
            std::string i = fresh("i");
            out << in << "for (int " << i << " = 0; " << i << " < " << rnd.below(10) << "; ++" << i << ") ";
            // The counter goes into a copy, so the loop body can use it but the code after the
            // loop cannot.
            std::vector<variable> inner(locals);
            inner.push_back(variable{i, "int"});
            block(inner, level + 1);
            break;
        }
        case 8:
            out << in << "while (" << expression(locals) << ") ";
            block(locals, level + 1);
            break;
        case 9:
            out << in << "do ";
            block(locals, level + 1);
            out << in << "while (" << expression(locals) << ");\n";
            break;
        case 10:
            out << in << "switch (" << expression(locals) << ") {\n";
            out << in << "case 0: break;\n" << in << "case 1: " << expression(locals) << "; break;\n";
            out << in << "default: break;\n" << in << "}\n";
            break;
        default:
            out << in << "{\n";
            {
                // Names declared inside the braces end with this copy, as they do in the generated
                // code.
                std::vector<variable> inner(locals);
                ++depth;
                statement(inner, level + 1);
                --depth;
            }
            out << in << "}\n";
            break;
        }
    }

    void block(std::vector<variable> const& outer, unsigned level)
    {
        // The copy gives the block its own scope: it sees the outer names, and its own are dropped
        // at the closing brace.
        std::vector<variable> locals(outer);
        out << "{\n";
        ++depth;
        unsigned n = rnd.below(4);
        for (unsigned i = 0; i < n; ++i) statement(locals, level);
        --depth;
        // The depth is already lowered here, so the brace lines up with the statement that opened
        // the block.
        out << indent() << "}\n";
    }

    // The locals arrive by value, holding the parameters if there are any to name, and gain the
    // variables of the body as it is written.
    void body(std::vector<variable> locals, std::string const& result)
    {
        out << "{\n";
        ++depth;
        unsigned n = rnd.below(6);
        for (unsigned i = 0; i < n; ++i) statement(locals, 0);
        if (fault == 2 && !fault_done && rnd.chance(25)) {
            // fresh() makes a name that is never declared or recorded, so this assignment refers
            // to nothing.
            out << indent() << fresh("undeclared") << " = 1;\n";
            fault_done = true;
        }
        // A non-void function gets a return as its last statement; the expression is not fitted to
        // the result type.
        if (result != "void") out << indent() << "return " << expression(locals) << ";\n";
        --depth;
        out << indent() << "}\n";
    }

    // ---- declarations ------------------------------------------------------

    std::vector<std::string> parameter_types()
    {
        std::vector<std::string> p;
        unsigned n = rnd.below(4);
        for (unsigned i = 0; i < n; ++i) p.push_back(decorated(some_type()));
        return p;
    }

    // Callers that write a definition and want its body to use the parameters pass a list in
    // locals; for a plain declaration it is null. Without names only the types are written.
    std::string parameter_list(std::vector<std::string> const& types_, std::vector<variable>* locals,
                               bool names = true)
    {
        std::string s = "(";
        std::string first_name;
        for (std::size_t i = 0; i < types_.size(); ++i) {
            if (i) s += ", ";
            s += types_[i];
            if (names) {
                std::string n = fresh("p");
                // Needs a second parameter to repeat the first one's name, giving for example
                // "(int p4, char p4)".
                if (fault == 2 && !fault_done && i == 1 && rnd.chance(30)) {
                    n = first_name;  // duplicated parameter name
                    fault_done = true;
                }
                if (i == 0) first_name = n;
                s += " " + n;
                if (locals) locals->push_back(variable{n, types_[i]});
            }
        }
        // Both spellings of an empty list occur, "()" and "(void)".
        if (types_.empty() && rnd.chance(20)) s += "void";
        return s + ")";
    }

    void function_pointer_typedef(std::string const& prefix)
    {
        std::string n = fresh("fp");
        out << indent() << "typedef " << some_type() << " (*" << n << ")(";
        unsigned nest = rnd.below(3);
        std::string param = some_type();
        // Each round wraps the parameter in another function pointer. With int and nest = 2 it
        // becomes "void (*)(int)" and then "void (*)(void (*)(int))".
        for (unsigned i = 0; i < nest; ++i) param = "void (*)(" + param + ")";
        out << param << ");\n";
        types.push_back(prefix + n);
    }

    void enumeration(std::string const& prefix)
    {
        std::string n = fresh("E");
        out << indent() << "enum " << n << " { ";
        unsigned k = 1 + rnd.below(4);
        for (unsigned i = 0; i < k; ++i) {
            std::string e = fresh("e");
            out << (i ? ", " : "") << e;
            if (rnd.chance(30)) out << " = " << rnd.below(50);
            // Qualified by the enclosing scope and not by the enumeration, because plain
            // enumerators belong to the scope around it: in ns0 the name is "ns0::e2".
            enumerators.push_back(prefix + e);
        }
        if (rnd.chance(15)) out << ",";
        out << " };\n";
        types.push_back(prefix + n);
    }

    void class_definition(std::string const& prefix)
    {
        class_info c;
        c.name = fresh("C");
        c.qualified = prefix + c.name;
        c.is_template = rnd.chance(15);
        std::string tparam;
        if (c.is_template) {
            tparam = fresh("T");
            out << indent() << "template <class " << tparam;
            if (fault == 2 && !fault_done && rnd.chance(30)) {
                out << ", class " << tparam;  // duplicated template parameter
                fault_done = true;
            }
            out << ">\n";
        }
        out << indent() << (rnd.chance(70) ? "class " : "struct ") << c.name;
        // The class being written joins the list only at the end, so it cannot be picked as its
        // own base. If the pick is a template, no base is written.
        if (!c.is_template && !classes.empty() && rnd.chance(25)) {
            class_info const& base = rnd.pick(classes);
            if (!base.is_template) out << " : public " << base.qualified;
        }
        out << " {\n";
        out << indent() << "public:\n";
        ++depth;
        // Marks where the names local to this class begin, so that they can be cut off again once
        // it is closed.
        std::size_t types_before = types.size();
        if (c.is_template) types.push_back(tparam);
        unsigned members = 1 + rnd.below(5);
        for (unsigned i = 0; i < members; ++i) {
            unsigned r = rnd.below(10);
            // Of ten draws, 0 to 2 give a field, 3 to 6 a method, 7 a constructor, 8 an
            // enumeration and 9 a typedef.
            if (r < 3) {
                std::string f = fresh("m");
                out << indent() << some_type() << " " << f << ";\n";
                c.fields.push_back(f);
            } else if (r < 7) {
                method_info m;
                m.name = fresh("f");
                m.result = rnd.chance(30) ? "void" : some_type();
                m.params = parameter_types();
                m.defined = rnd.chance(30);
                out << indent() << (rnd.chance(15) ? "virtual " : "") << m.result << " " << m.name
                    << parameter_list(m.params, 0, rnd.chance(60));
                if (rnd.chance(20)) out << " const";
                if (m.defined) {
                    // Starts empty, as the parameters of an in-class definition may have been
                    // written without names.
                    std::vector<variable> locals;
                    out << " ";
                    body(locals, m.result);
                } else {
                    out << ";\n";
                }
                // An out-of-class definition of a template's method would need a template header,
                // which method_definitions() does not write.
                if (!c.is_template) c.methods.push_back(m);
            } else if (r == 7) {
                out << indent() << c.name << "()";
                if (fault == 2 && !fault_done && rnd.chance(20)) {
                    // Ends the constructor just written and begins a second one with a result
                    // type, as in "C3();" followed by "int C3(int)". The line below then finishes
                    // that one.
                    out << ";\n" << indent() << "int " << c.name << "(int)";  // constructor with a type
                    fault_done = true;
                }
                out << (rnd.chance(50) ? " {}\n" : ";\n");
            } else if (r == 8) {
                enumeration(c.qualified + "::");
            } else {
                std::string t = fresh("t");
                out << indent() << "typedef " << some_type() << " " << t << ";\n";
                types.push_back(c.qualified + "::" + t);
            }
        }
        if (rnd.chance(20)) out << indent() << "static const int limit = " << rnd.below(9) << ";\n";
        --depth;
        out << indent() << "};\n";
        // Drops the template parameter and the member typedefs, so code outside the class does not
        // pick them as types.
        types.resize(types_before);
        // Must follow the resize, which would otherwise remove the name again. Until this point
        // the class cannot appear as a field type within itself.
        if (!c.is_template) types.push_back(c.qualified);
        classes.push_back(c);
    }

    // Out-of-class definitions of methods declared earlier, from the global
    // scope or the one that holds the class.
    void method_definitions()
    {
        for (std::size_t ci = 0; ci < classes.size(); ++ci) {
            class_info& c = classes[ci];
            for (std::size_t mi = 0; mi < c.methods.size(); ++mi) {
                method_info& m = c.methods[mi];
                if (m.defined || !rnd.chance(60)) continue;
                // Set before the body is written, so a later call in the same unit skips this
                // method.
                m.defined = true;
                std::string result = m.result;
                if (fault == 2 && !fault_done && rnd.chance(25)) {
                    // "int" turns into "char" and anything else into "int", so the text always
                    // differs from the declared result.
                    result = result == "int" ? "char" : "int";  // disagrees with the declaration
                    fault_done = true;
                }
                std::vector<variable> locals;
                // Uses the fully qualified class name, since these definitions are written at
                // global scope.
                out << result << " " << c.qualified << "::" << m.name << parameter_list(m.params, &locals)
                    << " ";
                // Takes the declared result, not the altered one, so the fault stays confined to
                // the header.
                body(locals, m.result);
            }
        }
    }

    void function(std::string const& prefix)
    {
        function_info f;
        f.name = fresh("g");
        f.result = rnd.chance(25) ? "void" : some_type();
        f.params = parameter_types();
        std::vector<variable> locals;
        bool declare_first = rnd.chance(30);
        if (declare_first) {
            out << indent() << f.result << " " << f.name << parameter_list(f.params, 0, false) << ";\n";
            if (fault == 2 && !fault_done && rnd.chance(30)) {
                // The second declaration keeps the parameters and changes the result, as in "int
                // g5(char);" followed by "long g5(char);". Overloads cannot differ in the result
                // alone.
                std::string other = f.result == "long" ? "short" : "long";
                out << indent() << other << " " << f.name << parameter_list(f.params, 0, false) << ";\n";
                fault_done = true;
            }
        }
        if (rnd.chance(15)) {
            std::string t = fresh("T");
            out << indent() << "template <typename " << t << ">\n";
            // Stored last but written first, which is why the loop below stops one short. With one
            // int parameter and T9 the list reads "(T9 tp, int p10)".
            f.params.push_back(t);
            locals.push_back(variable{"tp", t});
            out << indent() << f.result << " " << f.name << "(" << t << " tp";
            for (std::size_t i = 0; i + 1 < f.params.size(); ++i) {
                std::string n = fresh("p");
                out << ", " << f.params[i] << " " << n;
                locals.push_back(variable{n, f.params[i]});
            }
            out << ") ";
            body(locals, f.result);
            return;  // templates are not called: their argument would need deducing
        }
        out << indent() << f.result << " " << f.name << parameter_list(f.params, &locals) << " ";
        body(locals, f.result);
        // The prefix is added after writing: inside its namespace the function is declared by its
        // bare name. Recording it only now also keeps the body from calling itself.
        f.name = prefix + f.name;
        functions.push_back(f);
    }

    void global_variable(std::string const& prefix)
    {
        variable v{fresh("x"), some_type()};
        out << indent() << v.type << " " << v.name;
        // A literal only, so the initializer depends on no other name.
        if (rnd.chance(50)) out << " = " << literal();
        out << ";\n";
        if (fault == 2 && !fault_done && rnd.chance(20)) {
            out << indent() << v.type << " " << v.name << ";\n";  // declared twice
            fault_done = true;
        }
        // Qualified only after the declaration, which has to use the bare name.
        v.name = prefix + v.name;
        globals.push_back(v);
    }

    void top_level_item(std::string const& prefix, std::string const&)
    {
        // The two highest values open a namespace. Leaving them out beyond depth 2 limits
        // namespaces to three levels and ends the recursion.
        unsigned r = rnd.below(depth > 2 ? 9 : 11);
        switch (r) {
        case 0: case 1:
            class_definition(prefix);
            break;
        case 2:
            // Methods are defined only at depth 0, where the qualified names are written from the
            // global scope; inside a namespace another class takes their place.
            if (depth == 0) method_definitions();
            else class_definition(prefix);
            break;
        case 3: case 4:
            function(prefix);
            break;
        case 5:
            global_variable(prefix);
            break;
        case 6: {
            std::string t = fresh("t");
            out << indent() << "typedef " << decorated(some_type()) << " " << t << ";\n";
            types.push_back(prefix + t);
            break;
        }
        case 7:
            enumeration(prefix);
            break;
        case 8:
            function_pointer_typedef(prefix);
            break;
        default: {
            std::string n = fresh("ns");
            out << indent() << "namespace " << n << " {\n";
            namespaces.push_back(prefix + n);
            ++depth;
            unsigned k = 1 + rnd.below(4);
            // The prefix grows with each level, so an item in ns4 within ns0 is recorded under
            // "ns0::ns4::".
            for (unsigned i = 0; i < k; ++i) top_level_item(prefix + n + "::", n);
            --depth;
            out << indent() << "}\n";
            // Written after the closing brace, because the directive is meant for the scope around
            // the namespace.
            if (rnd.chance(20)) out << "using namespace " << prefix << n << ";\n";
            break;
        }
        }
    }

    void main_function()
    {
        std::vector<variable> locals;
        out << "int main() {\n";
        // Set by hand because the braces are written here and not by body(); statement() then
        // indents by two spaces.
        depth = 1;
        for (std::size_t c = 0; c < classes.size() && c < 3; ++c) {
            if (classes[c].is_template) {
                // A template needs an argument to be a type. The object is not added to the
                // locals, so the statements below do not use it.
                out << "  " << classes[c].qualified << "<int> " << fresh("o") << ";\n";
                continue;
            }
            variable v{fresh("o"), classes[c].qualified};
            out << "  " << v.type << " " << v.name << ";\n";
            locals.push_back(v);
        }
        unsigned n = rnd.below(5);
        for (unsigned i = 0; i < n; ++i) statement(locals, 0);
        out << "  return 0;\n}\n";
        // Back to the global level, matching the state before the function.
        depth = 0;
    }

    // Each variant brings along all it needs, so it works even if the unit has declared nothing
    // that could be misused.
    void semantic_fault_at_end()
    {
        unsigned r = rnd.below(4);
        if (r == 0) {
            out << "int late = " << fresh("missing") << ";\n";
        } else if (r == 1) {
            out << "void twice(int a, char a) {}\n";
        } else if (r == 2) {
            out << "int clash();\nchar clash();\n";
        } else {
            out << fresh("Unknown") << " value;\n";
        }
        fault_done = true;
    }

    // Deletes, duplicates or inserts a token-sized piece at a random place.
    std::string syntax_fault(std::string text)
    {
        if (text.empty()) return text;
        // The empty text was turned away above, so this is the index of an existing character.
        std::size_t at = rnd.below(static_cast<unsigned>(text.size()));
        static char const* const pieces[] = {";", "(", ")", "{", "}", "<", ">", "::", ",", "int", "=", "#"};
        unsigned r = rnd.below(3);
        if (r == 0) {
            // Removes 1 to 4 characters; near the end of the text erase() stops at the last one.
            std::size_t end = at + 1 + rnd.below(4);
            text.erase(at, end - at);
        } else if (r == 1) {
            text.insert(at, pieces[rnd.below(sizeof pieces / sizeof *pieces)]);
        } else {
            std::size_t len = 1 + rnd.below(6);
            // Repeats 1 to 6 characters in place: "int x;" with at = 4 and len = 1 becomes "int
            // xx;". substr() shortens the piece at the end of the text.
            text.insert(at, text.substr(at, len));
        }
        return text;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: unitgen SEED COUNT DIR\n";
        return 2;
    }
    // Text that does not start with a number converts to 0, so such a COUNT writes no files and
    // the program still returns 0.
    std::uint64_t seed = std::strtoull(argv[1], 0, 10);
    std::uint64_t count = std::strtoull(argv[2], 0, 10);
    std::string dir = argv[3];
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t n = seed + i;
        // A new generator for each unit, so no names, counter or random state carry over from the
        // one before.
        generator g(n);
        std::string text = g.unit();
        std::ostringstream name;
        name << dir << "/g" << n << ".cpp";
        // Binary mode keeps line breaks untranslated, so the file holds exactly the generated
        // text.
        std::ofstream file(name.str().c_str(), std::ios::binary);
        file << text;
        // Also catches a file that could not be opened, since writing to it leaves the stream
        // failed. The run stops here and the units already written remain.
        if (!file) {
            std::cerr << "unitgen: cannot write " << name.str() << "\n";
            return 1;
        }
    }
    return 0;
}
