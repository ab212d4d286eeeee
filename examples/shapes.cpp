// A small translation unit for trying tarsk out.
namespace geometry {

typedef double length;

enum colour { red, green, blue };

class shape {
public:
    // Virtual, so deleting a derived object through a shape pointer runs its destructor.
    virtual ~shape() {}
    virtual length area() const = 0;
    colour fill;
};

class square : public shape {
public:
    square(length side);
    length area() const;
private:
    length side_;
};

square::square(length side) : side_(side) { }

length square::area() const
{
    return side_ * side_;
}

template <class T>
void swap_values(T &a, T &b)
{
    T kept = a;
    a = b;
    b = kept;
}

}

int main()
{
    geometry::square s(2.0);
    // The area is 2.0 * 2.0 = 4.0, which exceeds 3.0, so the exit status is 0.
    return s.area() > 3.0 ? 0 : 1;
}
