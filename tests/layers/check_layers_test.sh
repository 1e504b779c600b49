#!/usr/bin/env bash
# The layer check itself: it passes the real tree, and fails a tree with an include that points up
# the order, one from a headless folder into render/, and a headless file that includes SDL.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
check() { cmake -DSOURCE_DIR="$1" -P "$top/cmake/check_layers.cmake" >/dev/null 2>&1; }
check "$top" || { echo "FAIL: the tree itself breaks the layer order" >&2; exit 1; }

work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
while read -r file line; do
  rm -rf "$work/src"; mkdir -p "$work/src/platform/core" "$work/src/platform/controls" "$work/src/platform/render"
  echo '#include "platform/core/node.h"' > "$work/src/platform/controls/ok.cpp"
  echo "$line" > "$work/src/platform/$file"
  if check "$work"; then echo "FAIL: $file with $line passed the check" >&2; exit 1; fi
done <<'CASES'
core/node.cpp #include "platform/controls/form.h"
controls/form.cpp #include "platform/render/painter.h"
controls/form.cpp #include <SDL.h>
core/values.h #include <epoxy/gl.h>
CASES
echo "layers: ok"
