#!/usr/bin/env bash
# check-format.sh [--fix]: fails, naming the files, when a C++ file of the
# repository differs from what clang-format makes of it (.clang-format); with
# --fix it formats them instead (`make format`).
set -euo pipefail
cd "$(dirname "$0")/.."

# The repository's C++ files: git's list, or outside a clone the source folders.
list_files() {
  if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    git ls-files -z '*.cpp' '*.h'
  else
    find app bench cli engine files fixtures framework fuzz scenario tests text tools \
      \( -name '*.cpp' -o -name '*.h' \) -print0
  fi
}

if [ "${1:-}" = "--fix" ]; then
  list_files | xargs -0 clang-format -i
  exit 0
fi

differ=()
while IFS= read -r -d '' file; do
  clang-format --dry-run --Werror "$file" > /dev/null 2>&1 || differ+=("$file")
done < <(list_files)

if [ ${#differ[@]} -ne 0 ]; then
  echo "check-format: these files differ from .clang-format (run make format):" >&2
  printf '  %s\n' "${differ[@]}" >&2
  exit 1
fi
echo "check-format: every C++ file is formatted"
