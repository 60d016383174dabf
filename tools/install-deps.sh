#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Vellmoras need,
# only those that are missing. Works as root without sudo, or through sudo otherwise.
#
#   tools/install-deps.sh           what the build, the tests and `make run` need
#   tools/install-deps.sh package   that and the tools that build and check the .deb
#   tools/install-deps.sh web       that and what the web reader needs: Debian's emscripten
#                                   (the page), chromium (its browser tests) and Node.js
#                                   with npm, then web/'s locked npm packages (npm ci)
#   tools/install-deps.sh bench     that and what make bench needs besides the build:
#                                   Node.js with npm and bench/tracery's locked npm
#                                   package (the Tracery generator it is compared with)
set -euo pipefail

packages=(
  cmake make g++ pkg-config        # the build
  libgtest-dev libgmock-dev        # unit tests
  libbenchmark-dev                 # benchmarks
  qt6-base-dev                     # the desktop program (Qt 6 Widgets)
  libacl1-dev libattr1-dev         # a saved file keeps its access control list and attributes
  libxcb1-dev                      # the X events the desktop program watches for
  xvfb                             # tests of the desktop program under a real X server
  fonts-ipafont-gothic             # the version box's Japanese-capable font
  clang libclang-rt-14-dev         # libFuzzer targets and sanitizers under clang
  clang-format                     # make format, and the format check of make test
  gcovr                            # coverage report
  lcov                             # genhtml: the tests read --coverage's tracefiles with it
  vim                              # editors/ tests: the Vim syntax, in vim itself
  libkf5syntaxhighlighting-tools   # editors/ tests: kate-syntax-highlighter
  time                             # make bench: peak memory by /usr/bin/time -v
  locales                          # localedef: the numbers test under a decimal-comma locale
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

web_tools=(
  emscripten                       # the page: C++ to WebAssembly (clang 14, binaryen)
  chromium                         # the page's tests: the browser, run headless
)

mode="${1:-}"
case "$mode" in
  "") ;;
  package) packages+=("${package_tools[@]}") ;;
  web)
    packages+=("${web_tools[@]}")
    # Node.js and npm from Debian only where the machine has none: a Node.js installed
    # from elsewhere carries its own npm, which Debian's npm package would conflict with.
    command -v node > /dev/null || packages+=(nodejs)
    command -v npm > /dev/null || packages+=(npm)
    ;;
  bench) ;;  # Node.js and npm are in every mode (editors/ tests)
  *) echo "usage: tools/install-deps.sh [package|web|bench]" >&2; exit 2 ;;
esac

# web/'s npm packages, exactly as package-lock.json records them, when node_modules is
# missing or older than the lock file. None of them downloads a browser.
# The same for bench/tracery when mode is bench.
install_npm_packages() {  # $1: folder of the repository holding package-lock.json
  local folder
  folder="$(cd "$(dirname "$0")/../$1" && pwd)"
  if [ ! -f "$folder/node_modules/.package-lock.json" ] ||
     [ "$folder/package-lock.json" -nt "$folder/node_modules/.package-lock.json" ]; then
    echo "Installing $1/'s npm packages (npm ci)"
    (cd "$folder" && npm ci --no-audit --no-fund --ignore-scripts)
  fi
}
install_mode_packages() {
  case "$mode" in
    web) install_npm_packages web ;;
    bench) install_npm_packages bench/tracery ;;
  esac
}

# editors/ tests: the TextMate grammar's engine comes from npm (editors/test/run.sh
# installs editors/'s locked packages). Node.js and npm from Debian only where the
# machine has none, as for web/.
command -v node > /dev/null || packages+=(nodejs)
command -v npm > /dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  install_mode_packages
  exit 0
fi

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
install_mode_packages
exit 0
