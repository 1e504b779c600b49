#!/usr/bin/env bash
# The layer check itself: it passes the real tree, and each case of the table below, one include put
# into a small tree of its own, passes or fails as the case says; a failure names the file.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
check() { cmake -DSOURCE_DIR="$1" -P "$top/cmake/check_layers.cmake" 2>&1; }
check "$top" >/dev/null || { echo "FAIL: the tree itself breaks the layer order" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
while read -r expected file line; do
  [ -z "$expected" ] || [ "${expected:0:1}" = "#" ] && continue
  # The same few files each time: a game header, and headers in a low and a high headless layer and
  # in render/, each including what is allowed.
  rm -rf "$work/src"
  mkdir -p "$work/src/game" "$work/src/platform/core" "$work/src/platform/controls" "$work/src/platform/render"
  echo '#include "platform/core/node.h"' >"$work/src/game/principale.h"
  echo '#include <string>' >"$work/src/platform/core/node.h"
  echo '#include "platform/core/node.h"' >"$work/src/platform/controls/window_root.h"
  echo '#include <epoxy/gl.h>' >"$work/src/platform/render/painter_shaders.h"
  mkdir -p "$(dirname "$work/src/$file")"
  echo "$line" >>"$work/src/$file"

  if output=$(check "$work"); then got=pass; else got=fail; fi
  if [ "$got" != "$expected" ]; then
    echo "FAIL: $file with $line: expected $expected, got $got" >&2
    failures=$((failures + 1))
  elif [ "$got" = fail ] && ! grep -qF "$file" <<<"$output"; then
    echo "FAIL: $file with $line failed without naming the file:" >&2
    echo "$output" >&2
    failures=$((failures + 1))
  fi
done <<'CASES'
# A platform file: its own folder and those below, system and library headers.
pass platform/core/utf8.cpp      #include "platform/core/node.h"
pass platform/core/utf8.cpp      #include <string>
pass platform/core/utf8.cpp      #include <sys/stat.h>
pass platform/controls/window_root.cpp  #include "platform/core/node.h"
pass platform/render/painter.cpp #include "painter_shaders.h"
pass platform/controls/window_root.cpp  #include "../core/node.h"
pass platform/render/painter.cpp #include <epoxy/gl.h>
pass platform/render/font.cpp    #include FT_FREETYPE_H
# Up the order, by name or by a path beside the file.
fail platform/core/node.cpp      #include "platform/controls/window_root.h"
fail platform/core/node.cpp      #include "../controls/window_root.h"
fail platform/controls/window_root.cpp  #include "platform/render/painter.h"
fail platform/controls/window_root.cpp  #include <platform/render/painter.h>
# Outside every layer.
fail platform/core/utf8.cpp      #include "platform/widgets.h"
fail platform/gadgets/knob.cpp   #include <string>
# The game, however it is reached.
fail platform/core/utf8.cpp      #include "game/principale.h"
fail platform/core/utf8.cpp      #include <game/principale.h>
fail platform/core/utf8.cpp      #include "../../game/principale.h"
# A quoted include that finds nothing of ours.
fail platform/core/utf8.cpp      #include "absent.h"
# SDL, OpenGL and the like in a headless file.
fail platform/controls/window_root.cpp  #include <SDL.h>
fail platform/controls/window_root.cpp  #include "SDL.h"
fail platform/core/values.h      #include <epoxy/gl.h>
# The recorded frames: above the scene, below the hosts, and headless.
pass platform/frame/scene_frame.cpp   #include "platform/scene/viewport3d.h"
pass platform/application/app.cpp     #include "platform/frame/frame_recorder.h"
fail platform/scene/viewport3d.cpp    #include "platform/frame/damage.h"
fail platform/frame/scene_frame.cpp   #include "platform/application/application.h"
fail platform/frame/scene_frame.cpp   #include <glm/glm.hpp>
# The game: the headless layers, nothing drawing.
pass game/principale.cpp         #include "game/principale.h"
pass game/principale.cpp         #include "platform/controls/window_root.h"
fail game/principale.cpp         #include "platform/render/painter.h"
fail game/principale.cpp         #include <SDL.h>
# Beside the game and the platform, only the entry point.
fail outside.cpp                 #include <string>
CASES

[ "$failures" -eq 0 ] || exit 1
echo "layers: ok"
