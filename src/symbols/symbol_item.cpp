// Symbol entries: construction, copying, display names and scope separators.
#include "symbols/symbol_item.hpp"

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

char const* const role_texts[14] = {
    "unknown",  "internal",   "keyword",    "member",      "method",
    "enumerator", "enun_name", "parameter", "typedefname", "pointer to function",
    "other",    "unknow",     "declared",   "defined"};

symbolItem global_scope(256, 0);

namespace {

using namespace boost::wave;

// Longest scope chain update_name accepts, the entry itself included.
std::size_t const max_chain_length = 9999;

char* copyText(char const* text, std::size_t length)
{
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

// Copies a token text. Most are a few characters: two fixed-size moves that
// may overlap in the middle cost less than a library call.
void copyChars(char* to, char const* from, std::size_t length)
{
    if (length > 16) {
        std::memcpy(to, from, length);
    } else if (length >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + length - 8, from + length - 8, 8);
    } else if (length >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + length - 4, from + length - 4, 4);
    } else if (length > 0) {
        to[0] = from[0];
        to[length / 2] = from[length / 2];
        to[length - 1] = from[length - 1];
    }
}

bool isBuiltinTypeKeyword(token_id id)
{
    switch (id) {
    case T_CHAR: case T_BOOL: case T_SHORT: case T_INT: case T_LONG: case T_SIGNED:
    case T_UNSIGNED: case T_FLOAT: case T_DOUBLE: case T_VOID: case T_WCHART:
        return true;
    default:
        return false;
    }
}

// Classes, enumerations, namespaces and templates are followed by "::".
bool isScopeCategory(int category) { return category >= CLASS_NAME && category <= TEMPLATE_NAME; }

}  // namespace

symbolItem::symbolItem(int tokenId, int tag_)
    : token(static_cast<tarsk::token_id>(tokenId), tarsk::string_type(), tarsk::position_type()),
      role(role_unknown),
      state(state_declared),
      name(0),
      name_size(0),
      param_index(-1),
      category(IDENTIFIER),
      tag(tag_)
{
    update_name();
}

symbolItem::symbolItem(tarsk::token const& token_, int role_, int tag_)
    : token(token_),
      role(role_),
      state(state_declared),
      name(0),
      name_size(0),
      param_index(-1),
      category(IDENTIFIER),
      tag(tag_)
{
    update_name();
}

symbolItem::symbolItem(symbolItem const& other)
    : token(other.token),
      role(other.role),
      state(other.state),
      type(other.type),
      scope(other.scope),
      name(0),
      name_size(0),
      declarator(other.declarator),
      parameters(other.parameters),
      related(other.related),
      param_index(other.param_index),
      category(other.category),
      tag(other.tag)
{
    if (other.scope.get() == this) throw std::exception();
    update_name();
}

symbolItem& symbolItem::operator=(symbolItem const& other)
{
    if (other.scope.get() == this) throw std::exception();
    // Copying an entry onto itself changes nothing; tokens are not safe to
    // self-assign.
    if (&other == this) return *this;
    char* nameCopy = copyText(other.name, other.name_size);
    token = other.token;
    type = other.type;
    role = other.role;
    scope = other.scope;
    state = other.state;
    delete[] name;
    name = nameCopy;
    name_size = other.name_size;
    renamed();
    built_epoch = 0;
    declarator = other.declarator;
    parameters = other.parameters;
    related = other.related;
    param_index = other.param_index;
    category = other.category;
    return *this;
}

symbolItem::~symbolItem() { delete[] name; }

bool symbolItem::is_identifier() const { return token.id() == T_IDENTIFIER; }

