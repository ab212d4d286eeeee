// Identifier classification: actions that look names up and point the
// switch rules the identifier-category rules and declarators consult.
#include "actions/actions.hpp"
#include "actions/common.hpp"
#include "state/state.hpp"
#include "state/switches.hpp"
#include "symbols/names.hpp"
#include "symbols/symbol_table.hpp"
#include "symbols/types.hpp"
#include "tokens/annotation.hpp"

namespace tarsk {

namespace {

namespace wave = boost::wave;

// The switch of a category code; none for plain identifiers.
switch_flag* categorySwitch(int category)
{
    switch (category) {
    case CLASS_NAME: return &switches::className;
    case ENUM_NAME: return &switches::enumName;
    case ORIGINAL_NAMESPACE_NAME: return &switches::namespaceName;
    case TEMPLATE_NAME: return &switches::templateName;
    case NAMESPACE_ALIAS: return &switches::namespaceAlias;
    case TYPEDEF_NAME: return &switches::typedefName;
    default: return 0;
    }
}

// A category without a switch, such as IDENTIFIER, is passed over, so callers can hand in the
// category of whatever entry they hold.
void pointCategory(int category, bool open)
{
    if (switch_flag* s = categorySwitch(category)) point(*s, open);
}

// This and readAsName set name and identifier to opposite states; changing one switch alone would
// let a token read as both or as neither.
void readAsPlainIdentifier()
{
    point(switches::name, false);
    point(switches::identifier, true);
}

void readAsName()
{
    point(switches::name, true);
    point(switches::identifier, false);
}

bool isIdentifierEntry(item_ptr const& e) { return e && e->is_identifier(); }

// A class name met as the second type of a typedef declaration is the
// declarator being re-declared, not a type.
void classRule()
{
    item_list const& types = var::declTypes;
    // When B in "typedef A B" is already a class and the list holds the typedef entry and A, B
    // reads as the declarator. With the typedef entry alone, as when A itself is met, the class
    // switch opens.
    if (types.size() >= 2 && types[0] && types[0]->token.id() == wave::T_TYPEDEF &&
        isIdentifierEntry(types[1])) {
        readAsPlainIdentifier();
    } else {
        point(switches::className, true);
    }
}


}  // namespace

// Walks the candidate names of the matched text and lets the last recognised entry choose the
// switches. The outcome is stored on the first token, so matching that token again replays it
// without a lookup.
void classifyIdentifier(tarsk_iterator first, tarsk_iterator last)
{
    // Clearing comes before the end check, so that at the end of input no category switch stays
    // open from an earlier token.
    point(switches::className, false);
    point(switches::enumName, false);
    point(switches::typedefName, false);
    point(switches::namespaceAlias, false);
    point(switches::namespaceName, false);
    point(switches::templateName, false);
    if (first.at_end()) return;

    // A token classified before keeps its category.
    token& t = *first;
    if (identifier_annotation const* a = identifierAnnotation(t)) {
        if (a->category == IDENTIFIER) {
            readAsPlainIdentifier();
        } else {
            readAsName();
            pointCategory(a->category, true);
        }
        return;
    }

    std::string text = rangeText(first, last);
    std::string q = qualifyName(text);
    int result = IDENTIFIER;
    item_ptr lastFound;    // the lookup result of the latest candidate
    item_ptr previous;     // the entry an earlier candidate was classified by

    candidateNames names(q, text.size());
    std::size_t missed = 0;
    for (std::string const* k = &names.nextHeld(missed);; k = &names.nextHeld(missed)) {
        // Candidates the table does not hold all read alike.
        if (missed) {
            // A miss after a hit drops the entry but keeps the category, so the annotation can
            // pair a null entry with a category found earlier. Misses are handled before the break
            // so that those at the end of the walk count too.
            lastFound.reset();
            if (!previous) readAsPlainIdentifier();
        }
        if (k->empty()) break;
        table_iterator position = names.find();
        if (var::resolveTypedefs && position != symbol_table.end()) resolveTypedef(position);
        item_ptr e = tableEntry(position);
        lastFound = e;

        // A plain or unknown name decides only while no candidate has been classified; later ones
        // cannot undo a hit. The range test in the next branch depends on the order of the
        // category enumerators.
        if (!previous && (!e || (e->is_identifier() && e->category == IDENTIFIER))) {
            readAsPlainIdentifier();
        } else if (e && ((e->is_identifier() && e->category >= CLASS_NAME && e->category <= TYPEDEF_NAME) ||
                         e->role == role_keyword)) {
            readAsName();
            result = e->category;
            if (e->category == CLASS_NAME) {
                classRule();
            } else if (e->category == IDENTIFIER) {
                // A built-in type keyword reads as a typedef name.
                point(switches::typedefName, true);
                result = TYPEDEF_NAME;
            } else {
                pointCategory(e->category, true);
            }
            // The later candidate wins: if a namespace entry was followed by an enum entry,
            // enumName has just been opened and namespaceName is closed here.
            if (previous && (previous->category != e->category || previous->category == TEMPLATE_NAME))
                pointCategory(previous->category, false);
            previous = e;
        }
    }

    annotate(t, annotation_ptr(new identifier_annotation(lastFound, result)));
}

// Reads the collected specifiers in order, not the matched range, and leaves the verdict in the
// declarator switch. A conflict closes the switch and ends the walk; otherwise later specifiers
// may still change it.
void validateDeclSpecifiers(tarsk_iterator, tarsk_iterator)
{
    using namespace boost::wave;
    item_list const& specifiers = var::declSpecifiers;
    if (specifiers.empty()) {
        point(switches::declarator, true);
        return;
    }

    // F records a built-in base type, N a user-defined name, and the others the specifier whose
    // case sets them. They only ever go from false to true, so each test asks what came earlier.
    bool F = false, N = false, SG = false, U = false, L = false, S = false, E = false, TD = false,
         IN = false, V = false, ST = false, FR = false, MU = false;
    for (item_list::const_iterator it = specifiers.begin(); it != specifiers.end(); ++it) {
        if (!*it) continue;
        symbolItem const& e = **it;
        // Specifiers that test this must precede the type: "static int" passes, while in "int
        // static" F is already set and static is rejected.
        bool const busy = V || F || N || SG || U;
        bool reject = false;
        switch (e.token.id()) {
        case T_IDENTIFIER:
            // A second name closes the switch. Only after typedef does the walk go on, since in
            // "typedef A B" the second name may be the one being declared.
            if (N) {
                point(switches::declarator, false);
                if (!TD) return;
            } else if (SG || U || F || E || L || S) {
                reject = true;
                break;
            } else {
                // An unknown name, a method or a constructor cannot serve as the type here, but
                // closing the switch does not end the walk.
                item_ptr stored = findEntry(e.name, e.name_size);
                if (!stored || stored->role == role_method || isConstructorName(e.name))
                    point(switches::declarator, false);
                else
                    point(switches::declarator, true);
            }
            N = true;
            break;
        case T_BOOL: case T_FLOAT: case T_VOID: case T_WCHART:
            reject = F || N || SG || U || L || S;
            F = true;
            break;
        case T_CHAR: case T_INT:
            // Sign and length words may come first: "unsigned long int" sets U, then L, then F
            // without a conflict, whereas "int char" fails on F.
            reject = F || N;
            F = true;
            break;
        case T_DOUBLE:
            reject = F || N || SG || U;
            F = true;
            break;
        case T_LONG:
            // L itself is not tested, so "long long" is accepted; "int long" is not.
            reject = F || N;
            L = true;
            break;
        case T_SHORT:
            reject = F || N;
            S = true;
            break;
        case T_SIGNED:
            reject = F || N || SG || U;
            SG = true;
            break;
        case T_UNSIGNED:
            reject = F || N || SG || U;
            U = true;
            break;
        case T_CONST:
            point(switches::declarator, true);
            break;
        case T_EXPLICIT:
            point(switches::declarator, true);
            E = true;
            break;
        case T_EXTERN:
            reject = IN || V || F || N || SG || U || TD;
            break;
        case T_FRIEND:
            reject = FR || busy;
            FR = true;
            break;
        case T_STATIC:
            reject = ST || busy;
            ST = true;
            break;
        case T_MUTABLE:
            if (MU || busy) {
                point(switches::declarator, false);
                return;
            }
            MU = true;
            continue;  // accepted without touching the switch
        case T_INLINE:
            reject = IN || busy || TD;
            IN = true;
            break;
        case T_VIRTUAL:
            reject = IN || busy || TD;
            V = true;
            break;
        case T_TYPEDEF:
            reject = IN || busy || TD;
            TD = true;
            break;
        case T_CLASS: case T_STRUCT: case T_UNION: case T_ENUM: case T_TYPENAME:
        case T_LESS: case T_GREATER: case T_COLON_COLON:
            continue;
        case T_AND: case T_STAR:
            // The walk continues, so a const after the star opens the switch again.
            point(switches::declarator, false);
            continue;
        default:
            reject = true;
            break;
        }
        if (reject) {
            point(switches::declarator, false);
            return;
        }
        // Identifiers have set the switch in their own case; opening it here would undo a closing
        // made there.
        if (e.token.id() != T_IDENTIFIER) point(switches::declarator, true);
    }
}

void checkTemplateClose(tarsk_iterator first, tarsk_iterator last)
{
    // The last token of a non-empty match is the one its end passed over;
    // an end that was never advanced (built from the end of the stream) has
    // to be reached by walking the match.
    bool closed = false;
    if (first != last && !last.previous().empty()) {
        closed = token_id(last.previous()) == boost::wave::T_GREATER;
    } else {
        // Each token overwrites the result, so the last one decides. An empty match skips the loop
        // and leaves the switch closed.
        for (tarsk_iterator it = first; it != last; ++it)
            closed = token_id(*it) == boost::wave::T_GREATER;
    }
    point(switches::templateClose, closed);
}

// The flag stays set until endTypedefResolution runs, and classifyIdentifier resolves each entry
// it finds in between.
void beginTypedefResolution(tarsk_iterator, tarsk_iterator) { var::resolveTypedefs = true; }

void endTypedefResolution(tarsk_iterator, tarsk_iterator) { var::resolveTypedefs = false; }

}  // namespace tarsk
