#!/usr/bin/env bash
# Checks that our sources (src, tools, tests, bench, fuzz: *.h and *.cpp) follow .clang-format, with
# clang-format --dry-run --Werror. Names each file that does not and fails; `clang-format -i FILE`
# formats one. RONDELO_FORMAT_SKIP may name folders to leave out, separated by spaces, for a branch
# whose files another change formats; nothing is left out without it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

prune=()
for dir in ${RONDELO_FORMAT_SKIP:-}; do
  prune+=(${prune[0]+-o} -path "${dir%/}")
done
if [ ${#prune[@]} -gt 0 ]; then
  mapfile -t files < <(find src tools tests bench fuzz \( "${prune[@]}" \) -prune -o \
    -type f \( -name '*.h' -o -name '*.cpp' \) -print | sort)
else
  mapfile -t files < <(find src tools tests bench fuzz -type f \( -name '*.h' -o -name '*.cpp' \) -print | sort)
fi

unformatted=()
for file in "${files[@]}"; do
  clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done

echo "format: $(clang-format --version | head -n 1); ${#files[@]} files checked${RONDELO_FORMAT_SKIP:+, left out: $RONDELO_FORMAT_SKIP}"
if [ ${#unformatted[@]} -gt 0 ]; then
  printf 'format: not formatted: %s\n' "${unformatted[@]}" >&2
  # The first one's differences, to see what is meant.
  clang-format --dry-run --Werror "${unformatted[0]}" 2>&1 | head -n 30 >&2 || true
  echo "format: ${#unformatted[@]} of ${#files[@]} files need clang-format -i" >&2
  exit 1
fi
echo "format: ok"
