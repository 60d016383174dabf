#!/usr/bin/env bash
# bench-report.sh [BUILD_DIR]: runs every speed measurement of Vellmoras on a Release
# build and prints one Markdown table of medians.
#
#   engine_bench       Google Benchmark of GenerateStory, BENCH_REPETITIONS repetitions
#                      (rates per CPU second, so that other load on the machine
#                      counts as little as possible)
#   vellmoras-cli      --count 10000 --no-save > /dev/null, BENCH_RUNS runs, timed and
#                      its peak memory read by /usr/bin/time -v
#   vellmoras-cli --scenario FILE --count 100000 --no-save > /dev/null, BENCH_RUNS
#                      runs: FILE is BENCH_SCENARIO when set, else ../shared/bench/synthetic.scn
#                      beside the repository when it is there, else the shaped scenario
#                      that write_story_scenario writes
#   Tracery            the Tracery generator (bench/tracery: npm's tracery-grammar under
#                      Node.js) on the same scenario turned into a grammar by
#                      bench/tracery/scenario_to_tracery.mjs, BENCH_TRACERY_STORIES
#                      stories (default 10000) a run, each run right after one of
#                      vellmoras-cli's above, so that both see the same load; the
#                      report gives the ratio of their stories per CPU second
#   memory             peak memory (max RSS) of vellmoras-cli --check, --lint and one
#                      story on a valid scenario of BENCH_MEMORY_MIB MiB (default 8) of
#                      two-letter lines, and each as a multiple of the file's size
#   app_startup_bench  the desktop program's start-up against an empty Qt window and
#                      against the text floor (the same story in a bare
#                      QPlainTextEdit), and Regeneration, BENCH_ROUNDS rounds
#                      (offscreen when there is no display)
#
# `make bench` builds BUILD_DIR (default build-bench) and then runs this script.
set -euo pipefail

build=${1:-build-bench}
repetitions=${BENCH_REPETITIONS:-5}
runs=${BENCH_RUNS:-5}
rounds=${BENCH_ROUNDS:-15}
stories=10000
scenario_stories=${BENCH_SCENARIO_STORIES:-100000}
tracery_stories=${BENCH_TRACERY_STORIES:-10000}

engine_bench=$build/bench/engine_bench
cli=$(realpath "$build/cli/vellmoras-cli")
app_bench=$build/bench/app_startup_bench
repository=$(cd "$(dirname "$0")/.." && pwd)
for program in "$engine_bench" "$cli"; do
  [ -x "$program" ] || { echo "bench-report.sh: $program is missing; run make bench" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Median of the numbers on standard input, one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a"; else print v[int((NR + 1) / 2)] }'; }

# --- engine_bench: the median rows of its CSV report -------------------------------
echo "engine_bench: $repetitions repetitions..." >&2
"$engine_bench" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
  --benchmark_format=csv > "$work/engine.csv" 2> /dev/null
# Columns: name,iterations,real_time,cpu_time,time_unit,bytes_per_second,...,"bytes/story","stories/s"
engine_row() {  # $1: benchmark name; prints stories/s, MB/s, bytes/story
  awk -F, -v name="\"$1_median\"" '$1 == name {
    printf "%.0f %.1f %.0f\n", $NF, $6 / 1e6, $(NF - 1) }' "$work/engine.csv"
}
read -r builtin_rate builtin_mb builtin_size < <(engine_row BM_GenerateStoryBuiltinScenario)
read -r shaped_rate shaped_mb shaped_size < <(engine_row BM_GenerateStoryShapedScenario)

# --- vellmoras-cli: stories per second and peak memory ------------------------------
echo "vellmoras-cli --count $stories: $runs runs..." >&2
(cd "$work" && "$cli" --count "$stories" --no-save | wc -c) > "$work/cli-bytes"
for ((i = 0; i < runs; ++i)); do
  (cd "$work" && /usr/bin/time -v "$cli" --count "$stories" --no-save > /dev/null) 2> "$work/time.txt"
  awk -F': ' -v n="$stories" '
    /Elapsed \(wall clock\)/ { k = split($2, p, ":"); s = 0; for (j = 1; j <= k; ++j) s = s * 60 + p[j]; wall = s }
    /User time/ { cpu += $2 } /System time/ { cpu += $2 }
    /Maximum resident set size/ { rss = $2 }
    END { printf "%.0f %.0f %d\n", (wall > 0 ? n / wall : 0), (cpu > 0 ? n / cpu : 0), rss }' \
    "$work/time.txt" >> "$work/cli-runs"
