#!/usr/bin/env bash
# Checks a built Debian package: the files it carries, its dependencies, and lintian's verdict
# (errors fail; warnings are listed).
#   tools/check-package.sh build/kestrum_<version>_<arch>.deb
set -euo pipefail
deb=$1

contents=$(dpkg-deb --contents "$deb")
for file in usr/bin/kestrum usr/share/applications/org.kestrum.Kestrum.desktop \
    usr/share/metainfo/org.kestrum.Kestrum.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/org.kestrum.Kestrum.svg usr/share/man/man1/kestrum.1.gz \
    usr/share/doc/kestrum/copyright usr/share/doc/kestrum/changelog.gz; do
  grep -q " \./$file\$" <<<"$contents" || { echo "$deb lacks $file" >&2; exit 1; }
done

depends=$(dpkg-deb --field "$deb" Depends)
# Found by the shared-library scan, and named by hand.
for package in libqt6widgets6 libqt6serialport6 libqt6network6 libtelnet2 liblua5.4-0 libqt6svg6 qt6-qpa-plugins \
    fonts-nanum-coding; do
  grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || { echo "$deb does not depend on $package" >&2; exit 1; }
done

lintian --fail-on error "$deb"
echo "$deb: $(dpkg-deb --field "$deb" Package Version | tr '\n' ' ')checked"
