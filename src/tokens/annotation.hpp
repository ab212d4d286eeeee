// Annotations semantic actions leave on tokens for later visits.
#ifndef TARSK_TOKENS_ANNOTATION_HPP
#define TARSK_TOKENS_ANNOTATION_HPP

#include "tokens/token.hpp"

#include <boost/shared_ptr.hpp>
#include <string>

class symbolItem;

namespace tarsk {

// Held through annotation_ptr, which counts the holders in the annotation.
class token_annotation {
public:
    token_annotation() : holders(0) {}
    token_annotation(token_annotation const&) = delete;
    token_annotation& operator=(token_annotation const&) = delete;
    virtual ~token_annotation() {}
    virtual int kind() const = 0;

private:
    friend void intrusive_ptr_add_ref(token_annotation const* a);
    friend void intrusive_ptr_release(token_annotation const* a);
    mutable unsigned holders;
};

class identifier_annotation : public token_annotation {
public:
    identifier_annotation(boost::shared_ptr<symbolItem> const& item_, int category_)
        : category(category_), item(item_) {}
    int kind() const override { return 1; }

    // First, to fill the room the count leaves.
    int category;
    boost::shared_ptr<symbolItem> item;
};

class parameter_annotation : public identifier_annotation {
public:
    parameter_annotation(boost::shared_ptr<symbolItem> const& item_, int category_,
                         int depth_, std::string const& path_)
        : identifier_annotation(item_, category_), depth(depth_), path(path_) {}
    int kind() const override { return 2; }

    int depth;
    std::string path;
};

class parenthesis_annotation : public token_annotation {
public:
    explicit parenthesis_annotation(int depth_) : depth(depth_) {}
    int kind() const override { return 3; }

    int depth;
};

// Run-time typed readers: empty when the token carries no annotation of
// that class (a parameter annotation is also an identifier annotation).
identifier_annotation* identifierAnnotation(token const& t);
parameter_annotation* parameterAnnotation(token const& t);
parenthesis_annotation* parenthesisAnnotation(token const& t);

// The parameter-list level a token was annotated with; -1 without a
// parameter or parenthesis annotation.
int annotationDepth(token const& t);

void annotate(token& t, annotation_ptr const& a);

}  // namespace tarsk

#endif
