// An inventory of parts: namespaces, classes, inheritance, operators,
// exceptions and templates in the style of a C++98 code base.
namespace util {

typedef unsigned long size_type;
typedef int status;

// The values are 0, 1, 10 and 11, since fatal follows the explicit 10.
enum severity { info, warning, error = 10, fatal };

// Keeps the pointer to its text without copying it, so the text must live as long as the exception
// does.
class exception {
public:
    exception();
    exception(const char *what);
    virtual ~exception();
    virtual const char *what() const;
private:
    const char *message;
};

exception::exception() : message(0) { }

exception::exception(const char *what) : message(what) { }

exception::~exception() { }

const char *exception::what() const
{
    // The default constructor leaves the message null, and callers still get a printable string.
    if (message == 0)
        return "unknown";
    return message;
}

class range_error : public exception {
public:
    range_error(size_type index, size_type limit);
    size_type index() const;
    size_type limit() const;
private:
    size_type index_;
    size_type limit_;
};

range_error::range_error(size_type index, size_type limit)
    : exception("index out of range"), index_(index), limit_(limit)
{
}

size_type range_error::index() const { return index_; }

size_type range_error::limit() const { return limit_; }

template <class T>
class array {
public:
    array();
    // Being explicit, this keeps a plain number from turning into an array unasked.
    explicit array(size_type n);
    ~array();
    size_type size() const;
    void resize(size_type n);
    void push(const T &value);
    T *data();
private:
    T *items;
    size_type count;
    size_type capacity;
};

template <class T, class U>
struct pair {
    T first;
    U second;
};

// Needs nothing but the less-than operator: neither value being smaller means they are equal, and
// the result is 0.
int compare(int a, int b)
{
    if (a < b)
        return -1;
    else if (b < a)
        return 1;
    return 0;
}

// Expects low <= high. The lower bound is tested first, so clamp(12, 0, 10) passes that test and
// then gives 10.
int clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

}

using namespace util;

// Operator functions declared in a namespace do not see the namespace's own
// classes in their parameter lists, so the parts live at global scope.
class part {
public:
    part();
    part(int id, const char *name, double price);
    virtual ~part();

    int id() const;
    const char *name() const;
    double price() const;
    void set_price(double price);

    bool operator==(const part &other) const;
    bool operator<(const part &other) const;
    part &operator=(const part &other);

    // Makes part abstract: only derived classes that supply a weight can be created.
    virtual double weight() const = 0;

protected:
    int id_;
    // Points at the caller's string, which must outlive the part; assignment copies the pointer,
    // not the characters.
    const char *name_;
    double price_;
};

part::part() : id_(0), name_(0), price_(0.0) { }

part::part(int id, const char *name, double price)
    : id_(id), name_(name), price_(price)
{
}

part::~part() { }

int part::id() const { return id_; }

const char *part::name() const { return name_; }

double part::price() const { return price_; }

void part::set_price(double price)
{
    // The check comes before the assignment, so a refused price leaves the old one in place. Zero
    // is accepted.
    if (price < 0.0)
        throw util::range_error(0, 0);
    price_ = price;
}

// Identity is the id alone; parts with different names or prices still compare equal, in step with
// operator<.
bool part::operator==(const part &other) const
{
    return id_ == other.id_;
}

bool part::operator<(const part &other) const
{
    return id_ < other.id_;
}

// Copies the fields of part alone. Assigning bolts through part references therefore leaves
// length_ as it was.
part &part::operator=(const part &other)
{
    if (this != &other) {
        id_ = other.id_;
        name_ = other.name_;
        price_ = other.price_;
    }
    return *this;
}

class bolt : public part {
public:
    bolt(int id, double length);
    double weight() const;
    double length() const;
private:
    double length_;
};

bolt::bolt(int id, double length) : part(id, "bolt", 0.25), length_(length) { }

double bolt::weight() const { return length_ * 0.01; }

double bolt::length() const { return length_; }

namespace shop {

struct stock_entry {
    int part_id;
    int quantity;
    util::severity level;
};

// Negative quantities are left out rather than subtracted: 5, -1 and 7 give 12.
int total_quantity(const stock_entry *entries, int count)
{
    int total = 0;
    for (int i = 0; i < count; ++i) {
        if (entries[i].quantity < 0)
            continue;
        total += entries[i].quantity;
    }
    return total;
}

// Binary search, so entries must be sorted by ascending part_id. Looking for 4 among 1, 2, 4 tries
// index 1, then returns 2. With count 0 the loop never runs and the result is -1.
int find_entry(const stock_entry *entries, int count, int id)
{
    int low = 0, high = count - 1;
    while (low <= high) {
        int middle = (low + high) / 2;
        if (entries[middle].part_id == id)
            return middle;
        if (entries[middle].part_id < id)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -1;
}

const char *describe(util::severity level)
{
    switch (level) {
    case util::info:
        return "info";
    case util::warning:
        return "warning";
    case util::error:
        return "error";
    // Takes in fatal as well as a value outside the enumerators.
    default:
        break;
    }
    return "fatal";
}

// Raises each short entry to the minimum in place and charges 0.5 per added unit. A quantity of -1
// with a minimum of 5 adds 6 and costs 3.0.
double restock(stock_entry *entries, int count, int minimum)
{
    double cost = 0.0;
    try {
        for (int i = 0; i < count; ++i) {
            int missing = minimum - entries[i].quantity;
            if (missing > 0) {
                entries[i].quantity += missing;
                cost += missing * 0.5;
            }
        }
    } catch (const util::range_error &e) {
        cost = -1.0;
    } catch (...) {
        throw;
    }
    return cost;
}

}

int main()
{
    // The part ids ascend, as find_entry requires.
    shop::stock_entry entries[3] = { { 1, 5, util::info }, { 2, -1, util::warning }, { 4, 7, util::error } };
    int total = shop::total_quantity(entries, 3);
    int found = shop::find_entry(entries, 3, 4);
    bolt b(7, 12.5);
    double w = b.weight();
    // The sum is compared first, then joined with the weight test: 12 + 2 > 0 and 0.125 > 0.0 make
    // the exit status 0.
    return total + found > 0 && w > 0.0 ? 0 : 1;
}
