// Symbol entries: one symbolItem per declared or referred name, shared by
// the table, the token annotations, the parse state and other entries.
#ifndef TARSK_SYMBOLS_SYMBOL_ITEM_HPP
#define TARSK_SYMBOLS_SYMBOL_ITEM_HPP

#include "tokens/token.hpp"

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <list>
#include <string>

enum symbol_role {
    role_unknown = 0,
    role_internal = 1,
    role_keyword = 2,
    role_member = 3,
    role_method = 4,
    role_enumerator = 5,
    role_enum_name = 6,
    role_parameter = 7,
    role_typedef_name = 8,
    role_function_pointer = 9,
    role_other = 10
};

enum symbol_category {
    IDENTIFIER = 0,
    CLASS_NAME = 1,
    ENUM_NAME = 2,
    ORIGINAL_NAMESPACE_NAME = 3,
    TEMPLATE_NAME = 4,
    NAMESPACE_ALIAS = 5,
    TYPEDEF_NAME = 6
};

enum symbol_state { state_declared = 1, state_defined = 2 };

extern char const* const role_texts[14];

typedef std::list<tarsk::token> token_list;

class symbolItem;
typedef boost::shared_ptr<symbolItem> item_ptr;
typedef std::list<item_ptr> entry_list;

class symbolItem {
public:
    // Id form: a new token with that id, empty text, default position.
    symbolItem(int tokenId, int tag);
    // Token form: the token is shared with the argument.
    symbolItem(tarsk::token const& token, int role, int tag);
    // Throws std::exception when other's scope is this entry.
    symbolItem(symbolItem const& other);
    // Keeps this entry's tag; throws std::exception when other's scope is this entry.
    symbolItem& operator=(symbolItem const& other);

    virtual void update_name();
    virtual ~symbolItem();

    // Throws std::exception when s is this entry; rebuilds the name.
    void set_scope(item_ptr const& s);
    // Changes of what names are built from, once names may have been built
    // through this entry: its role and category, and its token
    // (name_inputs_changed after the change).
    void set_role(int r);
    void set_category(int c);
    void name_inputs_changed();
    item_ptr get_scope() const { return scope; }
    item_ptr get_type() const { return type; }
    void set_type(item_ptr const& t) { type = t; }
    item_ptr add_parameter(item_ptr const& p);
    void set_declarator(token_list const& d);
    void set_parameters(entry_list const& p);

    // True when the token is a Wave T_IDENTIFIER token.
    bool is_identifier() const;

    tarsk::token token;
    int role;
    int state;
    item_ptr type;
    item_ptr scope;
    char* name;  // owned, NUL-terminated; rebuilt by update_name
    std::size_t name_size;  // std::strlen(name), kept by update_name and operator=
    // Unique to each text name is given; 0 before the first.
    unsigned long name_serial = 0;
    // The serial of a name this entry's name was seen to start with (0: none).
    unsigned long prefix_serial = 0;
    token_list declarator;
    entry_list parameters;
    entry_list related;
    int param_index;
    int category;
    int tag;

private:
    // A new serial for a new name.
    void renamed();

    // A name is built on its scope's where that name is what the scope's
    // chain spells now: built along the chain (an identifier's) at the
    // current names_epoch, which changes whenever a name something was built
    // through changes, or what it was built from.
    bool chain_open = false;             // the name spells every entry of the chain
    mutable bool built_through = false;  // a name was built through this one
    unsigned long built_epoch = 0;       // 0: not built along a chain since the last change
    std::size_t chain_length = 1;        // entries on the chain, this one included
    static unsigned long names_epoch;
};

// "::", "$" or "" to follow e when a key is formed from e's name.
char const* scope_separator(symbolItem const& e);
// 0 when a and b denote the same declaration, 1 otherwise.
int same_entry(item_ptr const& a, item_ptr const& b);

// Role and state texts of diagnostics: "member"/"method"/"other" and
// "declared"/"defined"/"unknown".
char const* roleMessageText(int role);
char const* stateMessageText(int state);

// Used as the scope argument of scope_separator outside every scope.
extern symbolItem global_scope;

#endif