done
cli_wall=$(awk '{ print $1 }' "$work/cli-runs" | median)
cli_cpu=$(awk '{ print $2 }' "$work/cli-runs" | median)
cli_rss=$(awk '{ print $3 }' "$work/cli-runs" | median)
cli_story=$(($(cat "$work/cli-bytes") / stories))

# --- vellmoras-cli --scenario FILE: stories per second on a scenario file ----------
scenario=${BENCH_SCENARIO:-$repository/../shared/bench/synthetic.scn}
if [ ! -f "$scenario" ]; then
  scenario=$work/story.scn
  "$build/bench/write_story_scenario" "$scenario"
fi
tracery=$repository/bench/tracery
tracery_ready=no
if command -v node > /dev/null && [ -d "$tracery/node_modules/tracery-grammar" ] &&
  node "$tracery/scenario_to_tracery.mjs" "$scenario" > "$work/grammar.json"; then
  tracery_ready=yes
  node "$tracery/tracery_stories.mjs" "$work/grammar.json" 1000 | wc -c > "$work/tracery-bytes"
  (cd "$work" && "$cli" --scenario "$scenario" --count 1000 --no-save | wc -c) > "$work/scenario-bytes"
else
  echo "bench-report.sh: no Tracery comparison (run tools/install-deps.sh bench)" >&2
fi
# Prints "stories/s (wall clock) stories/s (CPU)" of one timed command.
timed_rate() {  # $1: stories; the command follows
  local n=$1
  shift
  (cd "$work" && /usr/bin/time -f "%e %U %S" "$@" > /dev/null) 2> "$work/rate-time.txt"
  awk -v n="$n" '{ cpu = $2 + $3
    printf "%.0f %.0f\n", ($1 > 0 ? n / $1 : 0), (cpu > 0 ? n / cpu : 0) }' "$work/rate-time.txt"
}
echo "vellmoras-cli --scenario $scenario --count $scenario_stories: $runs runs..." >&2
[ "$tracery_ready" = yes ] && echo "  each followed by Tracery, $tracery_stories stories" >&2
for ((i = 0; i < runs; ++i)); do
  timed_rate "$scenario_stories" "$cli" --scenario "$scenario" --count "$scenario_stories" \
    --no-save >> "$work/scenario-runs"
  if [ "$tracery_ready" = yes ]; then
    timed_rate "$tracery_stories" node "$tracery/tracery_stories.mjs" "$work/grammar.json" \
      "$tracery_stories" >> "$work/tracery-runs"
    # The ratio of this pair, per CPU second.
    paste -d' ' <(tail -n 1 "$work/scenario-runs") <(tail -n 1 "$work/tracery-runs") |
      awk '{ printf "%.1f\n", ($4 > 0 ? $2 / $4 : 0) }' >> "$work/ratios"
  fi
done
scenario_wall=$(awk '{ print $1 }' "$work/scenario-runs" | median)
scenario_cpu=$(awk '{ print $2 }' "$work/scenario-runs" | median)
tracery_wall=n/a tracery_cpu=n/a tracery_ratio=n/a tracery_story=n/a scenario_story=n/a
if [ "$tracery_ready" = yes ]; then
  tracery_wall=$(awk '{ print $1 }' "$work/tracery-runs" | median)
  tracery_cpu=$(awk '{ print $2 }' "$work/tracery-runs" | median)
  tracery_ratio="$(median < "$work/ratios") (runs: $(tr '\n' ' ' < "$work/ratios" | sed 's/ $//'))"
  tracery_story=$(($(cat "$work/tracery-bytes") / 1000))
  scenario_story=$(($(cat "$work/scenario-bytes") / 1000))
fi

