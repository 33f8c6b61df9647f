#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a fresh DESTDIR under /usr and runs the tour from there with the
# source and build trees out of reach.
#   installed_tree.sh SOURCE_DIR BINARY_DIR
set -euo pipefail
source_dir=$1 binary_dir=$2
destdir=$(mktemp -d)
trap 'rm -rf "$destdir"' EXIT
DESTDIR=$destdir cmake --install "$binary_dir" --prefix /usr > /dev/null
"$(dirname "$0")/tour_from_tree.sh" "$destdir" /usr "$source_dir" "$binary_dir"
