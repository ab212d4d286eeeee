// The symbol report: one line per symbol-table entry.
#include "driver/report.hpp"

#include "symbols/symbol_table.hpp"

#include <iostream>

namespace {

char const* const category_labels[] = {
    "", "CLASS_NAME", "ENUM_NAME", "ORIGINAL_NAMESPACE_NAME", "TEMPLATE_NAME", "NAMESPACE_ALIAS",
    "TYPEDEF_NAME"};

int const role_text_count = sizeof role_texts / sizeof *role_texts;

std::string typeText(symbolItem const& e)
{
    if (!e.type) return std::string();
    return e.type->name + declarator_text(e.type->declarator) + declarator_text(e.declarator);
}

void reportEntry(std::ostream& out, std::string const& key, symbolItem const& e)
{
    bool const identifier = e.is_identifier();
    std::string const type = typeText(e);

    std::string label;
    if (identifier && e.category >= CLASS_NAME && e.category <= TYPEDEF_NAME) label = category_labels[e.category];
    else if (identifier && e.category == IDENTIFIER) label = type + ": IDENTIFIER";
    else label = e.role == role_keyword ? "KEYWORD" : "UNKNOWN";

    char const* role = "";
    if (identifier && e.category == IDENTIFIER && e.role >= 0 && e.role < role_text_count)
        role = role_texts[e.role];

    out << key << ": " << label << ": " << role << ": ";
    if (identifier && e.category == TYPEDEF_NAME) out << type;
    if (e.role != role_keyword) {
        tarsk::position_type const& where = e.token.get_position();
        out << ": (" << where.get_file().c_str() << ":" << static_cast<int>(where.get_line()) << ","
            << static_cast<int>(where.get_column()) << ")";
    }
    out << '\n';
}

}  // namespace

std::string declarator_text(token_list const& declarator)
{
    std::string text;
    for (token_list::const_iterator it = declarator.begin(); it != declarator.end(); ++it) {
        if (it->id() == boost::wave::T_CONST) text += ' ';
        text.append(it->get_value().c_str(), it->get_value().size());
    }
    return text;
}

void reportSymbols() { reportSymbols(std::cerr); }

void reportSymbols(std::ostream& out)
{
    for (table_iterator it = symbol_table.begin(); it != symbol_table.end(); ++it) {
        item_ptr const e = it.value();
        if (!e) continue;
        if (e->role == role_internal || (e->role == role_keyword && e->state == state_declared)) continue;
        reportEntry(out, it.key(), *e);
    }
}
