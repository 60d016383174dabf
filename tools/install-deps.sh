#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Vellmoras need,
# only those that are missing. Works as root without sudo, or through sudo otherwise.
set -euo pipefail

packages=(
  cmake make g++ pkg-config        # the build
  libgtest-dev libgmock-dev        # unit tests
  libbenchmark-dev                 # benchmarks
  qt6-base-dev                     # the desktop program (Qt 6 Widgets)
  fonts-ipafont-gothic             # the version box's Japanese-capable font
  clang libclang-rt-14-dev         # libFuzzer targets and sanitizers under clang
  gcovr                            # coverage report
  time                             # make bench: peak memory by /usr/bin/time -v
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
run() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
export DEBIAN_FRONTEND=noninteractive
run apt-get update -q
run apt-get install -y -q --no-install-recommends "${missing[@]}"
