#!/usr/bin/env bash
# Builds the Debian package from a built tree, checks its control fields
# and contents with dpkg-deb, unpacks it into a temporary directory (never
# installing anything into the machine) and starts the unpacked program
# there with a driver script.  Usage: deb_test.sh <build dir> <source dir>
set -euo pipefail
build=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$src/tests/install/layout.sh"

for tool in cpack dpkg-deb dpkg-shlibdeps readelf; do
  command -v "$tool" >/dev/null || fail "$tool is missing (make setup installs it)"
done
(cd "$work" && cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1) ||
  fail "cpack failed: $(cat "$work/cpack.log")"
arch=$(dpkg --print-architecture)
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ -n "$version" ] || fail "no package version in CPackConfig.cmake"
deb=$work/out/panthel_${version}_${arch}.deb
[ -f "$deb" ] || fail "no $deb: $(ls "$work/out")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = panthel ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
# The dependencies come from the libraries the program links itself.
for lib in $(readelf -d "$build/panthel" | sed -n 's/.*Shared library: \[\(libQt6[A-Za-z]*\)\.so.*/\1/p' | sort -u); do
  pkg=$(echo "$lib" | tr 'A-Z' 'a-z')6
  grep -q "$pkg" <<<"$depends" || fail "Depends does not name $pkg (for $lib): $depends"
done
grep -q 'libqt6gui6' <<<"$depends" || fail "Depends names no Qt 6 library: $depends"
grep -q 'libc6' <<<"$depends" || fail "Depends does not name libc6: $depends"

# The package holds what an install below /usr lays out, and nothing else.
root=$work/root
dpkg-deb -x "$deb" "$root"
actual=$(actual_tree "$root/usr")
[ "$actual" = "$(expected_tree)" ] || fail "package tree differs:
$actual"
[ -z "$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)" ] || fail "files outside /usr"
[ "$(readlink "$root/usr/bin/panthel")" = ../lib/panthel/panthel ] || fail "usr/bin/panthel is not a relative link"
[ -x "$root/usr/lib/panthel/panthel" ] || fail "the program is not executable"
listing=$(dpkg-deb -c "$deb")
grep -q ' root/root .* \./usr/lib/panthel/panthel$' <<<"$listing" || fail "the program is not owned by root: $listing"

# The unpacked command starts from its place on a temporary drive and
# profile and runs a driver script.
mkdir -p "$work/home" "$work/drive"
echo hello >"$work/drive/README.TXT"
printf 'wait\ndump\nexit\n' >"$work/script"
out=$(cd "$work" && env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
  QT_QPA_PLATFORM=offscreen PANTHEL_PROFILE="$work/home/user.ini" FONTCONFIG_FILE="${FONTCONFIG_FILE:-}" \
  PANTHEL_DRIVES="C=$work/drive;Y=$root" PANTHEL_DRIVER="$work/script" \
  timeout 60 "$root/usr/bin/panthel" 2>&1) || fail "the unpacked program failed: $out"
grep -q '^PANE left path=C:' <<<"$out" || fail "no pane dump from the unpacked program: $out"
grep -q 'README.TXT' <<<"$out" || fail "the unpacked program did not list its drive: $out"
echo "package $(basename "$deb"): fields, contents and unpacked start ok"
