// The symbol report: one line per symbol-table entry.
#include "driver/report.hpp"

#include "symbols/symbol_table.hpp"

#include <charconv>
#include <iostream>
#include <string>

namespace {

// Indexed by category, so the order must follow the enumerators from CLASS_NAME to TYPEDEF_NAME.
char const* const category_labels[] = {
    "", "CLASS_NAME", "ENUM_NAME", "ORIGINAL_NAMESPACE_NAME", "TEMPLATE_NAME", "NAMESPACE_ALIAS",
    "TYPEDEF_NAME"};

int const role_text_count = sizeof role_texts / sizeof *role_texts;

// Joins the type's name, the type's own declarator and then the entry's: int, * and & give int*&.
// An entry without a type gives an empty text.
std::string typeText(symbolItem const& e)
{
    if (!e.type) return std::string();
    return e.type->name + declarator_text(e.type->declarator) + declarator_text(e.declarator);
}

void appendNumber(std::string& line, int value)
{
    // The longest int, -2147483648, takes 11 characters, so the conversion cannot run out of room.
    char digits[16];
    std::to_chars_result const r = std::to_chars(digits, digits + sizeof digits, value);
    line.append(digits, r.ptr);
}

// The entry's line, built whole and written at once.
void reportEntry(std::ostream& out, std::string& line, std::string const& key, symbolItem const& e)
{
    bool const identifier = e.is_identifier();
    std::string const type = typeText(e);

    line.clear();
    line += key;
    line += ": ";
    if (identifier && e.category >= CLASS_NAME && e.category <= TYPEDEF_NAME) {
        line += category_labels[e.category];
    } else if (identifier && e.category == IDENTIFIER) {
        line += type;
        line += ": IDENTIFIER";
    } else {
        line += e.role == role_keyword ? "KEYWORD" : "UNKNOWN";
    }
    line += ": ";
    // The role indexes role_texts, so one outside the table leaves the field empty.
    if (identifier && e.category == IDENTIFIER && e.role >= 0 && e.role < role_text_count)
        line += role_texts[e.role];
    line += ": ";
    if (identifier && e.category == TYPEDEF_NAME) line += type;
    // Keywords get no position; their line ends after the last separator.
    if (e.role != role_keyword) {
        tarsk::position_type const& where = e.token.get_position();
        line += ": (";
        line += where.get_file().c_str();
        line += ':';
        appendNumber(line, static_cast<int>(where.get_line()));
        line += ',';
        appendNumber(line, static_cast<int>(where.get_column()));
        line += ')';
    }
    line += '\n';
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
}

}  // namespace

std::string declarator_text(token_list const& declarator)
{
    std::string text;
    for (token_list::const_iterator it = declarator.begin(); it != declarator.end(); ++it) {
        // The tokens carry no spacing of their own here: *, const and & become "* const&".
        if (it->id() == boost::wave::T_CONST) text += ' ';
        text.append(it->get_value().c_str(), it->get_value().size());
    }
    return text;
}

void reportSymbols() { reportSymbols(std::cerr); }

void reportSymbols(std::ostream& out)
{
    // Shared by all entries, so its storage is reused instead of allocated for each line.
    std::string line;
    for (table_iterator it = symbol_table.begin(); it != symbol_table.end(); ++it) {
        item_ptr const e = it.value();
        if (!e) continue;
        // Internal entries are left out whatever their state, keywords only while their state is
        // state_declared; a keyword in another state is still reported.
        if (e->role == role_internal || (e->role == role_keyword && e->state == state_declared)) continue;
        reportEntry(out, line, it.key(), *e);
    }
}
