#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the tour script from an installed tree, with the source and build trees out of
# reach, and checks that it prints the tour's expected output and nothing on standard
# error (no fontconfig warning, no missing library).
#   tour_from_tree.sh ROOT PREFIX HIDDEN_DIR...
# ROOT holds the tree installed under PREFIX (ROOT/usr for /usr); each HIDDEN_DIR is
# covered by an empty file system for the run, in a mount namespace of its own.
set -euo pipefail
root=$1 prefix=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
installed=$root$prefix
examples=$installed/share/velkaro/examples
cp -r "$examples/demo-project" "$work/project"

hide=""
# A directory inside one hidden before it is gone already.
for dir in "$@"; do hide+="{ [ ! -d '$dir' ] || mount -t tmpfs none '$dir'; } && "; done
cd "$work"
status=0
unshare --mount --propagation private sh -c "$hide exec '$installed/bin/velkaro-panel' \
    --project '$work/project' --state '$work/state' --script '$examples/scripts/tour.txt'" \
    > "$work/out" 2> "$work/err" || status=$?
if [ "$status" -ne 0 ] || ! cmp -s "$work/out" "$examples/scripts/tour.expected" ||
    [ -s "$work/err" ]; then
    echo "the installed velkaro-panel ran the tour with status $status" >&2
    diff "$examples/scripts/tour.expected" "$work/out" >&2 || true
    cat "$work/err" >&2
    exit 1
fi
# The installed demo itself is never run, so that no run writes into the package's files.
cp -r "$examples/demo-project" "$work/as-installed"
status=0
"$installed/bin/velkaro-panel" --project "$examples/demo-project" --script - < /dev/null \
    > "$work/out" 2> "$work/err" || status=$?
if [ "$status" -ne 1 ] || ! grep -q "is part of the installation" "$work/err" ||
    ! diff -r "$examples/demo-project" "$work/as-installed" > /dev/null; then
    echo "the installed demo project was not refused (status $status)" >&2
    cat "$work/err" >&2
    exit 1
fi
echo "the tour ran from $installed"

# The plug-ins load from the installation: a project that binds a machine and shares its
# definitions on a line, neither of them there, has its machine and its line.
printf '[Machine]\nAddress=127.0.0.1\nPort=1\nTimeout=200\n[Fleet]\nBroker=127.0.0.1:1\nMachineType=TX400\n' \
    >> "$work/project/velkaro-project.ini"
printf 'wait-machine unreachable 5000\nprint machine\nfleet\n' > "$work/parts.txt"
status=0
unshare --mount --propagation private sh -c "$hide exec '$installed/bin/velkaro-panel' \
    --project '$work/project' --state '$work/state' --script '$work/parts.txt'" \
    > "$work/out" 2> "$work/err" || status=$?
if [ "$status" -ne 0 ] || ! grep -q '^machine = .* | unreachable' "$work/out" ||
    ! grep -q '^fleet = ' "$work/out"; then
    echo "the installed velkaro-panel did not load its plug-ins (status $status)" >&2
    cat "$work/out" "$work/err" >&2
    exit 1
fi
echo "the plug-ins loaded from $installed"
