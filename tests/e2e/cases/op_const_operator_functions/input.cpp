// The two operator* overloads are told apart by constness alone.
class P {
public:
  int &operator*();
  const int &operator*() const;
  operator bool() const;
  P *operator->() const;
};
