#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The manual pages and the bash completion name exactly the options that the programs'
# --help lists: for each PROGRAM, the options of its --help (up to its examples) are those
# of the OPTIONS section of packaging/man/NAME.1; velkaro-panel's are also the words its
# completion offers.
#   documented_options.sh SOURCE_DIR PROGRAM...
set -euo pipefail
source_dir=$1
shift

# The options (-h, --drive-c) named in standard input, one a line, sorted.
options() { grep -oE '(^|[^A-Za-z0-9-])--?[a-z][a-z-]*' | grep -oE -- '--?[a-z][a-z-]*' | sort -u; }

failed=0
differ() {
    echo "$1 and $2 name different options:" >&2
    diff <(echo "$3") <(echo "$4") >&2 || true
    failed=1
}
for program in "$@"; do
    name=$(basename "$program")
    help=$("$program" --help | sed '/^Example/,$d' | options)
    manual=$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$source_dir/packaging/man/$name.1" |
        sed 's/\\-/-/g' | options)
    [ "$help" = "$manual" ] || differ "$name --help" "$name(1)" "$help" "$manual"
    if [ "$name" = velkaro-panel ]; then
        completion=$(sed -n "/compgen -W '--/,/'/p" "$source_dir/packaging/velkaro-panel.bash-completion" |
            options)
        [ "$help" = "$completion" ] || differ "$name --help" "its completion" "$help" "$completion"
    fi
done
exit "$failed"
