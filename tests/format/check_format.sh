#!/usr/bin/env bash
# Fails when a hand-written C or C++ file of the tree is off the tree's style
# (.clang-format at the top). Generated files say so on their first line and
# are left as their generator writes them.
#   check_format.sh [SOURCE_DIR]     fix with: clang-format -i FILE
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"

format=${CLANG_FORMAT:-clang-format}
off=()
while IFS= read -r -d '' file; do
  head -n 1 "$file" | grep -q '^// Generated from' && continue
  "$format" --dry-run --Werror "$file" >/dev/null 2>&1 || off+=("$file")
done < <(find app view render molecules resources platform tools tests bench \
  -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0 | sort -z)

if ((${#off[@]})); then
  echo "off the tree's format (clang-format -i FILE fixes each):" >&2
  printf '  %s\n' "${off[@]}" >&2
  exit 1
fi
echo "every hand-written C/C++ file follows .clang-format"