# --- memory: a scenario of short lines ------------------------------------------
memory_mib=${BENCH_MEMORY_MIB:-8}
memory_scenario=$work/short-lines.scn
{
  printf '@scene 1 start\n@branch 8\n'
  for n in 2 3 4 5; do printf '@scene %d s%d\n' "$n" "$n"; done
  printf '@scene 6 finished\n@branch 7\n@scene 7 end\n@scene 8 lines\n'
} > "$memory_scenario"
head -c $((memory_mib * 1048576 - $(stat -c %s "$memory_scenario"))) < <(yes ab) >> "$memory_scenario"
memory_bytes=$(stat -c %s "$memory_scenario")
echo "memory: --check, --lint and one story on $memory_mib MiB of short lines..." >&2
peak_kb() {  # the command's max RSS in KB (--lint exits 1 with findings)
  (cd "$work" && /usr/bin/time -f "%M" -o "$work/peak.txt" "$@" > /dev/null 2>&1) || true
  tail -n 1 "$work/peak.txt"
}
memory_row() {  # $1: what; the command follows
  local what=$1 kb
  shift
  kb=$(peak_kb "$@")
  printf '| vellmoras-cli %s, %s MiB of two-letter lines: peak memory | %s KB (%.1f times the file) |\n' \
    "$what" "$memory_mib" "$kb" "$(awk -v k="$kb" -v b="$memory_bytes" 'BEGIN { print k * 1024 / b }')"
}
memory_rows=$(
  memory_row --check "$cli" --scenario "$memory_scenario" --check
  memory_row --lint "$cli" --scenario "$memory_scenario" --lint
  memory_row "one story" "$cli" --scenario "$memory_scenario" --fresh --count 1 --no-save
)

# --- app_startup_bench: the desktop program -----------------------------------------
empty_ms=n/a floor_ms=n/a story_ms=n/a floor_ratio=n/a regeneration_ms=n/a platform="not built"
if [ -x "$app_bench" ]; then
  echo "app_startup_bench: $rounds rounds..." >&2
  if "$app_bench" "$rounds" > "$work/app.txt" 2> "$work/app-errors.txt"; then
    platform=$(sed -n 's/^platform: \([^,]*\),.*/\1/p' "$work/app.txt")
    empty_ms=$(awk -F: '/empty Qt main window shown/ { print $2 + 0 }' "$work/app.txt")
    floor_ms=$(awk -F: '/text floor shown/ { print $2 + 0 }' "$work/app.txt")
    story_ms=$(awk -F: '/first story shown/ { print $2 + 0 }' "$work/app.txt")
    floor_ratio=$(awk -F: '/first story \/ text floor/ { print $2 + 0 }' "$work/app.txt")
    regeneration_ms=$(awk -F: '/Regeneration with repaint/ { print $2 + 0 }' "$work/app.txt")
  else
    platform="failed: $(head -n 1 "$work/app-errors.txt")"
  fi
fi

# --- the report ---------------------------------------------------------------------
cat << EOF
| Measurement | Median |
|---|---|
| engine_bench, built-in scenario: stories/s (per CPU second) | $builtin_rate |
| engine_bench, built-in scenario: story text MB/s | $builtin_mb |
| engine_bench, built-in scenario: bytes per story | $builtin_size |
| engine_bench, shaped scenario: stories/s | $shaped_rate |
| engine_bench, shaped scenario: story text MB/s | $shaped_mb |
| vellmoras-cli --count $stories --no-save > /dev/null: stories/s (wall clock) | $cli_wall |
| vellmoras-cli, the same: stories/s (per CPU second) | $cli_cpu |
| vellmoras-cli, the same: bytes per story written | $cli_story |
| vellmoras-cli, the same: peak memory (max RSS, /usr/bin/time -v) | $cli_rss KB |
| vellmoras-cli --scenario $(basename "$scenario") --count $scenario_stories --no-save > /dev/null: stories/s (wall clock) | $scenario_wall |
| vellmoras-cli, the same: stories/s (per CPU second) | $scenario_cpu |
| vellmoras-cli, the same: bytes per story written | $scenario_story |
| Tracery (tracery-grammar under Node.js), the same scenario as a grammar, --count $tracery_stories: stories/s (wall clock) | $tracery_wall |
| Tracery, the same: stories/s (per CPU second) | $tracery_cpu |
| Tracery, the same: bytes per story written | $tracery_story |
| vellmoras-cli / Tracery, stories per CPU second, each pair of runs | $tracery_ratio |
$memory_rows
| desktop program ($platform): empty Qt main window shown | $empty_ms ms |
| desktop program: text floor, the same story in a bare QPlainTextEdit | $floor_ms ms |
| desktop program: first story shown | $story_ms ms |
| desktop program: first story / text floor | $floor_ratio |
| desktop program: Regeneration with repaint | $regeneration_ms ms |

engine_bench: medians of $repetitions repetitions; vellmoras-cli and Tracery: of $runs runs;
app_startup_bench: of $rounds rounds.
EOF
