#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the Debian package as a user's machine meets it: lintian finds nothing in its
# source and binary packages at --pedantic (beyond the overrides, each with its reason),
# its version is the programs' own, its desktop entry and AppStream metainfo pass their
# validators, it holds no users file (the demo's secret is published, so the package ships
# the demo without its user), and, unpacked into a fresh directory, it runs the tour with
# the source and build trees out of reach. (tests/boot checks the unit where it is
# installed.)
#   check_package.sh DEB HIDDEN_DIR...      (the .changes of scripts/package beside DEB)
set -euo pipefail
deb=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

lintian --pedantic --fail-on error,warning,info,pedantic "${deb%.deb}.changes"
version=$(dpkg-deb -f "$deb" Version)
programs=$("$root/usr/bin/velkaro-panel" --version)
if [ "$programs" != "velkaro-panel $version" ]; then
    echo "the package's version $version is not the programs' own: $programs" >&2
    exit 1
fi
desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net --explain "$root"/usr/share/metainfo/*.metainfo.xml

users=$(dpkg-deb -c "$deb" | grep -E '/velkaro-users$' || true)
if [ -n "$users" ]; then
    echo "the package ships a users file: $users" >&2
    exit 1
fi
"$here/../install/tour_from_tree.sh" "$root" /usr "$@"
