// A character scanner: enumerations, nested classes, statics, function
// pointers, casts, new and delete, loops and switches.
extern "C" {
    int printf(const char *format, ...);
    void *malloc(unsigned long size);
    void free(void *p);
}

namespace {
    // Number of live scanners, raised by the constructor and lowered by the destructor.
    int instances = 0;
}

enum token_kind { tk_end, tk_word, tk_number, tk_symbol, tk_space };

typedef int (*classifier)(int c);

int is_letter(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

int is_digit(int c)
{
    return c >= '0' && c <= '9';
}

int is_blank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Walks a null-terminated text it does not own, so the text must outlive it. The current token
// lies between begin_ and cursor_.
class scanner {
public:
    class position {
    public:
        position();
        int line;
        int column;
    };

    explicit scanner(const char *text);
    ~scanner();

    token_kind next();
    const char *start() const;
    int length() const;
    static int count();
    operator bool() const;

private:
    // Private, so that outside code cannot copy a scanner and unbalance the instance count.
    scanner(const scanner &);
    const char *text_;
    const char *cursor_;
    const char *begin_;
    position where_;
    static const int tab_width = 8;
    friend int report(const scanner &s);
};

scanner::position::position() : line(1), column(1) { }

scanner::scanner(const char *text) : text_(text), cursor_(text), begin_(text)
{
    ++instances;
}

scanner::~scanner()
{
    --instances;
}

int scanner::count()
{
    return instances;
}

scanner::operator bool() const
{
    return *cursor_ != 0;
}

const char *scanner::start() const
{
    return begin_;
}

int scanner::length() const
{
    return (int)(cursor_ - begin_);
}

// Takes the first test that accepts the character and extends the token while that same test
// holds. A character no test accepts becomes a symbol of length 1; at the end the token is empty
// and further calls return tk_end again.
token_kind scanner::next()
{
    begin_ = cursor_;
    int c = *cursor_;
    if (c == 0)
        return tk_end;
    classifier tests[3];
    tests[0] = &is_letter;
    tests[1] = &is_digit;
    tests[2] = &is_blank;
    // kinds[i] is the result for tests[i], so both arrays must keep the same order.
    token_kind kinds[3] = { tk_word, tk_number, tk_space };
    for (int i = 0; i < 3; ++i) {
        if (tests[i](c)) {
            do {
                if (*cursor_ == '\t')
                    where_.column += tab_width;
                else
                    where_.column++;
                ++cursor_;
            } while (*cursor_ != 0 && tests[i](*cursor_));
            return kinds[i];
        }
    }
    ++cursor_;
    return tk_symbol;
}

int report(const scanner &s)
{
    return printf("%d:%d\n", s.where_.line, s.where_.column);
}

int count_kind(const char *text, token_kind wanted)
{
    scanner s(text);
    int n = 0;
    token_kind k;
    while ((k = s.next()) != tk_end) {
        switch (k) {
        case tk_word:
        case tk_number:
            if (k == wanted)
                ++n;
            break;
        case tk_space:
            // Continues the while loop, so spaces are not counted even when tk_space is wanted.
            continue;
        default:
            n += k == wanted ? 1 : 0;
        }
    }
    return n;
}

// The caller must release the result with delete [].
char *copy_text(const char *text)
{
    int size = 0;
    while (text[size] != 0)
        size++;
    // The extra element and the <= below carry the terminating zero along.
    char *copy = new char[size + 1];
    for (int i = 0; i <= size; i++)
        copy[i] = text[i];
    return copy;
}

void *raw_buffer(int words)
{
    // Room for that many ints, uninitialised; it must go back through free, not delete.
    return malloc(sizeof(int) * words);
}

int main()
{
    char *text = copy_text("alpha 42 beta + 7");
    int words = count_kind(text, tk_word);
    int numbers = count_kind(text, tk_number);
    delete [] text;
    int *buffer = static_cast<int *>(raw_buffer(4));
    buffer[0] = words;
    buffer[1] = numbers;
    free(buffer);
    // The text holds the words alpha and beta and the numbers 42 and 7, hence two of each.
    return words == 2 && numbers == 2 ? 0 : 1;
}
