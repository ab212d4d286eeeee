#!/usr/bin/env bash
# End-to-end table: every directory under cases/ is one case. It holds the
# files the run sees (source files, optionally tarsk.cfg), and
#   args      the command-line arguments, one per line (default: input.cpp)
#   stdout    the expected standard output
#   stderr    the expected standard error
#   status    the expected exit status
#   unsanitized  (optional) the case is skipped in sanitizer builds
#                (TARSK_SANITIZED=1), which cannot run it (the file says why)
#   generate  (optional) a shell command run in the copy before tarsk, for
#             inputs too large to keep (it writes input.cpp)
# The case runs in a copy of its directory; that directory's absolute path is
# written as $DIR in the expected outputs. UPDATE=1 rewrites the expectations.
set -u
tarsk="${TARSK:?TARSK must name the tarsk binary}"
here="$(cd "$(dirname "$0")" && pwd)"
filter="${1:-}"
pass=0; fail=0; skip=0; failed=""

for case in "$here"/cases/*/; do
  name="$(basename "$case")"
  [ -n "$filter" ] && [[ "$name" != *$filter* ]] && continue
  if [ "${TARSK_SANITIZED:-}" = 1 ] && [ -f "$case/unsanitized" ]; then
    skip=$((skip + 1)); continue
  fi
  work="$(mktemp -d)"
  cp -r "$case". "$work/"
  dir="$(cd "$work" && pwd -P)"
  if [ -f "$case/generate" ]; then
    (cd "$dir" && bash ./generate) || echo "generate failed: $name"
    rm -f "$dir/generate"
  fi
  args=()
  if [ -f "$case/args" ]; then
    while IFS= read -r line || [ -n "$line" ]; do args+=("$line"); done < "$case/args"
  else
    args=(input.cpp)
  fi
  (cd "$dir" && timeout 60 "$tarsk" ${args[@]+"${args[@]}"} >"$dir/.out" 2>"$dir/.err" </dev/null)
  status=$?
  sed -i "s|$dir|\$DIR|g" "$dir/.out" "$dir/.err"
  # AddressSanitizer's notice about unwinding a very deep stack is not ours.
  sed -i -e '/==[0-9]*==WARNING: ASan is ignoring requested __asan_handle_no_return/,+2d' "$dir/.err"
  if [ "${UPDATE:-}" = 1 ]; then
    cp "$dir/.out" "$case/stdout"; cp "$dir/.err" "$case/stderr"; echo "$status" > "$case/status"
  fi
  ok=1
  cmp -s "$dir/.out" "$case/stdout" || ok=0
  cmp -s "$dir/.err" "$case/stderr" || ok=0
  [ "$status" = "$(cat "$case/status")" ] || ok=0
  if [ $ok = 1 ]; then
    pass=$((pass + 1))
  else
    fail=$((fail + 1)); failed="$failed $name"
    echo "FAILED: $name (status $status, expected $(cat "$case/status"))"
    diff -u "$case/stdout" "$dir/.out" | sed 's/^/  out: /' | head -20
    diff -u "$case/stderr" "$dir/.err" | sed 's/^/  err: /' | head -30
  fi
  rm -rf "$work"
done

echo "end-to-end: $pass passed, $fail failed, $skip skipped"
[ $fail = 0 ]