void symbolItem::update_name()
{
    // Buffers kept between calls: names are rebuilt for every new entry.
    static std::vector<char> r(256);
    static std::vector<symbolItem const*> chain(64);
    // Names built through this one may follow it no longer, and none of
    // them may be the start of this one (scopes can form a cycle).
    if (built_through) ++names_epoch;
    std::size_t n = 0;
    bool open = false;
    std::size_t entries = 1;
    symbolItem const* const s = scope.get();
    if (!is_identifier()) {
        tarsk::string_type const& text = token.get_value();
        if (r.size() < text.size()) r.resize(text.size());
        if (!text.empty()) std::memcpy(r.data(), text.data(), text.size());
        n = text.size();
    } else if (s && s->built_epoch != 0 && s->built_epoch == names_epoch) {
        // The scope's name is what its chain spells now: this one follows it.
        if (s->chain_length >= max_chain_length) throw std::exception();
        entries = s->chain_length + 1;
        s->built_through = true;
        tarsk::string_type const& text = token.get_value();
        std::size_t const textLength = text.size();
        if (r.size() < s->name_size + 2 + textLength) r.resize(2 * (s->name_size + 2 + textLength));
        char* out = r.data();
        std::memcpy(out, s->name, s->name_size);
        out += s->name_size;
        // A chain the scope's name does not spell to its end ends there.
        if (s->chain_open && textLength != 0) {
            if (role != role_function_pointer) {
                if (isScopeCategory(s->category)) *out++ = ':', *out++ = ':';
                else *out++ = '$';
            }
            copyChars(out, text.data(), textLength);
            out += textLength;
            open = true;
        }
        n = out - r.data();
    } else {
        // The chain buffer grows up to the limit; a longer chain throws. Its
        // start and size are kept in locals, as every store would reload them.
        symbolItem const** first = chain.data();
        std::size_t room = chain.size();
        std::size_t length = 0;
        for (symbolItem const* e = this; e; e = e->scope.get()) {
            if (length == room) {
                if (length >= max_chain_length) throw std::exception();
                chain.resize(std::min(2 * length, max_chain_length));
                first = chain.data();
                room = chain.size();
            }
            first[length++] = e;
        }
        entries = length;
        // The outermost entry first; a built-in type keyword starts the name again.
        char* begin = r.data();
        char* out = begin;
        char* end = begin + r.size();
        std::size_t separatorLength = 2;  // 2 for "::", 1 for "$", 0 for none
        bool spelt = true;  // no entry ended the name early
        for (symbolItem const* const* link = first + length; link != first;) {
            symbolItem const& e = **--link;
            // Read before writing: stores through out may alias any entry.
            token_id const id = e.token.id();
            tarsk::string_type const& text = e.token.get_value();
            std::size_t const textLength = text.size();
            char const* const textData = text.data();
            bool const scopeLike = id == T_IDENTIFIER && isScopeCategory(e.category);
            if (textLength == 0) {
                spelt = false;
                break;
            }
            if (e.role == role_function_pointer) separatorLength = 0;
            bool const restart = isBuiltinTypeKeyword(id);
            if (restart) out = begin, separatorLength = 0;
            if (static_cast<std::size_t>(end - out) < 2 + textLength) {
                std::size_t const used = out - begin;
                r.resize(2 * (used + 2 + textLength));
                begin = r.data();
                out = begin + used;
                end = begin + r.size();
            }
            switch (separatorLength) {
            case 2: *out++ = ':'; *out++ = ':'; break;
            case 1: *out++ = '$'; break;
            }
            copyChars(out, textData, textLength);
            out += textLength;
            if (restart) {
                spelt = false;
                break;
            }
            separatorLength = scopeLike ? 2 : 1;
        }
        open = spelt;
        // This name is built through every entry of the chain above it.
        for (std::size_t i = 1; i < length; ++i) first[i]->built_through = true;
        n = out - begin;
    }
    char* rebuilt = copyText(r.data(), n);
    delete[] name;
    name = rebuilt;
    // A token text may hold a NUL: the name ends there.
    name_size = std::strlen(rebuilt);
    renamed();
    built_epoch = is_identifier() ? names_epoch : 0;
    chain_length = entries;
    chain_open = open && name_size == n;
}

void symbolItem::renamed()
{
    static unsigned long lastSerial = 0;
    name_serial = ++lastSerial;
    prefix_serial = 0;
    // Names built through this one may no longer be what their chains spell.
    if (built_through) ++names_epoch;
}

unsigned long symbolItem::names_epoch = 1;

void symbolItem::set_role(int r)
{
    role = r;
    name_inputs_changed();
}

void symbolItem::set_category(int c)
{
    category = c;
    if (built_through) ++names_epoch;
}

void symbolItem::name_inputs_changed()
{
    if (built_through) ++names_epoch;
    built_epoch = 0;
}

void symbolItem::set_scope(item_ptr const& s)
{
    if (s.get() == this) throw std::exception();
    item_ptr previous = scope;
    scope = s;
    try {
        update_name();
    } catch (...) {
        scope = previous;
        throw;
    }
}

item_ptr symbolItem::add_parameter(item_ptr const& p)
{
    parameters.push_back(p);
    return parameters.back();
}

void symbolItem::set_declarator(token_list const& d)
{
    if (&d != &declarator) declarator = d;
}

void symbolItem::set_parameters(entry_list const& p)
{
    if (&p != &parameters) parameters = p;
}

char const* scope_separator(symbolItem const& e)
{
    token_id id = e.token.id();
    if (id == static_cast<token_id>(256)) return "::";
    if (id == T_IDENTIFIER) return e.category >= CLASS_NAME && e.category <= NAMESPACE_ALIAS ? "::" : "$";
    if (id == T_OPERATOR) return "$";
    return "";
}

namespace {

// Entries without a token share an id that no token carries.
long tokenIdOf(symbolItem const& e) { return e.token.empty() ? -1L : static_cast<long>(e.token.id()); }

}  // namespace

int same_entry(item_ptr const& a, item_ptr const& b)
{
    if (!a || !b) return a == b ? 0 : 1;
    if (tokenIdOf(*a) != tokenIdOf(*b)) return 1;
    if (std::strcmp(a->name, b->name) != 0) return 1;
    return a->category == b->category ? 0 : 1;
}

char const* roleMessageText(int role)
{
    if (role == role_member) return "member";
    if (role == role_method) return "method";
    return "other";
}

char const* stateMessageText(int state)
{
    if (state == state_declared) return "declared";
    if (state == state_defined) return "defined";
    return "unknown";
}
