#!/usr/bin/env bash
# check-package.sh DEB: checks the Debian package that `make package` built: its
# control fields, its exact file list, the files' formats, the desktop entry, the
# AppStream metainfo, the manual pages, the programs themselves, the web reader's
# page, and lintian.
set -euo pipefail
deb=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "check-package: $*" >&2; failures=$((failures + 1)); }

# Control fields. The dependencies come from dpkg-shlibdeps, so the C++ runtime
# and Qt must be among them.
field() { dpkg-deb --field "$deb" "$1"; }
version=$(sed -n 's/^project(Vellmoras VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../CMakeLists.txt")
[ "$(field Package)" = vellmoras ] || fail "Package is \"$(field Package)\""
[ "$(field Version)" = "$version" ] || fail "Version is \"$(field Version)\", not $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is \"$(field Architecture)\""
[ "$(basename "$deb")" = "vellmoras_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "the file is called $(basename "$deb")"
[ "$(field Section)" = misc ] || fail "Section is \"$(field Section)\""
for lib in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6; do
  field Depends | grep -q "\b$lib\b" || fail "Depends lacks $lib: $(field Depends)"
done
field Description | sed -n 2p | grep -q . || fail "the Description has no long text"

# The file list, exactly.
expected="./usr/bin/vellmoras
./usr/bin/vellmoras-cli
./usr/share/applications/vellmoras.desktop
./usr/share/doc/vellmoras/README.md
./usr/share/doc/vellmoras/changelog.gz
./usr/share/doc/vellmoras/copyright
./usr/share/doc/vellmoras/examples/lighthouse.scn
./usr/share/doc/vellmoras/scenario-format.md
./usr/share/icons/hicolor/128x128/apps/vellmoras.png
./usr/share/icons/hicolor/16x16/apps/vellmoras.png
./usr/share/icons/hicolor/256x256/apps/vellmoras.png
./usr/share/icons/hicolor/32x32/apps/vellmoras.png
./usr/share/icons/hicolor/48x48/apps/vellmoras.png
./usr/share/icons/hicolor/64x64/apps/vellmoras.png
./usr/share/icons/hicolor/scalable/apps/vellmoras.svg
./usr/share/man/man6/vellmoras-cli.6.gz
./usr/share/man/man6/vellmoras.6.gz
./usr/share/metainfo/org.vellmoras.vellmoras.metainfo.xml
./usr/share/org.kde.syntax-highlighting/syntax/vellmoras.xml
./usr/share/vellmoras/editors/tasks.json
./usr/share/vellmoras/editors/vellmoras.tmLanguage.json
./usr/share/vellmoras/scenarios/saltmere.scn
./usr/share/vellmoras/web/vellmoras.html
./usr/share/vim/vimfiles/compiler/vellmoras.vim
./usr/share/vim/vimfiles/ftdetect/vellmoras.vim
./usr/share/vim/vimfiles/syntax/vellmoras.vim"
actual=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
if [ "$actual" != "$(sort <<< "$expected")" ]; then
  fail "the file list differs (- expected, + packaged):"
  diff <(sort <<< "$expected") <(echo "$actual") >&2 || true
fi
dpkg-deb --contents "$deb" | awk '$2 != "root/root"' | grep . && fail "files not owned by root"

dpkg-deb --extract "$deb" "$work/root"
usr=$work/root/usr

# Formats: sizes of the icons, compressed pages and changelog, stripped programs.
for size in 16 32 48 64 128 256; do
  file "$usr/share/icons/hicolor/${size}x${size}/apps/vellmoras.png" |
    grep -q "PNG image data, $size x $size," || fail "the ${size}x${size} icon is not $size x $size"
done
for gz in "$usr"/share/man/man6/*.gz "$usr"/share/doc/vellmoras/changelog.gz; do
  file "$gz" | grep -q 'max compression' || fail "$gz is not compressed with gzip -9"
done
for program in vellmoras vellmoras-cli; do
  file "$usr/bin/$program" | grep -q 'ELF.*, stripped' || fail "$program is not a stripped ELF file"
done

# The desktop entry, the metainfo and the manual pages by their own validators.
# Both must be silent: even their hints and pedantic notes are taken as faults.
hints=$(desktop-file-validate "$usr/share/applications/vellmoras.desktop" 2>&1) && [ -z "$hints" ] ||
  fail "desktop-file-validate: $hints"
issues=$(appstreamcli validate --no-net --pedantic "$usr"/share/metainfo/*.xml 2>&1) &&
  ! grep -qE '^[EWIP]: ' <<< "$issues" || fail "appstreamcli validate: $issues"
cli="$usr/bin/vellmoras-cli"
for page in "$usr"/share/man/man6/*.6.gz; do
  text=$work/$(basename "$page" .gz).txt
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=all -E UTF-8 -l "$page" 2>&1 > "$text")
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done
# Every option that vellmoras-cli --help names is in its manual page.
for option in $("$cli" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  grep -q -- "$option" "$work/vellmoras-cli.6.txt" || fail "vellmoras-cli(6) does not describe $option"
done
changelog_version=$(zcat "$usr/share/doc/vellmoras/changelog.gz" | sed -n '1s/^vellmoras (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$version" ] || fail "the changelog's last entry is $changelog_version, not $version"

# The programs as packaged: the CLI tells a story and the packaged example loads.
[ "$("$cli" --version)" = "vellmoras-cli $version" ] || fail "vellmoras-cli --version: $("$cli" --version)"
(cd "$work" && "$cli" --count 1 --no-save > story.txt && grep -q . story.txt) ||
  fail "vellmoras-cli tells no story"
"$cli" --check --scenario "$usr/share/doc/vellmoras/examples/lighthouse.scn" > /dev/null ||
  fail "the packaged example scenario does not load"
# An installed scenario is found by name beside the program, wherever it lies.
(cd "$work" && "$cli" --scenario saltmere --count 1 --no-save | grep -q .) ||
  fail "vellmoras-cli --scenario saltmere tells no story"
# The web reader's page: one file of at most 1 MiB, which --web takes from beside
# the program, with the scenario inside it.
page="$usr/share/vellmoras/web/vellmoras.html"
[ "$(stat -c %s "$page")" -le 1048576 ] || fail "the web page is larger than 1 MiB"
"$cli" --web --scenario "$usr/share/doc/vellmoras/examples/lighthouse.scn" > "$work/lighthouse.html" &&
  grep -q 'data-name="lighthouse.scn">[A-Za-z0-9+/]' "$work/lighthouse.html" ||
  fail "vellmoras-cli --web does not put the scenario into the packaged page"

# lintian: no error and no warning; its informational tags are shown too.
lintian --fail-on error,warning --display-info "$deb" || fail "lintian reports an error or a warning"

if [ "$failures" -gt 0 ]; then
  echo "check-package: $failures problems in $deb" >&2
  exit 1
fi
echo "check-package: $deb is as expected"
