#!/usr/bin/env bash
# Benchmark in one run: tarsk against preprocessing alone (tarsk_wave_only,
# the same Wave context, tokens discarded) and against g++ -fsyntax-only
# when g++ is present, on the generated unit at 1x and 10x (5,000 and
# 50,000 namespaces; g++ runs once on the latter); the scaling of time with
# size (8x against 1x); and the growth of time with nesting depth.
#
# Usage: bench/run.sh [-b BUILD_DIR] [-n REPS] [-t SECONDS] [-x]
#   -b  build directory, configured with TARSK_BENCHMARKS=ON and built here
#       (default build-bench)
#   -n  runs per figure, the median is shown (default 5)
#   -t  time limit of one nesting run (default 30)
#   -x  leave out the 10x unit
# TARSK=path measures another tarsk binary against the same references.
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$(pwd -P)"
build=build-bench; reps=5; ten=1; limit=30
while getopts "b:n:t:x" opt; do
  case "$opt" in
    b) build="$OPTARG" ;; n) reps="$OPTARG" ;; t) limit="$OPTARG" ;; x) ten=0 ;;
    *) sed -n '2,15s/^# \{0,1\}//p' "$0" >&2; exit 2 ;;
  esac
done

# The build's output is shown only when it fails.
log="$(mktemp)"
if ! { cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARSK_BENCHMARKS=ON &&
       cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target tarsk tarsk_wave_only tarsk_measure; } \
     >"$log" 2>&1; then
  cat "$log" >&2; rm -f "$log"; exit 1
fi
rm -f "$log"
build="$(cd "$build" && pwd -P)"
tarsk="${TARSK:-$build/tarsk}"
tarsk="$(cd "$(dirname "$tarsk")" && pwd -P)/$(basename "$tarsk")"
measure="$build/tarsk_measure"
wave="$build/tarsk_wave_only"
gxx=""; command -v g++ >/dev/null && gxx="g++"

work="$(mktemp -d "${TMPDIR:-/tmp}/tarsk-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"

# "seconds kilobytes status" of the median run.
run() { "$measure" "$reps" "$@"; }
# The outcome tarsk reports: exit status and the parse line.
outcome() {
  local status=0
  "$tarsk" "$1" > out.txt 2>/dev/null || status=$?
  echo "exit $status, $(sed -n '2p' out.txt)"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'; }

echo "tarsk: $tarsk"
echo "median of $reps runs; time in seconds, peak RSS in MB"
echo

units="1"; [ "$ten" = 1 ] && units="1 10"
printf '%-6s %-10s %8s %8s %8s %9s %9s %8s %8s %8s %9s %9s\n' unit namespaces \
  tarsk wave g++ "t/wave" "t/g++" "MB" "wave MB" "g++ MB" "MB/wave" "MB/g++"
for mult in $units; do
  n=$((5000 * mult))
  bash "$repo/bench/unit.sh" namespaces "$n" > "unit$mult.cpp"
  read -r t_s t_k t_x < <(run "$tarsk" "unit$mult.cpp")
  read -r w_s w_k w_x < <(run "$wave" "unit$mult.cpp")
  g_s=0; g_k=0
  # g++ takes minutes on the 10x unit: one run there.
  g_reps="$reps"; [ "$mult" = 1 ] || g_reps=1
  [ -n "$gxx" ] && read -r g_s g_k g_x < <("$measure" "$g_reps" "$gxx" -std=c++98 -fsyntax-only "unit$mult.cpp")
  printf '%-6s %-10s %8.3f %8.3f %8.3f %9s %9s %8.1f %8.1f %8.1f %9s %9s\n' "${mult}x" "$n" \
    "$t_s" "$w_s" "$g_s" "$(ratio "$t_s" "$w_s")" "$(ratio "$t_s" "$g_s")" \
    "$(ratio "$t_k" 1024)" "$(ratio "$w_k" 1024)" "$(ratio "$g_k" 1024)" \
    "$(ratio "$t_k" "$w_k")" "$(ratio "$t_k" "$g_k")"
  echo "       tarsk: $(outcome "unit$mult.cpp")"
done

echo
bash "$repo/bench/unit.sh" namespaces 40000 > unit8.cpp
[ -f unit1.cpp ] || bash "$repo/bench/unit.sh" namespaces 5000 > unit1.cpp
read -r s1 _ _ < <(run "$tarsk" unit1.cpp)
read -r s8 _ _ < <(run "$tarsk" unit8.cpp)
echo "scaling: 8x unit $s8 s / 1x unit $s1 s = $(ratio "$s8" "$s1") (at most 8.8)"

echo
echo "nesting (tarsk time; the depth ratio: at most 4 for 20/10, at most 8 for 1000/250)"
nest() {
  local kind="$1" low="$2" high="$3"
  bash "$repo/bench/unit.sh" "$kind" "$low" > low.cpp
  bash "$repo/bench/unit.sh" "$kind" "$high" > high.cpp
  local a b x y result
  read -r a _ x < <("$measure" -t "$limit" "$reps" "$tarsk" low.cpp)
  if [ "$x" = 142 ]; then
    printf '  %-12s depth %4d: over %s s\n' "$kind" "$low" "$limit"; return
  fi
  read -r b _ y < <("$measure" -t "$limit" "$reps" "$tarsk" high.cpp)
  if [ "$y" = 142 ]; then
    printf '  %-12s depth %4d: %8.4f s   depth %4d: over %s s\n' "$kind" "$low" "$a" "$high" "$limit"; return
  fi
  printf '  %-12s depth %4d: %8.4f s   depth %4d: %8.4f s   ratio %6s   (%s)\n' "$kind" "$low" "$a" \
    "$high" "$b" "$(ratio "$b" "$a")" "$(outcome high.cpp)"
}
for kind in parens ifelse templates conditional fnptr; do nest "$kind" 10 20; done
for kind in classes nsnest; do nest "$kind" 250 1000; done
