#!/bin/sh
# Installs the build into a fresh prefix, validates what an installed copy brings, and starts the
# installed executable with no display.
#   check-install.sh <build folder> <expected --version line>
set -eu
build=$1
expected=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/kestrum share/applications/org.kestrum.Kestrum.desktop \
    share/metainfo/org.kestrum.Kestrum.metainfo.xml \
    share/icons/hicolor/scalable/apps/org.kestrum.Kestrum.svg share/man/man1/kestrum.1.gz \
    share/doc/kestrum/copyright share/doc/kestrum/changelog.gz; do
  [ -f "$prefix/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done

desktop-file-validate "$prefix/share/applications/org.kestrum.Kestrum.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/org.kestrum.Kestrum.metainfo.xml"
# The manual page formats without a complaint.
warnings=$(gzip -dc "$prefix/share/man/man1/kestrum.1.gz" | LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l - 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "$warnings" >&2; exit 1; }

version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/kestrum" --version)
[ "$version" = "$expected" ] || { echo "--version said: $version" >&2; exit 1; }
echo "installed and started: $version"
