// Methods defined outside the class template repeat its parameter list and name it Box<T>.
template <class T> class Box {
public:
  Box(T v);
  void set(const T& v);
  T get() const;
private:
  T value;
};
template <class T> Box<T>::Box(T v) : value(v) { }
template <class T> void Box<T>::set(const T& v) { value = v; }
template <class T> T Box<T>::get() const { return value; }
Box<int> b(1);
