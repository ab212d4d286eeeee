// The catch-all must come last, after the handler for E.
class E { };
void f();
void g() { try { f(); } catch (const E & e) { } catch (...) { } }
