#!/usr/bin/env bash
# check-guide.sh CLI GUIDE: runs every example of the scenario author's guide and
# compares its story with the one the guide shows.
#
# An example is a ```scn block followed by a ```text block. A block that begins with
# "@# file: PATH" stands for the file PATH (relative to the guide's folder); any
# other example that does not begin with scene 1 is appended to the guide's frame
# (scenes 1 to 7, scene 1 calling scene 8). It runs as `CLI --scenario FILE
# --seed 1 --fresh` plus the options of a line "@# options: ...", in a folder of
# its own; a form feed between stories is shown as "^L". Every example must also
# pass `CLI --lint` without a warning, so that the guide never shows what the
# checks call a mistake; a file example, a complete scenario, without a note as
# well (a framed example's spare scenes 2 to 5 are notes: nothing reaches them).
set -euo pipefail
cli=$(realpath "$1")
guide=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

frame='@scene 1 start
{000008}
@scene 2 spare
@scene 3 spare
@scene 4 spare
@scene 5 spare
@scene 6 finished
@branch 7
@scene 7 end'

# Each example n becomes n.scn and n.expected.
awk -v dir="$work" '
  /^```scn$/ { n++; file = dir "/" n ".scn"; printf "" > file; block = "scn"; next }
  /^```text$/ && block == "" && n > 0 && !shown[n] {
    file = dir "/" n ".expected"; printf "" > file; block = "text"; shown[n] = 1; next }
  /^```/ && block != "" { close(file); block = ""; next }
  block != "" { print > file }
' "$guide"

failures=0
examples=0
has_lint=$("$cli" --help | grep -c -- '--lint' || true)
for scn in "$work"/*.scn; do
  n=$(basename "$scn" .scn)
  examples=$((examples + 1))
  if [ ! -f "$work/$n.expected" ]; then
    echo "example $n: no \`\`\`text block follows it"; failures=$((failures + 1)); continue
  fi
  mkdir "$work/run$n"
  file=$(sed -n '1s/^@# file: //p' "$scn")
  clean='0 warnings, [0-9]* notes'
  if [ -n "$file" ]; then
    cp "$(dirname "$guide")/$file" "$work/run$n/example.scn"
    clean='0 warnings, 0 notes'
  elif head -n 1 "$scn" | grep -q '^@scene 1 '; then
    cp "$scn" "$work/run$n/example.scn"
  else
    { printf '%s\n' "$frame"; cat "$scn"; } > "$work/run$n/example.scn"
  fi
  if [ "$has_lint" -gt 0 ] &&
     ! (cd "$work/run$n" && "$cli" --lint --scenario example.scn > lint.txt 2>&1 &&
        tail -n 1 lint.txt | grep -qx "$clean"); then
    echo "example $n (\"$(head -n 1 "$scn")\") does not lint clean:"; cat "$work/run$n/lint.txt"
    failures=$((failures + 1))
  fi
  read -r -a options <<< "$(sed -n 's/^@# options: //p' "$scn")"
  (cd "$work/run$n" && "$cli" --scenario example.scn --seed 1 --fresh "${options[@]}" 2>&1 |
     sed 's/\f/^L/g') > "$work/$n.actual" || true
  if ! diff -u "$work/$n.expected" "$work/$n.actual" > "$work/$n.diff"; then
    echo "example $n (\"$(head -n 1 "$scn")\"): the story differs from the guide's:"
    cat "$work/$n.diff"
    failures=$((failures + 1))
  fi
done
echo "$examples examples, $failures differing"
[ "$examples" -gt 0 ] && [ "$failures" -eq 0 ]
