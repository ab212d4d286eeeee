namespace m { class V { public: bool operator==(const V &o) const; }; }
