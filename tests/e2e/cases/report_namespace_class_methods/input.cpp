/*
 * Methods declared inside a namespace are defined outside by qualified names.
 */
namespace N {
class C {
public:
  C();
  int get() const;
  void set(int v);
private:
  int value;
};
}
N::C::C() : value(0) { }
int N::C::get() const { return value; }
void N::C::set(int v) { value = v; }
