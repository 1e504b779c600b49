#!/usr/bin/env bash
# The program as a player installs it: a release build of the tree, installed into a temporary
# prefix and checked (the layout, desktop-file-validate, appstreamcli validate, the PNG icons against
# the SVG they stand for), then its Debian package made with cpack and checked (dpkg-deb -I fields,
# lintian without errors). Leaves OUT/rondelo_<version>_amd64.deb for the real-window test of the
# unpacked program, and every tool's output in OUT/*.txt.
# Usage: build_deb.sh SOURCE_DIR OUT
set -euo pipefail
src=$1 out=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$out"; mkdir -p "$out"
build=$out/build prefix=$out/prefix

cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRONDELO_TESTS=OFF -DRONDELO_WERROR=ON \
  > "$out/configure.txt" || fail "configure: $(tail -n 20 "$out/configure.txt")"
cmake --build "$build" -j "$(nproc)" > "$out/build.txt" 2>&1 || fail "build: $(tail -n 30 "$out/build.txt")"
cmake --install "$build" --prefix "$prefix" > "$out/install.txt"
(cd "$prefix" && find . -mindepth 1 | sort) > "$out/tree.txt"

id=org.example.Rondelo
expected=(
  ./games/rondelo ./share/rondelo/installed ./share/applications/$id.desktop ./share/metainfo/$id.metainfo.xml
  ./share/man/man6/rondelo.6.gz ./share/doc/rondelo/copyright ./share/icons/hicolor/scalable/apps/$id.svg
)
for size in 32 48 64 128 256; do expected+=("./share/icons/hicolor/${size}x$size/apps/$id.png"); done
for f in "${expected[@]}"; do grep -qxF "$f" "$out/tree.txt" || fail "the installed tree has no $f"; done
[ -x "$prefix/games/rondelo" ] || fail "games/rondelo is not executable"

desktop-file-validate "$prefix/share/applications/$id.desktop" > "$out/desktop-file-validate.txt" 2>&1 ||
  fail "desktop-file-validate: $(cat "$out/desktop-file-validate.txt")"
[ ! -s "$out/desktop-file-validate.txt" ] || fail "desktop-file-validate: $(cat "$out/desktop-file-validate.txt")"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" > "$out/appstreamcli.txt" 2>&1 ||
  fail "appstreamcli validate: $(cat "$out/appstreamcli.txt")"
grep -q '^Icon=org.example.Rondelo$' "$prefix/share/applications/$id.desktop" || fail "the entry names another icon"
grep -qxF "Exec=$prefix/games/rondelo" "$prefix/share/applications/$id.desktop" ||
  fail "the entry does not start the installed program: $(grep '^Exec=' "$prefix/share/applications/$id.desktop")"

# Each PNG is the SVG's picture: rendered from the SVG at that size they differ only at the edges.
for size in 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
  [ "$(identify -format '%wx%h' "$png")" = "${size}x$size" ] || fail "the $size px icon is $(identify -format '%wx%h' "$png")"
  rsvg-convert -w "$size" -h "$size" "$prefix/share/icons/hicolor/scalable/apps/$id.svg" -o "$out/svg-$size.png"
  mae=$({ compare -metric MAE "$png" "$out/svg-$size.png" null: 2>&1 || true; } | sed 's/.*(\(.*\))/\1/')
  awk -v m="$mae" 'BEGIN { exit !(m < 0.01) }' || fail "the $size px icon is not the SVG's picture (MAE $mae)"
done

(cd "$build" && cpack -G DEB > "$out/cpack.txt" 2>&1) || fail "cpack: $(tail -n 20 "$out/cpack.txt")"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$build/rondelo_${version}_amd64.deb
[ -f "$deb" ] || fail "cpack made no $(basename "$deb"): $(ls "$build"/*.deb 2>/dev/null)"
cp "$deb" "$out/"
dpkg-deb -I "$deb" > "$out/dpkg-deb-I.txt"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = rondelo ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ "$(field Description | wc -l)" -gt 2 ] || fail "no long description"
for dep in fonts-dejavu-core fonts-dejavu-extra libsdl2-2.0-0 libepoxy0 libfreetype6 libc6; do
  field Depends | tr ',' '\n' | grep -q "^ *$dep\b" || fail "Depends lacks $dep: $(field Depends)"
done
dpkg-deb -c "$deb" > "$out/contents.txt"
grep -q ' ./usr/games/rondelo$' "$out/contents.txt" || fail "the package puts no /usr/games/rondelo"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/$id.desktop > "$out/package.desktop"
grep -qxF "Exec=/usr/games/rondelo" "$out/package.desktop" || fail "the package's entry: $(grep '^Exec=' "$out/package.desktop")"

# Errors fail the test; warnings and notes are kept in lintian.txt.
lintian --info --display-info "$deb" > "$out/lintian.txt" 2>&1 || true
! grep -q '^E: ' "$out/lintian.txt" || fail "lintian: $(grep '^E: ' "$out/lintian.txt")"
echo "package.deb: ok ($(basename "$deb"); lintian: $(grep -c '^W: ' "$out/lintian.txt" || true) warnings)"
