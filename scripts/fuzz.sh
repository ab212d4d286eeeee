#!/usr/bin/env bash
# Fuzzes tarsk with AFL++ and replays what it finds through the normal and the
# sanitizer build.
# Usage: scripts/fuzz.sh [minutes] [jobs]     (defaults: 60 minutes, 8 jobs)
#        scripts/fuzz.sh replay               (replays the last campaign again)
# One main and jobs-1 secondary instances run for the given minutes. Seeds are
# the end-to-end inputs and, when present, ../shared/corpus, minimised with
# afl-cmin. Everything lands in build-fuzz/: the instrumented binary, the
# campaign (campaign/out/<instance>/{crashes,hangs,queue}) and the replay log.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd -P)"

campaign="$root/build-fuzz/campaign"
hang_limit=10          # seconds before a replayed input counts as a hang
mode=fuzz
if [ "${1:-}" = replay ]; then
  mode=replay
  [ -d "$campaign/out" ] || { echo "no campaign in $campaign" >&2; exit 2; }
  set -- "$(cat "$campaign/minutes")" "$(cat "$campaign/jobs")"
fi
minutes="${1:-60}"
jobs="${2:-8}"
if ! [[ "$minutes" =~ ^[0-9]+$ && "$jobs" =~ ^[0-9]+$ ]] || [ "$minutes" -lt 1 ] || [ "$jobs" -lt 1 ]; then
  echo "usage: scripts/fuzz.sh [minutes] [jobs]" >&2
  exit 2
fi
build_jobs=$(( jobs < 4 ? jobs : 4 ))

