#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs the Debian packages that are
# missing, then configures and builds in build/.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(g++ cmake make pkg-config libgtest-dev
  libgtk2.0-dev freeglut3-dev libglu1-mesa-dev libx11-dev
  xvfb xauth xdotool imagemagick
  libcairo2-dev libpango1.0-dev fonts-dejavu-core
  libplplot-dev plplot-driver-cairo parallel slurm-wlm munge
  help2man man-db desktop-file-utils appstream dpkg-dev file
  emscripten node-acorn nodejs chromium)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

# npm comes with some builds of nodejs and as its own package with Debian's.
if ! command -v npm >/dev/null; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends npm
fi
# The browser edition's npm packages, as pinned in web/package-lock.json: the
# chart library that the site ships and the browser driver of its tests (which
# uses the system's chromium and downloads no browser).
if [ ! -f web/node_modules/.package-lock.json ] ||
   [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
  (cd web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
