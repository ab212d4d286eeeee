// Two type parameters give the members their types, here int and char.
template <class T, class U>
class pair {
public:
  T first;
  U second;
};
pair<int, char> p;
