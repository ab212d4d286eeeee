// The token record the preprocessor produces and the grammar reads: a Wave
// token id, its text and position, plus one shared annotation slot.
#ifndef TARSK_TOKENS_TOKEN_HPP
#define TARSK_TOKENS_TOKEN_HPP

#include <boost/wave/wave_config.hpp>
#include <boost/wave/token_ids.hpp>
#include <boost/wave/util/file_position.hpp>
#include <boost/intrusive_ptr.hpp>

#include <cstddef>
#include <cstdint>

namespace tarsk {

class token_annotation;

// Annotations count their holders themselves (see tokens/annotation.hpp).
void intrusive_ptr_add_ref(token_annotation const* a);
void intrusive_ptr_release(token_annotation const* a);
typedef boost::intrusive_ptr<token_annotation> annotation_ptr;

typedef boost::wave::util::file_position_type position_type;
typedef BOOST_WAVE_STRINGTYPE string_type;
typedef boost::wave::token_id token_id;

namespace detail {

// The file name a new position should hold: one shared copy per file, so the
// tokens of a file do not each carry their own copy of its name.
string_type const& shared_file_name(string_type const& name);

// The storage a kept token's text should use: short texts are shared by the
// tokens that spell them (the lexer gives every keyword past its cache's
// 255th sharer, and every identifier, a copy of its own), longer ones are
// kept as given.
string_type const& shared_text(token_id id, string_type const& text);

inline position_type shared_position(position_type const& pos)
{
    return position_type(shared_file_name(pos.get_file()), pos.get_line(), pos.get_column());
}

struct token_record {
    token_record() : id(boost::wave::T_EOI), refcnt(1) {}
    explicit token_record(int) : id(boost::wave::T_UNKNOWN), refcnt(1) {}
    token_record(token_id id_, string_type const& value_, position_type const& pos_)
        : id(id_), refcnt(1), value(value_), pos(shared_position(pos_)) {}
    token_record(token_record const& rhs)
        : id(rhs.id), refcnt(1), value(rhs.value), pos(rhs.pos), annotation(rhs.annotation) {}

    token_id id;
    std::uint32_t refcnt;
    string_type value;
    position_type pos;
    annotation_ptr annotation;
};

}  // namespace detail

// Copies share one record; changing id, text or position copies the record
// first (the copy keeps the same annotation object).
class token {
public:
    typedef tarsk::string_type string_type;
    typedef tarsk::position_type position_type;

    token() : data(0) {}
    explicit token(int) : data(new detail::token_record(0)) {}
    token(token_id id_, string_type const& value_, position_type const& pos_)
        : data(new detail::token_record(id_, value_, pos_)) {}
    token(token const& rhs) : data(rhs.data) { if (data) ++data->refcnt; }
    ~token() { release(); }

    token& operator=(token const& rhs)
    {
        detail::token_record* incoming = rhs.data;
        if (incoming) ++incoming->refcnt;
        release();
        data = incoming;
        return *this;
    }

    operator token_id() const { return data ? data->id : boost::wave::T_EOI; }
    token_id id() const { return data ? data->id : boost::wave::T_EOI; }
    string_type const& get_value() const { return data ? data->value : empty_value(); }
    position_type const& get_position() const { return data ? data->pos : empty_position(); }
    bool is_eoi() const { return !data || data->id == boost::wave::T_EOI; }
    bool is_valid() const { return data && data->id != boost::wave::T_UNKNOWN; }
    bool empty() const { return data == 0; }

    void set_token_id(token_id id_) { make_unique(); data->id = id_; }
    void set_value(string_type const& value_) { make_unique(); data->value = value_; }
    void set_position(position_type const& pos_) { make_unique(); data->pos = detail::shared_position(pos_); }

    // The annotation slot lives in the shared record: every copy sees it.
    annotation_ptr const& annotation() const
    {
        return data ? data->annotation : empty_annotation();
    }
    void set_annotation(annotation_ptr const& a)
    {
        if (!data) data = new detail::token_record();
        data->annotation = a;
    }

    // Two tokens are equal when id and text agree (positions are ignored).
    friend bool operator==(token const& lhs, token const& rhs)
    {
        if (!rhs.data) return !lhs.data;
        if (!lhs.data) return false;
        return lhs.data->id == rhs.data->id && lhs.data->value == rhs.data->value;
    }
    friend bool operator!=(token const& lhs, token const& rhs) { return !(lhs == rhs); }

    // Moves the text into storage shared with other tokens that spell it;
    // the text itself, and so every copy of the token, stays as it was.
    void share_text()
    {
        if (!data) return;
        // The string type's assignment does not survive assigning a string to itself.
        string_type const& shared = detail::shared_text(data->id, data->value);
        if (&shared != &data->value) data->value = shared;
    }

    // True when both tokens share one record.
    bool same_record(token const& other) const { return data == other.data; }

private:
    void release()
    {
        if (data && --data->refcnt == 0) delete data;
        data = 0;
    }
    void make_unique()
    {
        if (!data) { data = new detail::token_record(); return; }
        if (data->refcnt == 1) return;
        detail::token_record* copy = new detail::token_record(*data);
        --data->refcnt;
        data = copy;
    }
    static string_type const& empty_value();
    static position_type const& empty_position();
    static annotation_ptr const& empty_annotation();

    detail::token_record* data;
};

// Needed by the multi-pass functor input policy.
inline bool token_is_valid(token const& t) { return t.is_valid(); }

}  // namespace tarsk

#endif
