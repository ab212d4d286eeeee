// Built-in type entries, type specifier texts and type lookup.
#include "symbols/types.hpp"

#include "symbols/builtin_names.hpp"
#include "symbols/names.hpp"

#include <cctype>

namespace {

using namespace boost::wave;

// One row of the table below: the spelling that serves as symbol table key, and the token id its
// entry is given.
struct builtin_type {
    char const* name;
    token_id id;
};

// Several spellings share an id: "unsigned long" and "long long int" both give T_LONG, so the id
// alone cannot tell them apart. Words are separated by one space, the form typeSpecifierText
// builds, so that its text can be looked up here.
builtin_type const builtin_types[] = {
    {"char", T_CHAR},
    {"unsigned char", T_CHAR},
    {"signed char", T_CHAR},
    {"wchar_t", T_WCHART},
    {"bool", T_BOOL},
    {"short", T_SHORT},
    {"unsigned short", T_SHORT},
    {"signed short", T_SHORT},
    {"int", T_INT},
    {"unsigned int", T_INT},
    {"signed int", T_INT},
    {"short int", T_INT},
    {"signed short int", T_INT},
    {"unsigned short int", T_INT},
    {"long", T_LONG},
    {"unsigned long", T_LONG},
    {"signed long", T_LONG},
    {"long int", T_LONG},
    {"unsigned long int", T_LONG},
    {"long long", T_LONG},
    {"long long int", T_LONG},
    {"signed long int", T_LONG},
    {"signed", T_SIGNED},
    {"unsigned", T_UNSIGNED},
    {"float", T_FLOAT},
    {"double", T_DOUBLE},
    {"long double", T_DOUBLE},
    {"void", T_VOID},
    {"...", T_ELLIPSIS},
};

bool isIdentifierChar(char c)
{
    // The cast is needed because std::isalnum is undefined for negative values, which a plain char
    // may hold.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::string textOf(tarsk::token const& t) { return std::string(t.get_value().c_str(), t.get_value().size()); }

}  // namespace

// A false result leaves the token to the switch in typeSpecifierText. There class, struct, union,
// enum and typename reach the default case and add no text, so the tokens A < struct B > give
// "A<B>" before qualification, while a comma or a number is copied.
bool isTemplateArgumentText(tarsk::token_id id)
{
    switch (id) {
    case T_IDENTIFIER: case T_BOOL: case T_FLOAT: case T_VOID: case T_SIGNED: case T_UNSIGNED:
    case T_CHAR: case T_INT: case T_LONG: case T_SHORT: case T_WCHART: case T_DOUBLE:
    case T_CONST: case T_AND: case T_STAR: case T_TYPEDEF: case T_LESS: case T_GREATER: case T_COLON_COLON:
    case T_CLASS: case T_STRUCT: case T_UNION: case T_ENUM: case T_TYPENAME:
        return false;
    default:
        return true;
    }
}

void enterBuiltinTypes()
{
    tarsk::position_type const position(tarsk::string_type(), 1, 1);
    for (std::size_t i = 0; i < sizeof builtin_types / sizeof *builtin_types; ++i) {
        tarsk::token t(builtin_types[i].id, tarsk::string_type(builtin_types[i].name), position);
        symbol_table[builtin_types[i].name] = boost::make_shared<symbolItem>(t, role_keyword, -1);
    }
}

// The loop walks its own iterator, and first moves only when a type word is taken. For const
// unsigned int & the text is "unsigned int", length is 12, first ends on int, and const and & land
// in qualifiers in source order.
std::string typeSpecifierText(tarsk::tarsk_iterator& first, tarsk::tarsk_iterator const& last,
                              token_list& qualifiers, std::size_t& length)
{
    std::string t;
    bool namedType = false;
    bool typeWord = false;
    int arguments = 0;    // depth of template argument lists
    token_id preceding = last.at_end() ? T_EOI : last->id();
    for (tarsk::tarsk_iterator it = first; it != last; ++it) {
        tarsk::token const& current = *it;
        token_id id = current.id();
        // A "(" ends the specifiers only after a type word and outside an argument list, so int
        // (*p) stops with "int". A "{" ends them at any depth.
        if (id == T_LEFTBRACE || (id == T_LEFTPAREN && typeWord && arguments == 0)) break;
        // These tokens bypass the switch but still update preceding: in A<unsigned,int> the comma
        // comes before int, so no space is put there.
        if (arguments > 0 && isTemplateArgumentText(id)) {
            t += textOf(current);
            preceding = id;
            continue;
        }
        // The depth test on ">" keeps the count from going below zero when no list is open. The
        // bracket's own text is added in the switch.
        if (id == T_LESS) ++arguments;
        else if (id == T_GREATER && arguments > 0) --arguments;
        switch (id) {
        case T_IDENTIFIER:
            t += textOf(current);
            namedType = typeWord = true;
            // Only type words move first, so after A<int> it rests on int, not on the closing
            // bracket.
            first = it;
            break;
        case T_BOOL: case T_FLOAT: case T_VOID:
        case T_SIGNED: case T_UNSIGNED:
            t += textOf(current);
            typeWord = true;
            first = it;
            break;
        case T_CHAR: case T_INT: case T_LONG: case T_SHORT: case T_WCHART:
            // Built-in words need a space to match the table's keys: long, long, int becomes "long
            // long int". Other neighbours are joined directly.
            if (preceding == T_SIGNED || preceding == T_UNSIGNED || preceding == T_LONG ||
                preceding == T_SHORT)
                t += ' ';
            t += textOf(current);
            typeWord = true;
            first = it;
            break;
        case T_DOUBLE:
            if (preceding == T_LONG) t += ' ';
            t += textOf(current);
            typeWord = true;
            first = it;
            break;
        case T_CONST: case T_AND: case T_STAR:
            qualifiers.push_back(current);
            break;
        case T_TYPEDEF:
            // resolveTypedef looks at the last element of this list and stops following typedefs
            // when it finds this token there.
            var::declTypes.push_back(boost::make_shared<symbolItem>(current, role_other, it.index));
            break;
        case T_LESS: case T_GREATER: case T_COLON_COLON:
            t += textOf(current);
            break;
        default:
            break;
        }
        preceding = id;
    }
    // Taken before qualifyName, which may change the text. Purely built-in texts are not
    // qualified, since their keys carry no scope.
    length = t.size();
    if (namedType) t = qualifyName(t);
    return t;
}

namespace {

// The "<" that opens the argument list closed by the ">" at close, or npos.
std::size_t argumentListStart(std::string const& key, std::size_t close)
{
    // Scans backwards from just before close, starting inside one list. In "A<B<int>>" with close
    // 8, the ">" at 7 raises the depth to 2, the "<" at 3 lowers it to 1, and the "<" at 1 is
    // returned.
    int depth = 1;
    for (std::size_t i = close; i-- > 0;) {
        if (key[i] == '>') ++depth;
        else if (key[i] == '<' && --depth == 0) return i;
    }
    return std::string::npos;
}

// True when the key is a template-id whose template is stored as a template.
bool namesDeclaredTemplate(std::string const& key)
{
    if (key.size() <= 2 || key[key.size() - 1] != '>') return false;
    std::size_t open = argumentListStart(key, key.size() - 1);
    if (open == std::string::npos || open == 0) return false;
    item_ptr e = findEntry(key.substr(0, open));
    return e && e->category == TEMPLATE_NAME;
}

}  // namespace

bool mayMakeType(std::string const& text)
{
    // Only a key ending in "const" or ">" makes an entry.
    std::size_t n = text.size();
    // An empty text says nothing about how the key ends, so the answer must be true. The n >= 5
    // test keeps n - 5 from wrapping around.
    return n == 0 || text[n - 1] == '>' || (n >= 5 && text.compare(n - 5, 5, "const") == 0);
}

table_iterator findType(std::string const& key, tarsk::tarsk_iterator const& position)
{
    return findType(key, position, symbol_table.find(key));
}

// An existing entry wins. Otherwise a key without const is tried as a template instance, and one
// with const gets a copy of its base entry: "int const" copies "int" and is stored under the full
// key. If no base can be found, nothing is stored and end is returned.
table_iterator findType(std::string const& key, tarsk::tarsk_iterator const& position, table_iterator found)
{
    if (tableEntry(found)) return found;
    if (!endsWithConst(key)) return findTemplateInstance(key, position);

    std::string base = key.substr(0, key.size() - 5);
    if (!base.empty() && base[base.size() - 1] == ' ') base.erase(base.size() - 1);
    item_ptr baseEntry = findEntry(base);
    // A const instance of a declared template whose plain instance was not met
    // before: make the plain instance first, as a use of it without const would.
    if (!baseEntry && namesDeclaredTemplate(base))
        baseEntry = tableEntry(findTemplateInstance(base, position));
    if (!baseEntry) return symbol_table.end();

    tarsk::position_type const& where = position->get_position();
    // The const form gets an entry of its own, carrying the position of this use and a declarator
    // list that holds const.
    item_ptr copy = boost::make_shared<symbolItem>(*baseEntry);
    copy->token.set_position(where);
    token_list declarator;
    declarator.push_back(tarsk::token(T_CONST, tarsk::string_type("const"), where));
    copy->set_declarator(declarator);
    symbol_table[key] = copy;
    return symbol_table.find(key);
}

table_iterator findTemplateInstance(std::string const& key, tarsk::tarsk_iterator const& position)
{
    std::size_t close;
    // Both forms set close to the index of the final ">": it is 2 for "A<>" and also for
    // "A<>const". A key with a space before const matches neither and yields end.
    if (key.size() > 2 && key[key.size() - 1] == '>') close = key.size() - 1;
    else if (key.size() >= 8 && key.compare(key.size() - 6, 6, ">const") == 0) close = key.size() - 6;
    else return symbol_table.end();

    std::size_t open = argumentListStart(key, close);
    if (open == std::string::npos || open == 0) return symbol_table.end();

    // Only a template (or nothing at all) under the key before "<" makes an instance.
    std::string const templateKey = key.substr(0, open);
    // Starts true so that a name with no entries may still be instantiated. Each entry under the
    // same name then replaces the verdict, and the first template settles it.
    bool found = true;
    for (table_iterator it = symbol_table.find_prefix(templateKey); it != symbol_table.end(); ++it) {
        std::string const& k = it.key();
        if (k.compare(0, templateKey.size(), templateKey) != 0) break;
        item_ptr e = it.value();
        bool isTemplate = e && e->category == TEMPLATE_NAME;
        if (k.size() == templateKey.size()) {
            found = isTemplate;
            if (found) break;
        } else if (isIdentifierChar(k[templateKey.size()])) {
            // A longer identifier, such as AB when looking for A, is a different name, so the scan
            // ends with the verdict reached so far.
            break;
        } else {
            found = isTemplate;
            if (found) break;
        }
    }
    if (!found) return symbol_table.end();

    // Searching back from the "<" ignores separators inside the arguments: "ns::A<int>" gives the
    // token text "A<int>", and "A<b::C>" stays whole.
    std::size_t textStart = key.find_last_of(":$", open);
    textStart = textStart == std::string::npos ? 0 : textStart + 1;
    tarsk::token t(T_IDENTIFIER, tarsk::string_type(key.substr(textStart).c_str()),
                   position->get_position());
    item_ptr instance = boost::make_shared<symbolItem>(t, role_other, position.index);
    instance->set_category(CLASS_NAME);
    instance->set_scope(tableEntry(enclosingEntry(key)));
    instance->state = state_defined;
    // The entry is stored and looked up under its own name, read after the scope is set, and not
    // under key.
    std::string const name = instance->name;
    symbol_table[name] = instance;
    return symbol_table.find(name);
}

// Follows typedef names to the type behind them: with B naming A and A naming int, position moves
// from B to int. The caller's iterator is written only at the end, so the function pointer case
// can leave it untouched.
void resolveTypedef(table_iterator& position)
{
    table_iterator reached = position;
    // Entries already passed: a typedef that names itself ends the walk.
    std::set<symbolItem const*> visited;
    for (;;) {
        item_ptr e = tableEntry(reached);
        if (!e || !e->is_identifier() || e->role != role_typedef_name || !e->type) break;
        item_ptr const lastType = var::declTypes.empty() ? item_ptr() : var::declTypes.back();
        item_ptr const lastSpecifier = var::declSpecifiers.empty() ? item_ptr() : var::declSpecifiers.back();
        // While a typedef is being declared, names stay as written. The loop changes neither list,
        // so this stops the walk before its first step.
        if ((lastType && lastType->token.id() == T_TYPEDEF) ||
            (lastSpecifier && lastSpecifier->token.id() == T_TYPEDEF))
            break;
        // Inserted before the next entry is tested, so a typedef naming itself is caught at once.
        // For A and B naming each other, a walk from A ends on B.
        visited.insert(e.get());
        table_iterator following = symbol_table.find(e->type->name);
        item_ptr next = tableEntry(following);
        if (next && visited.count(next.get())) break;
        reached = following;
    }
    item_ptr e = tableEntry(reached);
    if (e && e->role == role_function_pointer) return;
    position = reached;
}
