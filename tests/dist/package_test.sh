#!/usr/bin/env bash
# package_test.sh BUILD_DIR: builds the Debian package of an already built tree
# into a temporary folder and checks its fields and that every installed file is
# where a Debian system looks for it.
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >/dev/null
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "expected one package, got: ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}

info=$(dpkg-deb --info "$deb")
contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
failed=0
expect() {  # expect WHAT REGEX TEXT
  if ! grep -Eq -- "$2" <<<"$3"; then
    echo "missing $1: $2" >&2
    failed=1
  fi
}
expect field '^ Package: kav230lt$' "$info"
expect field '^ Maintainer: .+<.+@.+>$' "$info"
expect field '^ Section: hamradio$' "$info"
expect field '^ Description: .+' "$info"
for dep in libqt6widgets6 libqt6serialport6 libqt6core6 qt6-qpa-plugins libqt6svg6 libc6; do
  expect dependency "^ Depends: (.*[ ,])?$dep([ ,(]|$)" "$info"
done
for path in usr/bin/kav230lt usr/bin/kavctl usr/bin/kav_scanner_sim \
            usr/share/applications/org.kav230lt.kav230lt.desktop \
            usr/share/icons/hicolor/scalable/apps/org.kav230lt.kav230lt.svg \
            usr/share/metainfo/org.kav230lt.kav230lt.metainfo.xml \
            usr/lib/udev/rules.d/70-kav230lt.rules; do
  expect file "^\./$path\$" "$contents"
done
# Nothing besides those: no libraries, headers or test programs, nothing outside /usr.
files=$(grep -v '/$' <<<"$contents" | wc -l)
[ "$files" -eq 7 ] || { echo "expected 7 files, the package has $files:" >&2; echo "$contents" >&2; failed=1; }
exit $failed
