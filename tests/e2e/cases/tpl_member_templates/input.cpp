// get needs U spelled out; the conversion deduces it from its target.
struct S { template <class U> U get(); template <class U> operator U() const; };
