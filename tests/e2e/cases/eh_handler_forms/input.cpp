// Handlers catch by type, value and reference, with unnamed parameters.
class E { };
void g() { try { } catch (int) { } catch (E) { } catch (E &) { } }