if [ "$mode" = fuzz ]; then
  if ! dpkg-query -W -f='${Status}' afl++ 2>/dev/null | grep -q "install ok installed"; then
    echo "installing: afl++" >&2
    sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq afl++ >/dev/null
  fi

  # The instrumented build: LTO instrumentation when its linker works, else the
  # classic compiler pass. CMake gives it the same definitions as the others.
  fuzz_dir="$root/build-fuzz"
  mkdir -p "$fuzz_dir"
  if [ ! -f "$fuzz_dir/CMakeCache.txt" ]; then
    cxx=afl-clang-fast++
    probe="$(mktemp -d)"
    printf 'int main() { return 0; }\n' > "$probe/p.cpp"
    if AFL_QUIET=1 afl-clang-lto++ "$probe/p.cpp" -o "$probe/p" >/dev/null 2>&1; then cxx=afl-clang-lto++; fi
    rm -rf "$probe"
    echo "instrumenting with $cxx" >&2
    cmake -S . -B "$fuzz_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
  fi
  AFL_QUIET=1 cmake --build "$fuzz_dir" --target tarsk -j "$build_jobs" >"$fuzz_dir/build.log" 2>&1 ||
    { tail -20 "$fuzz_dir/build.log" >&2; exit 1; }
  target="$fuzz_dir/tarsk"

  # A fresh campaign. The instances run from an empty directory: no tarsk.cfg.
  rm -rf "$campaign"
  mkdir -p "$campaign/raw" "$campaign/seeds" "$campaign/out" "$campaign/cwd"
  echo "$minutes" >"$campaign/minutes"; echo "$jobs" >"$campaign/jobs"
  n=0
  for f in tests/e2e/cases/*/input.cpp; do
    n=$((n + 1)); cp "$f" "$campaign/raw/e2e_$n.cpp"
  done
  if [ -d ../shared/corpus ]; then
    while IFS= read -r -d '' f; do
      n=$((n + 1)); cp "$f" "$campaign/raw/corpus_$n.cpp"
    done < <(find ../shared/corpus -type f -size -64k \( -name '*.C' -o -name '*.cc' -o -name '*.cpp' \
                  -o -name '*.h' -o -name '*.hpp' \) -print0)
  fi

  export AFL_SKIP_CPUFREQ=1 AFL_NO_AFFINITY=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 AFL_NO_UI=1
  (cd "$campaign/cwd" &&
    afl-cmin -i "$campaign/raw" -o "$campaign/seeds" -t 5000 -- "$target" @@ >"$campaign/cmin.log" 2>&1) ||
    { echo "afl-cmin failed, using every seed" >&2; cp "$campaign/raw/"* "$campaign/seeds/"; }
  echo "seeds: $n, kept by afl-cmin: $(ls "$campaign/seeds" | wc -l)" >&2

  dict="$root/scripts/fuzz/cpp.dict"
  seconds=$((minutes * 60))
  pids=()
  for i in $(seq 1 "$jobs"); do
    if [ "$i" = 1 ]; then role=(-M main); else role=(-S "s$i"); fi
    # -V ends the instance; timeout only covers one that does not stop.
    (cd "$campaign/cwd" &&
      exec timeout -s INT $((seconds + 120)) afl-fuzz "${role[@]}" -i "$campaign/seeds" -o "$campaign/out" \
        -x "$dict" -t 2000 -V "$seconds" -- "$target" @@ >"$campaign/afl_$i.log" 2>&1) &
    pids+=($!)
  done
  echo "fuzzing: $jobs instances for $minutes minutes (logs in $campaign)" >&2
  failed=0
  for p in "${pids[@]}"; do wait "$p" || failed=$((failed + 1)); done
  [ "$failed" = 0 ] || echo "$failed instances ended with an error: see $campaign/afl_*.log" >&2

fi

# The reference builds the findings are replayed through.
[ -x build/tarsk ] || scripts/setup.sh build
[ -x build-sanitize/tarsk ] || scripts/setup.sh build-sanitize -DTARSK_SANITIZE=ON

# Replay: each finding runs as input.cpp in a fresh directory, through both
# builds, for at most $hang_limit seconds.
log="$campaign/replay.log"
: >"$log"
found=0; crash_normal=0; hang_normal=0; crash_sanitize=0; hang_sanitize=0; reports=0
work="$campaign/replay"
replay() {  # binary file -> prints the exit status; stderr is left in $work/.err
  rm -rf "$work"; mkdir -p "$work"; cp "$2" "$work/input.cpp"
  (cd "$work" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
     timeout -k 5 "$hang_limit" "$1" input.cpp >/dev/null 2>"$work/.err" </dev/null) && echo 0 || echo $?
}
verdict() {  # exit status -> hang, crash or ok (124: timed out, 137: killed after it)
  case "$1" in
    124|137) echo hang ;;
    *) if [ "$1" -gt 128 ] && [ "$1" -lt 254 ]; then echo crash; else echo ok; fi ;;
  esac
}
sanitizer_pattern="ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:"
for file in "$campaign"/out/*/crashes/id:* "$campaign"/out/*/hangs/id:*; do
  [ -f "$file" ] || continue
  found=$((found + 1))
  s1="$(replay "$root/build/tarsk" "$file")"; v1="$(verdict "$s1")"
  s2="$(replay "$root/build-sanitize/tarsk" "$file")"; v2="$(verdict "$s2")"
  report="$(grep -m1 -E "$sanitizer_pattern" "$work/.err" || true)"
  [ "$v1" = crash ] && crash_normal=$((crash_normal + 1))
  [ "$v1" = hang ] && hang_normal=$((hang_normal + 1))
  [ "$v2" = crash ] && crash_sanitize=$((crash_sanitize + 1))
  [ "$v2" = hang ] && hang_sanitize=$((hang_sanitize + 1))
  [ -n "$report" ] && reports=$((reports + 1))
  flag=" "; [ "$v1$v2" != okok ] || [ -n "$report" ] && flag="!"
  echo "$flag ${file#"$campaign"/out/} $(stat -c %s "$file") bytes: normal $s1 ($v1), sanitizer $s2 ($v2) $report" >>"$log"
done
rm -rf "$work"

# Figures of the campaign: the sum over the instances' final statistics.
stat_sum() { awk -v k="$1" '$1 == k { s += $3 } END { print s + 0 }' "$campaign"/out/*/fuzzer_stats 2>/dev/null || echo 0; }
echo "-------------------------"
echo "fuzz summary ($jobs instances, $minutes minutes)"
echo "executions:        $(stat_sum execs_done)"
echo "corpus entries:    $(stat_sum corpus_count)"
echo "crashes (afl):     $(stat_sum saved_crashes)"
echo "hangs (afl, >2 s): $(stat_sum saved_hangs)"
echo "replayed findings: $found"
echo "normal build:      $crash_normal crashed, $hang_normal ran over ${hang_limit} s"
echo "sanitizer build:   $crash_sanitize crashed, $hang_sanitize ran over ${hang_limit} s, $reports sanitizer reports"
echo "replay log:        $log"
grep '^!' "$log" || true
echo "-------------------------"
