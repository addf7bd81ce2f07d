#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# package_test.sh BUILD_DIR PACKAGE_DIR: builds the Debian package of an already
# built tree into PACKAGE_DIR (emptied first; the package stays there for
# lintian_test.sh) and checks its fields and that every installed file is where
# a Debian system looks for it. It is built with a restrictive umask: its
# folders must be 0755 all the same.
set -euo pipefail
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
(umask 077 && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >/dev/null)
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "expected one package, got: ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}

info=$(dpkg-deb --info "$deb")
listing=$(dpkg-deb --contents "$deb")
contents=$(awk '{print $NF}' <<<"$listing")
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
expected_files=(usr/bin/kav230lt usr/bin/kavctl usr/bin/kav_scanner_sim
                usr/libexec/kav230lt/kavctl-scanner usr/libexec/kav230lt/kavctl-rr usr/libexec/kav230lt/kavctl-print
                usr/share/applications/org.kav230lt.kav230lt.desktop
                usr/share/icons/hicolor/scalable/apps/org.kav230lt.kav230lt.svg
                usr/share/metainfo/org.kav230lt.kav230lt.metainfo.xml
                usr/share/mime/packages/org.kav230lt.kav230lt.xml
                usr/share/man/man1/kav230lt.1.gz usr/share/man/man1/kavctl.1.gz usr/share/man/man1/kav_scanner_sim.1.gz
                usr/share/bash-completion/completions/kavctl
                usr/share/doc/kav230lt/copyright usr/share/doc/kav230lt/changelog.Debian.gz
                usr/share/lintian/overrides/kav230lt
                usr/lib/udev/rules.d/70-kav230lt.rules)
for path in "${expected_files[@]}"; do
  expect file "^\./$path\$" "$contents"
done
# Nothing besides those: no libraries, headers or test programs, nothing outside /usr.
files=$(grep -cv '/$' <<<"$contents" || true)
[ "$files" -eq ${#expected_files[@]} ] ||
  { echo "expected ${#expected_files[@]} files, the package has $files:" >&2; echo "$contents" >&2; failed=1; }
# Owned by root, folders rwxr-xr-x.
if grep -v '^d' <<<"$listing" | grep -v ' root/root ' >&2 || grep '^d' <<<"$listing" | grep -v '^drwxr-xr-x root/root ' >&2; then
  echo "owner or folder permissions wrong (above)" >&2
  failed=1
fi

# The changelog's latest entry is this package's version.
version=$(sed -n 's/^ Version: //p' <<<"$info")
unpacked=$out/unpacked
dpkg-deb --extract "$deb" "$unpacked"
latest=$(gzip -dc "$unpacked/usr/share/doc/kav230lt/changelog.Debian.gz" | head -1)
expect "changelog entry of version $version" "^kav230lt \\($version\\) " "$latest"
# The licence is GPL-3.0-or-later wherever it is stated.
expect "copyright licence" '^License: GPL-3\+$' "$(cat "$unpacked/usr/share/doc/kav230lt/copyright")"
expect "metainfo licence" '<project_license>GPL-3.0-or-later</project_license>' \
  "$(cat "$unpacked/usr/share/metainfo/org.kav230lt.kav230lt.metainfo.xml")"
rm -rf "$unpacked"
exit $failed
