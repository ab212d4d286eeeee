typedef const unsigned& t0;
struct C1 {
  C1 f5(C1 p6, t0 p7) {
    while (418) {
      if (480L) {
        for (int i9 = 0; i9 < 4; ++i9) {
        }
      }
      else if (sizeof(signed char)) {
      }
      for (int i10 = 0; i10 < 2; ++i10) {
        do {
        }
        while (951);
      }
      do {
        if (490) {
        }
      }
      while ((long)~385L);
    }
  }
  int f21(long) const;
    class C24 {
      void f25(char p26);
      C1 f31() cst {
