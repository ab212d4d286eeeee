/*
 * Counts the holders of token annotations and reads the annotations back from tokens. Each reader
 * checks for an empty pointer and then kind() before its static_cast, so the kind numbers must
 * stay in step with the classes.
 */
#include "tokens/annotation.hpp"

namespace tarsk {

void intrusive_ptr_add_ref(token_annotation const* a) { ++a->holders; }

void intrusive_ptr_release(token_annotation const* a)
{
    // The count lives in the object, so the last release deletes it, through the virtual
    // destructor.
    if (--a->holders == 0) delete a;
}

identifier_annotation* identifierAnnotation(token const& t)
{
    token_annotation* a = t.annotation().get();
    if (!a) return 0;
    int k = a->kind();
    // Kind 2 derives from kind 1, so both casts are valid.
    if (k == 1 || k == 2) return static_cast<identifier_annotation*>(a);
    return 0;
}

parameter_annotation* parameterAnnotation(token const& t)
{
    token_annotation* a = t.annotation().get();
    if (a && a->kind() == 2) return static_cast<parameter_annotation*>(a);
    return 0;
}

parenthesis_annotation* parenthesisAnnotation(token const& t)
{
    token_annotation* a = t.annotation().get();
    if (a && a->kind() == 3) return static_cast<parenthesis_annotation*>(a);
    return 0;
}

int annotationDepth(token const& t)
{
    token_annotation* a = t.annotation().get();
    if (!a) return -1;
    switch (a->kind()) {
    case 2: return static_cast<parameter_annotation*>(a)->depth;
    case 3: return static_cast<parenthesis_annotation*>(a)->depth;
    default: return -1;
    }
}

void annotate(token& t, annotation_ptr const& a) { t.set_annotation(a); }

}  // namespace tarsk
