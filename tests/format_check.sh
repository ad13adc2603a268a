#!/usr/bin/env bash
# Every C++ file of the project is formatted as .clang-format says (clang-format 14, Debian's).
# To format: git ls-files '*.cpp' '*.h' | xargs clang-format -i
#   tests/format_check.sh [ROOT]
set -u
cd "${1:-.}" || exit 2
if ! command -v clang-format >/dev/null 2>&1; then
  echo "format check: clang-format is not installed (scripts/setup.sh installs it)"
  exit 1
fi
if ! git rev-parse --git-dir >/dev/null 2>&1; then
  echo "format check: not a git checkout; nothing to check"
  exit 0
fi
bad=$(git ls-files '*.cpp' '*.h' | while read -r f; do
  [ -f "$f" ] || continue
  clang-format --style=file "$f" | cmp -s - "$f" || echo "$f"
done)
if [ -n "$bad" ]; then
  echo "format check: these files differ from .clang-format (run clang-format -i on them):"
  echo "$bad"
  exit 1
fi
echo "format check: every file is formatted"
