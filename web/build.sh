#!/usr/bin/env bash
# Builds the browser edition: the core compiled by emscripten (build-web/core),
# the static site in build-web/site/ and the same as build-web/roduzuz-web.zip,
# to unpack on any static web server or to open from disk. Needs emscripten,
# node-acorn and the npm packages of web/package-lock.json (tools/setup.sh
# installs them); nothing is downloaded here.
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=build-web

# Debian's emscripten finds its JavaScript optimiser's parser (node-acorn) only
# here; its frozen cache of system libraries must be left as it is.
export NODE_PATH=/usr/share/nodejs
unset EM_CACHE

if [ ! -d web/node_modules/uplot ]; then
  echo "web/node_modules is missing: run tools/setup.sh (or npm ci in web/)" >&2
  exit 1
fi

if [ ! -f "$OUT/core/Makefile" ]; then
  emcmake cmake -S web -B "$OUT/core" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$OUT/core" -j"$(nproc)"

# The site: our pages, the core, and the chart library from the pinned npm
# package. Made afresh, so that nothing removed from web/site/ lingers.
rm -rf "$OUT/site.new"
mkdir -p "$OUT/site.new/lib"
cp -r web/site/. "$OUT/site.new/"
cp "$OUT/core/roduzuz-core.js" "$OUT/site.new/"
cp web/node_modules/uplot/dist/uPlot.iife.min.js web/node_modules/uplot/dist/uPlot.min.css \
   web/node_modules/uplot/LICENSE "$OUT/site.new/lib/"
# The 3-D view's textures, as the desktop build draws them (tools/make_textures
# into build/Textures/), inside a script: a page opened from file:// may not
# read files beside it. Texture n of the view is the n-th file of the list.
TEXTURES=${RODUZUZ_TEXTURES:-build/Textures}
{
  echo "// The 3-D view's textures (uncompressed TGA, base64), made by web/build.sh."
  echo "globalThis.roduzuzTextures = {"
  n=0
  for f in texture1 texture4 texture5 texture6 texture7 texture8 texture9 texture11 \
           texture12 texture23 texture24 texture25; do
    n=$((n + 1))
    if [ -f "$TEXTURES/$f.tga" ]; then
      echo "  $n: '$(base64 -w0 "$TEXTURES/$f.tga")',"
    fi
  done
  echo "};"
} > "$OUT/site.new/textures.js"
[ -f "$TEXTURES/texture1.tga" ] ||
  echo "web/build.sh: no textures in $TEXTURES (build the desktop programs first): the view is drawn without them" >&2

rm -rf "$OUT/site"
mv "$OUT/site.new" "$OUT/site"

rm -f "$OUT/roduzuz-web.zip"
(cd "$OUT" && cmake -E tar cf roduzuz-web.zip --format=zip site)
echo "Built $OUT/site/ and $OUT/roduzuz-web.zip"
