#!/usr/bin/env bash
# Runs two tarsk binaries over the same inputs and compares standard output,
# standard error and exit status byte for byte:
#   generated  COUNT units written by scripts/unitgen.cpp from SEED on
#   e2e        every input of tests/e2e/cases, in a copy of its directory
#              with its args and tarsk.cfg (and its generated input)
#   corpus     every file of ../shared/corpus/gcc-old-deja, run from inside
#              that directory (skipped when it is absent)
# Prints per-group counts and the first differing cases; exits 1 on any
# difference (the work directory with both outputs is then kept).
#
# Usage: scripts/differential.sh [-j JOBS] [-s SEED] [-t SECONDS] [-m SHOWN]
#                                [-g GROUPS] [-k] OLD_TARSK NEW_TARSK [COUNT]
#   -j  parallel runs (default 4)        -s  first unit seed (default 1)
#   -t  time limit per run (default 60)  -m  differing cases shown (default 10)
#   -g  comma-separated groups (default generated,e2e,corpus)
#   -k  keep the work directory          COUNT  generated units (default 20000)
set -euo pipefail

jobs=4; seed=1; limit=60; shown=10; groups="generated,e2e,corpus"; keep=0
while getopts "j:s:t:m:g:k" opt; do
  case "$opt" in
    j) jobs="$OPTARG" ;; s) seed="$OPTARG" ;; t) limit="$OPTARG" ;;
    m) shown="$OPTARG" ;; g) groups="$OPTARG" ;; k) keep=1 ;;
    *) sed -n '2,18s/^# \{0,1\}//p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  sed -n '2,18s/^# \{0,1\}//p' "$0" >&2; exit 2
fi

absolute() { (cd "$(dirname "$1")" && echo "$(pwd -P)/$(basename "$1")"); }
old="$(absolute "$1")"; new="$(absolute "$2")"; count="${3:-20000}"
for b in "$old" "$new"; do
  [ -x "$b" ] || { echo "differential: $b is not an executable" >&2; exit 2; }
done
repo="$(cd "$(dirname "$0")/.." && pwd -P)"
corpus="$repo/../shared/corpus/gcc-old-deja"
has_group() { [[ ",$groups," == *",$1,"* ]]; }

work="$(mktemp -d "${TMPDIR:-/tmp}/differential.XXXXXX")"
trap '[ "$keep" = 1 ] || rm -rf "$work"' EXIT
# Copies: a rebuild during the run does not touch what is compared.
cp "$old" "$work/old-tarsk"; cp "$new" "$work/new-tarsk"
old="$work/old-tarsk"; new="$work/new-tarsk"
mkdir -p "$work/generated" "$work/e2e" "$work/results"
: > "$work/jobs"; : > "$work/results.log"

# One job per line: group, name, directory to run in, then either "@file"
# (arguments, one per line) or the single argument.
if has_group generated && [ "$count" -gt 0 ]; then
  "${CXX:-c++}" -O2 -std=c++17 -o "$work/unitgen" "$repo/scripts/unitgen.cpp"
  "$work/unitgen" "$seed" "$count" "$work/generated"
  for ((n = seed; n < seed + count; n++)); do
    printf 'generated\tg%s\t%s\tg%s.cpp\n' "$n" "$work/generated" "$n"
  done >> "$work/jobs"
fi
if has_group e2e; then
  for case in "$repo"/tests/e2e/cases/*/; do
    name="$(basename "$case")"
    mkdir -p "$work/e2e/$name"
    cp -r "$case". "$work/e2e/$name/"
    rm -f "$work/e2e/$name/stdout" "$work/e2e/$name/stderr" "$work/e2e/$name/status"
    if [ -f "$work/e2e/$name/generate" ]; then
      (cd "$work/e2e/$name" && bash ./generate) || echo "generate failed: $name" >&2
      rm -f "$work/e2e/$name/generate"
    fi
    if [ -f "$case/args" ]; then
      cp "$case/args" "$work/e2e/$name.args"
      printf 'e2e\t%s\t%s\t@%s\n' "$name" "$work/e2e/$name" "$work/e2e/$name.args"
    else
      printf 'e2e\t%s\t%s\tinput.cpp\n' "$name" "$work/e2e/$name"
    fi
  done >> "$work/jobs"
fi
if has_group corpus && [ -d "$corpus" ]; then
  corpus="$(cd "$corpus" && pwd -P)"
  for f in "$corpus"/*; do
    [ -f "$f" ] || continue
    printf 'corpus\t%s\t%s\t%s\n' "$(basename "$f")" "$corpus" "$(basename "$f")"
  done >> "$work/jobs"
fi

compare_one() {
  local group name dir spec
  IFS=$'\t' read -r group name dir spec <<< "$1"
  local args=()
  if [[ "$spec" == @* ]]; then
    while IFS= read -r line || [ -n "$line" ]; do args+=("$line"); done < "${spec#@}"
  else
    args=("$spec")
  fi
  local out="$work/results/$group.$name"
  local s1 s2
  (cd "$dir" && timeout "$limit" "$old" ${args[@]+"${args[@]}"} >"$out.old.out" 2>"$out.old.err" </dev/null) \
    && s1=0 || s1=$?
  (cd "$dir" && timeout "$limit" "$new" ${args[@]+"${args[@]}"} >"$out.new.out" 2>"$out.new.err" </dev/null) \
    && s2=0 || s2=$?
  if [ "$s1" = "$s2" ] && cmp -s "$out.old.out" "$out.new.out" && cmp -s "$out.old.err" "$out.new.err"; then
    rm -f "$out".*
    printf '%s\t%s\tsame\n' "$group" "$name" >> "$work/results.log"
  else
    echo "status $s1 $s2" > "$out.status"
    printf '%s\t%s\tdifferent\n' "$group" "$name" >> "$work/results.log"
  fi
}
export -f compare_one
export work old new limit

tr '\n' '\0' < "$work/jobs" | xargs -0 -P "$jobs" -n 1 bash -c 'compare_one "$1"' _

differences=0
: > "$work/different"
for group in generated e2e corpus; do
  has_group "$group" || continue
  total=$(awk -F'\t' -v g="$group" '$1 == g' "$work/jobs" | wc -l)
  if [ "$total" = 0 ]; then
    echo "$group: skipped"
    continue
  fi
  # A job without a result (the runner itself failed) counts as different.
  awk -F'\t' -v g="$group" 'FNR == NR { if ($1 == g && $3 == "same") same[$2] = 1; next }
                             $1 == g && !($2 in same) { print g " " $2 }' \
    "$work/results.log" "$work/jobs" > "$work/different.$group"
  diff=$(wc -l < "$work/different.$group")
  cat "$work/different.$group" >> "$work/different"
  echo "$group: $((total - diff)) same, $diff different (of $total)"
  differences=$((differences + diff))
done

if [ "$differences" -gt 0 ]; then
  keep=1
  echo
  echo "first differing cases (all listed in $work/different):"
  head -n "$shown" "$work/different" | while read -r group name; do
    r="$work/results/$group.$name"
    echo "== $group $name: $(cat "$r.status" 2>/dev/null || echo 'no result')"
    [ "$group" = generated ] && echo "   input: $work/generated/$name.cpp"
    diff "$r.old.out" "$r.new.out" 2>/dev/null | head -8 | sed 's/^/   out: /' || true
    diff "$r.old.err" "$r.new.err" 2>/dev/null | head -8 | sed 's/^/   err: /' || true
  done
  echo "outputs kept in $work"
  exit 1
fi
[ "$keep" = 1 ] && echo "work directory kept: $work"
exit 0
