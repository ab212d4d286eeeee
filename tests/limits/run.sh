#!/usr/bin/env bash
# tarsk under a limit on address space (ulimit -v) or data (ulimit -d): the
# same outputs and exit status as without one, for nesting deeper than the default stack's nesting
# limit of 2,000 levels (the parsing thread must still get its large stack)
# and for a unit whose blocks all come from malloc under the limit.
# TARSK names the tarsk to test.
set -u
tarsk="${TARSK:?TARSK must name the tarsk binary}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
if [ "${TARSK_SANITIZED:-}" = 1 ]; then
  echo "skipped: sanitizer builds reserve far more address space than any such limit"
  exit 0
fi
pass=0; fail=0
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# name, source, ulimit option, limit in KB
same_under_limit() {
  "$tarsk" "$2" >free.out 2>free.err; local free=$?
  (ulimit "$3" "$4" && exec "$tarsk" "$2" >limited.out 2>limited.err); local limited=$?
  if [ $free = $limited ] && cmp -s free.out limited.out && cmp -s free.err limited.err; then
    pass=$((pass + 1))
  else
    fail=$((fail + 1))
    echo "FAILED: $1 under ulimit $3 $4: exit $free without the limit, $limited with it"
    diff free.out limited.out | head -5
  fi
}

awk 'BEGIN { printf "void f() { "; for (i = 0; i < 5000; i++) printf "if (1) { ";
             for (i = 0; i < 5000; i++) printf "} "; print "}" }' >nested.cpp
same_under_limit "5,000 nested if statements" nested.cpp -v 1500000
same_under_limit "5,000 nested if statements" nested.cpp -v 2500000
same_under_limit "5,000 nested if statements" nested.cpp -d 1500000
bash "$root/bench/unit.sh" namespaces 500 >unit.cpp
same_under_limit "500 namespaces" unit.cpp -v 1500000

echo "address limits: $pass passed, $fail failed"
[ $fail = 0 ]
