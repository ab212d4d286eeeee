#!/usr/bin/env bash
# tarsk-batch over the fixture tree beside this script: verdict lines and
# summary (wall time masked), exit status, --keep, the same output for -j 1
# and -j 4, usage errors, and the progress line only on a terminal.
# BATCH names the tarsk-batch to test; it must find its tarsk by itself.
set -u
batch="${BATCH:?BATCH must name tarsk-batch}"
batch="$(cd "$(dirname "$batch")" && pwd)/$(basename "$batch")"
here="$(cd "$(dirname "$0")" && pwd)"
pass=0; fail=0

check() {  # name, then the command's result (0 = good)
  if [ "$2" = 0 ]; then pass=$((pass + 1)); else fail=$((fail + 1)); echo "FAILED: $1"; fi
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$here/tree" "$here/tarsk.cfg" "$here/named.unit" "$work/"
cd "$work"
unset TARSK
mask() { sed 's/wall time [0-9]*\.[0-9][0-9] s$/wall time X s/'; }

for j in 1 4; do
  "$batch" -j $j tree named.unit >out.$j 2>err.$j
  status=$?
  check "-j $j: exit status 1 when a unit did not parse (got $status)" $([ $status = 1 ]; echo $?)
  mask <out.$j >masked.$j
  diff -u "$here/expected" masked.$j; check "-j $j: verdict lines and summary" $?
  check "-j $j: nothing on standard error when it is not a terminal" $([ ! -s err.$j ]; echo $?)
done
cmp -s masked.1 masked.4; check "-j 1 and -j 4 give the same output" $?

"$batch" --keep kept tree/sub named.unit >/dev/null 2>&1
status=$?
check "--keep: exit status 1 (got $status)" $([ $status = 1 ]; echo $?)
tarsk="$(dirname "$batch")/tarsk"
for unit in tree/sub/c_preprocessor.cc tree/sub/d_semantic.cxx tree/sub/f_config.cpp named.unit; do
  "$tarsk" "$unit" >direct.out 2>direct.err
  cmp -s direct.out "kept/$unit.stdout" && cmp -s direct.err "kept/$unit.stderr"
  check "--keep holds the full outputs of $unit" $?
done
check "--keep writes nothing for units not checked" $([ ! -e kept/tree/a_parsed.cpp.stdout ]; echo $?)
"$batch" --keep kept2 ./tree/../named.unit >/dev/null 2>&1
check "--keep stays inside its directory" $([ -f kept2/tree/__parent__/named.unit.stdout ]; echo $?)

out="$("$batch" tree/a_parsed.cpp tree/sub/f_config.cpp 2>&1)"
status=$?
check "exit status 0 when every unit parsed (got $status)" $status
printf '%s\n' "$out" | mask | tail -n 1 | grep -qx \
  '2 units: 2 parsed, 0 parse failed, 0 preprocessor error, 0 semantic error, 0 other; wall time X s'
check "summary of an all-parsed run" $?

for args in "" "-j 0" "-j x" "--bogus tree" "no/such/path" "--keep"; do
  # shellcheck disable=SC2086
  "$batch" $args >usage.out 2>usage.err
  status=$?
  check "usage error for '$args' exits 2 (got $status)" $([ $status = 2 ]; echo $?)
  check "usage error for '$args' says so on standard error only" \
    $([ ! -s usage.out ] && grep -q '^Usage: tarsk-batch' usage.err; echo $?)
done

if command -v script >/dev/null; then
  script -qec "'$batch' -j 1 tree named.unit 2>&1 >/dev/null" /dev/null >tty.out </dev/null
  grep -q 'units checked' tty.out; check "a progress line on a terminal" $?
fi

echo "tarsk-batch: $pass passed, $fail failed"
[ $fail = 0 ]
