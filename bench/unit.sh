#!/usr/bin/env bash
# Writes a benchmark unit to standard output.
#   unit.sh namespaces N   N namespaces, each with a typedef, a class and its
#                          method defined outside the class with if/else
#                          (5 lines, 82 visible tokens per namespace)
#   unit.sh KIND DEPTH     one construct nested DEPTH deep, KIND one of
#     parens       int v = ((...(1)...));
#     ifelse       if (x) { if (x) { ... } else { ... } } else { ... }
#     templates    A<A<...A<int> ...> >
#     conditional  x ? (x ? (...) : x) : x
#     fnptr        void f(void (*)(void (*)(...(int)...)));
#     classes      class C0 { class C1 { ... }; }; with distinct names
#     nsnest       namespace N0 { namespace N1 { ... } } with distinct names
set -euo pipefail
kind="${1:?kind}"; n="${2:?size}"

case "$kind" in
namespaces)
  awk -v n="$n" 'BEGIN {
    for (i = 0; i < n; i++) {
      printf "namespace space%d {\n", i
      printf "typedef unsigned long size%d;\n", i
      printf "class Box%d { public: size%d get(size%d a, size%d b) const; size%d value; };\n", i, i, i, i, i
      printf "size%d Box%d::get(size%d a, size%d b) const { size%d c = a * 2 + value; if (a < b && c != 0) { return a + b * c; } else { return a - b + c; } }\n", i, i, i, i, i
      printf "}\n"
    } }' ;;
parens)
  awk -v n="$n" 'BEGIN { s = "1"; for (i = 0; i < n; i++) s = "(" s ")"; print "int v = " s ";" }' ;;
ifelse)
  awk -v n="$n" 'BEGIN { s = "x = 0;"
    for (i = 0; i < n; i++) s = "if (x) { " s " } else { x = " i "; }"
    print "void f(int x) {"; print s; print "}" }' ;;
templates)
  awk -v n="$n" 'BEGIN { s = "int"; for (i = 0; i < n; i++) s = "A<" s " >"
    print "template <class T> class A {};"; print s " a;" }' ;;
conditional)
  awk -v n="$n" 'BEGIN { s = "x"; for (i = 0; i < n; i++) s = "x ? (" s ") : x"
    print "int x = 1;"; print "int y = " s ";" }' ;;
fnptr)
  awk -v n="$n" 'BEGIN { s = "int"; for (i = 0; i < n; i++) s = "void (*)(" s ")"
    print "void f(" s ");" }' ;;
classes)
  awk -v n="$n" 'BEGIN {
    for (i = 0; i < n; i++) printf "class C%d { public: int m%d;\n", i, i
    for (i = n - 1; i >= 0; i--) print "};" }' ;;
nsnest)
  awk -v n="$n" 'BEGIN {
    for (i = 0; i < n; i++) printf "namespace N%d { int v%d;\n", i, i
    for (i = 0; i < n; i++) print "}" }' ;;
*)
  sed -n '2,13s/^# \{0,1\}//p' "$0" >&2; exit 2 ;;
esac
