#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the Debian package as a user's machine meets it: lintian finds no error in it, its
# desktop entry, AppStream metainfo and systemd unit pass their validators, and, unpacked
# into a fresh directory, it runs the tour with the source and build trees out of reach.
#   check_package.sh DEB HIDDEN_DIR...
set -euo pipefail
deb=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

lintian --fail-on error "$deb"
desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net --explain "$root"/usr/share/metainfo/*.metainfo.xml
# The unit runs the kiosk compositor, which the test tools include.
systemd-analyze verify --man=no "$root"/usr/lib/systemd/system/velkaro-panel.service

"$here/../install/tour_from_tree.sh" "$root" /usr "$@"
