// A semicolon after an in-class function body is optional: f has one, g does not.
class C { void f() { } ; void g() { } };
