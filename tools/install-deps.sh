#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Vellmoras need,
# only those that are missing. Works as root without sudo, or through sudo otherwise.
#
#   tools/install-deps.sh           what the build, the tests and `make run` need
#   tools/install-deps.sh package   that and the tools that build and check the .deb
set -euo pipefail

packages=(
  cmake make g++ pkg-config        # the build
  libgtest-dev libgmock-dev        # unit tests
  libbenchmark-dev                 # benchmarks
  qt6-base-dev                     # the desktop program (Qt 6 Widgets)
  fonts-ipafont-gothic             # the version box's Japanese-capable font
  clang libclang-rt-14-dev         # libFuzzer targets and sanitizers under clang
  clang-format                     # make format, and the format check of make test
  gcovr                            # coverage report
  time                             # make bench: peak memory by /usr/bin/time -v
)

package_tools=(
  dpkg-dev                         # dpkg-shlibdeps (dependencies) and dpkg-buildflags
  file                             # dpkg-shlibdeps and CPack tell binaries by it
  librsvg2-bin                     # rsvg-convert: the PNG icons drawn from the SVG
  lintian                          # Debian's checks of the package
  desktop-file-utils               # desktop-file-validate
  appstream                        # appstreamcli validate (the metainfo file)
  man-db                           # man -w and lexgrog, for the manual pages
)

case "${1:-}" in
  "") ;;
  package) packages+=("${package_tools[@]}") ;;
  *) echo "usage: tools/install-deps.sh [package]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Another package manager (an unattended upgrade, a second build) may hold the dpkg
# lock: apt waits for it this long, reporting that it waits, before it gives up.
lock_timeout_seconds=600

echo "Installing: ${missing[*]}"
echo "(if another package manager holds the dpkg lock, apt waits up to ${lock_timeout_seconds} s for it)"
run() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
apt() { run apt-get -q -o DPkg::Lock::Timeout="$lock_timeout_seconds" "$@"; }
export DEBIAN_FRONTEND=noninteractive
if ! apt update || ! apt install -y --no-install-recommends "${missing[@]}"; then
  echo "tools/install-deps.sh: apt-get could not install ${missing[*]}." >&2
  echo "If it reported a lock (\"Could not get lock\"), another package manager kept it" \
       "for more than ${lock_timeout_seconds} s: let that one finish, then run this again." >&2
  exit 1
fi
