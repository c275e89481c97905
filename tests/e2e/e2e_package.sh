#!/usr/bin/env bash
# `cpack -G DEB` on the build: a package of every installed file under /usr,
# with its dependencies found from the programs' libraries.
# Usage: e2e_package.sh BUILD_DIR SRC_DIR
set -euo pipefail
BUILD=$(cd "$1" && pwd)
WORK=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$WORK"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
(cd "$BUILD" && cpack -G DEB -B "$WORK" >"$WORK/cpack.log" 2>&1) || fail "cpack: $(cat "$WORK/cpack.log")"
deb=$(ls "$WORK"/roduzuz_"$VERSION"_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no roduzuz_${VERSION}_*.deb: $(ls "$WORK")"

info=$(dpkg-deb --info "$deb")
grep -q "^ Package: roduzuz$" <<<"$info" || fail "not the roduzuz package: $info"
grep -q "^ Version: $VERSION$" <<<"$info" || fail "not version $VERSION: $info"
depends=$(echo "$info" | sed -n 's/^ Depends: //p')
echo "Depends: $depends"
# The window program's toolkit, GL and GLUT libraries and the C++ runtime.
for lib in libc6 libstdc++6 libgtk2.0-0 libglut libglu1 libopengl0; do
    [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

files=$(dpkg-deb --contents "$deb" | awk '{ print $NF }')
for f in ./usr/bin/roduzuz ./usr/bin/roduzuz-batch ./usr/share/roduzuz/Textures/texture1.tga \
         ./usr/share/applications/org.roduzuz.Roduzuz.desktop \
         ./usr/share/metainfo/org.roduzuz.Roduzuz.metainfo.xml \
         ./usr/share/icons/hicolor/scalable/apps/org.roduzuz.Roduzuz.svg \
         ./usr/share/man/man1/roduzuz.1.gz ./usr/share/man/man1/roduzuz-batch.1.gz; do
    grep -qx "$f" <<<"$files" || fail "the package lacks $f"
done
# Every installed program is in the package with its manual page.
for program in $(echo "$files" | sed -n 's|^\./usr/bin/||p'); do
    grep -qx "./usr/share/man/man1/$program.1.gz" <<<"$files" || fail "no manual page for $program in the package"
done
# The charts of the sweep and plot tools need PLplot's cairo plug-in, which
# no library lookup finds.
if grep -qE '^\./usr/bin/roduzuz-(sweep|plot)$' <<<"$files"; then
    [[ "$depends" == *plplot-driver-cairo* ]] || fail "Depends lacks plplot-driver-cairo: $depends"
fi
# The programs are stripped: no debugging sections in the package.
mkdir "$WORK/x" && dpkg-deb --extract "$deb" "$WORK/x"
for program in "$WORK"/x/usr/bin/*; do
    file "$program" | grep -q ", stripped" || fail "$(basename "$program") is not stripped"
done
echo "e2e_package: ok ($(stat -c %s "$deb") bytes)"
