#!/usr/bin/env bash
# Before a commit: the format check on the C++ sources that differ from main (committed or not, new
# files too), the layer check, then the debug build brought up to date and its fast tests (the
# ctest label fast: unit and scenario tests and the layer check's own test). Well under a minute on
# a warm build. Every step runs even when one before it failed, except the tests without a build.
# CI (.ci/run) runs everything else as well. RONDELO_CHECK_BASE names another branch to compare with.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

failed=()

# What changed since the branch left main; on main itself, what is not committed yet.
base=$(git merge-base HEAD "${RONDELO_CHECK_BASE:-main}" 2>/dev/null || git rev-parse HEAD)
mapfile -t changed < <({
  git diff --name-only --diff-filter=d "$base" --
  git ls-files --others --exclude-standard
} | grep -E '^(src|tools|tests|bench|fuzz)/.*\.(h|cpp)$' | sort -u)
unformatted=()
for file in "${changed[@]}"; do
  clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
echo "format: ${#changed[@]} changed files checked against $(git rev-parse --short "$base")"
if [ ${#unformatted[@]} -gt 0 ]; then
  printf 'format: not formatted (clang-format -i FILE): %s\n' "${unformatted[@]}" >&2
  failed+=(format)
fi

if cmake -DSOURCE_DIR="$PWD" -P cmake/check_layers.cmake; then
  echo "layers: ok"
else
  failed+=(layers)
fi

[ -f build/debug/CMakeCache.txt ] || cmake --preset debug
if cmake --build --preset debug; then
  ctest --preset fast -j "$(nproc)" --progress || failed+=(tests)
else
  failed+=(build)
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "check: failed: ${failed[*]}" >&2
  exit 1
fi
echo "check: ok"
