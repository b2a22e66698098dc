#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs to build and run its tests. Runs apt-get
# as root, or through sudo; otherwise prints the command to run. Does nothing when every
# package is installed already, so it is cheap to call before each build.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git python3
  libbullet-dev libsqlite3-dev libcurl4-openssl-dev libpugixml-dev libssl-dev libstb-dev
  nlohmann-json3-dev libcli11-dev libsdl2-dev libopenal-dev libimgui-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev libgl-dev libepoxy-dev libegl-dev libgl1-mesa-dri
  libegl-mesa0 xvfb xauth xdotool fonts-dejavu-core
  # The HTTP client test makes a self-signed certificate with the openssl command.
  openssl
  # Checks: the sanitizer runtimes and libFuzzer come with Debian's clang; the lint step
  # uses clang-format and clang-tidy, and flake8 for the Python.
  clang libclang-rt-14-dev libfuzzer-14-dev clang-format clang-tidy flake8
  # The package: dpkg-shlibdeps works out its Depends; the launcher entry, the AppStream
  # metadata and the manual page are checked with their validators and groff.
  dpkg-dev desktop-file-utils appstream groff-base
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$package")
done
if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "Run as root:"
  echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
