#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs the Debian packages of the
# chosen sets that are missing, then configures and builds in build/.
#
#   tools/setup.sh             the desktop programs, tests off (run.sh)
#   tools/setup.sh --web       the same and what the browser edition needs (run.sh --web)
#   tools/setup.sh --tests     everything, tests on (test.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

# Building and running the desktop programs (settings window, 3-D view, batch
# tool, charts, sweeps), their manual pages and the Debian package.
DESKTOP_PACKAGES=(g++ cmake make pkg-config
  libgtk2.0-dev freeglut3-dev libglu1-mesa-dev libx11-dev
  libcairo2-dev libpango1.0-dev fonts-dejavu-core
  libplplot-dev plplot-driver-cairo help2man dpkg-dev file)

# The browser edition: emscripten (whose optimiser needs node-acorn) and node
# with npm for the site's pinned packages and the server of run.sh --web.
WEB_PACKAGES=(emscripten node-acorn nodejs)

# The tests: display tests under Xvfb with a light window manager and
# injected keys, screenshots, the sweep's GNU parallel and SLURM runs, the
# package checks, the browser, the fuzzers and the Python module's tests.
TEST_PACKAGES=(libgtest-dev xvfb xauth xdotool openbox imagemagick
  parallel slurm-wlm munge man-db desktop-file-utils appstream
  chromium clang-14 libfuzzer-14-dev libclang-rt-14-dev
  python3-dev pybind11-dev python3-pybind11 python3-pytest python3-pandas)

tests=OFF
web=no
packages=("${DESKTOP_PACKAGES[@]}")
for arg in "$@"; do
  case "$arg" in
    --web) web=yes; packages+=("${WEB_PACKAGES[@]}") ;;
    --tests) tests=ON; web=yes; packages+=("${WEB_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
    *) echo "tools/setup.sh: unknown argument \"$arg\" (--web, --tests)" >&2; exit 2 ;;
  esac
done

# A package counts as present in every state dpkg calls installed: also with
# triggers still to run ("triggers-pending", "triggers-awaited").
installed() {
  dpkg-query -W -f='${db:Status-Status}\n' "$1" 2>/dev/null |
    grep -qxE 'installed|triggers-pending|triggers-awaited'
}

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo

# apt-get refuses at once while another apt or dpkg holds its lock (an update
# running in the background, another terminal): wait for it instead.
apt_get() {
  local log said=""
  log=$(mktemp)
  until $SUDO env DEBIAN_FRONTEND=noninteractive apt-get "$@" 2>"$log"; do
    if ! grep -qE 'Could not get lock|Unable to acquire|Unable to lock' "$log"; then
      cat "$log" >&2; rm -f "$log"; return 1
    fi
    [ -z "$said" ] && echo "Waiting for another package manager to finish (apt's lock is held)..." >&2
    said=1
    sleep 5
  done
  cat "$log" >&2; rm -f "$log"
}

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt_get update
  apt_get install -y --no-install-recommends "${missing[@]}"
fi

if [ $web = yes ]; then
  # npm comes with some builds of nodejs, and as a package of its own with
  # Debian's.
  command -v npm >/dev/null || apt_get install -y --no-install-recommends npm
  # The npm packages pinned in web/package-lock.json: the chart library the
  # site ships and the browser driver of its tests (which drives the system's
  # chromium and downloads no browser). Installed again when the lock changes.
  if [ ! -f web/node_modules/.package-lock.json ] ||
     [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
    (cd web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
  fi
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRODUZUZ_TESTS=$tests >/dev/null
cmake --build build -j"$(nproc)"
