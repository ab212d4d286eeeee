// Test helper: preprocesses a snippet and exposes it as a tarsk_iterator range.
#ifndef TARSK_TESTS_LEX_HELPER_HPP
#define TARSK_TESTS_LEX_HELPER_HPP

#include "tokens/iterator.hpp"

#include <memory>
#include <string>
#include <vector>

struct lexed_source {
    explicit lexed_source(std::string const& source, char const* name = "snippet.cpp")
        : text(source)
    {
        if (text.empty() || text[text.size() - 1] != '\n') text += '\n';
        ctx.reset(new tarsk::context_type(text.begin(), text.end(), name));
        first = tarsk::tarsk_iterator(ctx->begin());
        last = tarsk::tarsk_iterator(ctx->end());
    }

    ~lexed_source()
    {
        // Drop every iterator into this buffer before the context goes.
        tarsk::farthestReached = tarsk::tarsk_iterator();
        first = last = tarsk::tarsk_iterator();
    }

    // Iterator on the visible token number n (0-based), or last.
    tarsk::tarsk_iterator at(unsigned n) const
    {
        tarsk::tarsk_iterator it = first;
        while (n-- && it != last) ++it;
        return it;
    }

    // Texts of all visible tokens.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (tarsk::tarsk_iterator it = first; it != last; ++it)
            out.push_back(std::string(it->get_value().c_str()));
        return out;
    }

    std::string text;
    std::unique_ptr<tarsk::context_type> ctx;
    tarsk::tarsk_iterator first, last;
};

#endif
