#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Boots the Debian package under a real systemd, as a machine maker meets it: a copy of a
# minimal Debian 12 root (debian_root.sh, cached in CACHE_DIR) booted by systemd-nspawn,
# the package installed with apt and its Recommends, the kiosk's screen replaced by
# wlroots' headless backend (headless.conf). Then the unit runs the page as velkaro,
# stops in order within its timeout, starts the page again after a crash, keeps
# /var/lib/velkaro byte for byte across an upgrade and a removal, and a purge takes it
# away with the user and the unit's state. The container is ended by its pid.
#   boot_test.sh DEB [CACHE_DIR]      (default build/boot)
set -euo pipefail
deb=$(realpath "$1")
cache=$(realpath -m "${2:-build/boot}")
here=$(cd "$(dirname "$0")" && pwd)
unit=velkaro-panel.service

base=$("$here/debian_root.sh" "$cache")
mkdir -p "$cache/archives/partial"
run=$(mktemp -d "$cache/run.XXXXXX")
root=$run/root
nspawn=

# Powers the container off (SIGTERM to systemd-nspawn), or kills it after a minute.
cleanup() {
    if [ -n "$nspawn" ] && kill "$nspawn" 2> /dev/null; then
        for _ in $(seq 600); do kill -0 "$nspawn" 2> /dev/null || break; sleep 0.1; done
        kill -KILL "$nspawn" 2> /dev/null || true
        wait "$nspawn" 2> /dev/null || true
    fi
    rm -rf "$run"
}
trap cleanup EXIT

checks=0
pass() {
    echo "boot: $1"
    checks=$((checks + 1))
}
fail() {
    echo "boot: FAILED: $1" >&2
    if [ -n "${leader:-}" ]; then
        inside journalctl --no-pager -n 20 -u "$unit" >&2 || true
        inside journalctl --no-pager -n 20 -t velkaro-panel >&2 || true
    fi
    exit 1
}
# Runs COMMAND inside the booted root, with a clean environment.
inside() {
    nsenter --target "$leader" --all -- env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}
# Waits up to SECONDS for COMMAND to succeed.
await() {
    local end=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.5
    done
}
property() { inside systemctl show -P "$1" "$unit"; }

# The page's process: the child of the unit's cage named velkaro-panel, as velkaro.
panel_pid() {
    local cage child
    cage=$(property MainPID)
    [ "$cage" != 0 ] || return 1
    for child in $(inside cat "/proc/$cage/task/$cage/children" 2> /dev/null); do
        if [ "$(inside cat "/proc/$child/comm" 2> /dev/null)" = velkaro-panel ] &&
            [ "$(inside stat -c %U "/proc/$child" 2> /dev/null)" = velkaro ]; then
            echo "$child"
            return 0
        fi
    done
    return 1
}
page_running() { [ "$(property ActiveState)" = active ] && panel_pid > /dev/null; }
# Every file and directory of /var/lib/velkaro with its mode, owner, size, time and content.
state_manifest() {
    inside sh -c 'cd /var/lib/velkaro && find . -printf "%p %M %u %g %s %T@\n" | sort &&
        find . -type f -print0 | sort -z | xargs -0 -r sha256sum'
}

# The root, booted.
cp -a --reflink=auto "$base" "$root"
cp "$deb" "$root/root/velkaro.deb"
# The upgrade: the same package under the next version.
dpkg-deb --raw-extract "$deb" "$run/next"
version=$(dpkg-deb --field "$deb" Version)
sed -i "s/^Version: .*/Version: $version+1/" "$run/next/DEBIAN/control"
dpkg-deb --root-owner-group --build "$run/next" "$root/root/velkaro-next.deb" > /dev/null
systemd-nspawn --quiet --register=no --keep-unit --settings=no --link-journal=no \
    --machine=velkaro-boot --directory="$root" \
    --bind="$cache/archives:/var/cache/apt/archives" --console=passive --boot \
    > "$run/console.log" 2>&1 &
nspawn=$!
leader=
for _ in $(seq 100); do
    leader=$(cat "/proc/$nspawn/task/$nspawn/children" 2> /dev/null || true)
    [ -n "$leader" ] && [ "$(cat "/proc/${leader%% *}/comm")" = systemd ] && break
    leader=
    sleep 0.1
done
[ -n "$leader" ] || { cat "$run/console.log" >&2; fail "systemd-nspawn booted no systemd"; }
leader=${leader%% *}
state=
booted() {
    state=$(inside systemctl is-system-running 2> /dev/null || true)
    [ -n "$state" ] && [ "$state" != initializing ] && [ "$state" != starting ]
}
await 120 booted && [ "$state" = running ] || fail "the booted root is $state: $(inside systemctl --failed --no-legend)"
pass "Debian 12 booted under systemd-nspawn: running"

# The package and its Recommends, with apt.
inside apt-get update -qq > "$run/apt.log" 2>&1 || { cat "$run/apt.log" >&2; fail "apt-get update"; }
inside apt-get install -y -qq /root/velkaro.deb >> "$run/apt.log" 2>&1 ||
    { tail -n 30 "$run/apt.log" >&2; fail "apt-get install the package"; }
for package in velkaro cage xwayland qt6-wayland polkitd; do
    [ "$(inside dpkg-query -W -f '${db:Status-Status}' "$package")" = installed ] ||
        fail "$package is not installed"
done
[ "$(property UnitFileState)" = disabled ] && [ "$(property ActiveState)" = inactive ] ||
    fail "the installed unit is $(property UnitFileState) and $(property ActiveState)"
! inside test -e /var/lib/velkaro/project/velkaro-users ||
    fail "the panel's project holds the demo's users, whose secret is published"
pass "installed with cage and xwayland; the unit waits, disabled, for the administrator; the project has no user"

installed=/lib/systemd/system/$unit
inside systemd-analyze verify --man=no "$installed" || fail "systemd-analyze verify $installed"
exposure=$(inside systemd-analyze security --offline=yes "$installed" 2>&1 | tail -n 1)
inside systemd-analyze security --offline=yes --threshold=50 "$installed" > /dev/null 2>&1 ||
    fail "$exposure"
pass "the installed unit verifies; ${exposure#→ }"

inside mkdir -p "/etc/systemd/system/$unit.d"
cp "$here/headless.conf" "$root/etc/systemd/system/$unit.d/headless.conf"
inside systemctl daemon-reload

# The page's first frame, reported in the unit's journal by velkaro's process; the
# settings' extra options come from /etc/default/velkaro-panel. The unit's login session
# holds its processes in a scope of its own, so its lines go by the unit's identifier.
settings=/etc/default/velkaro-panel
cp "$root$settings" "$run/settings"
sed -i 's/^VELKARO_OPTIONS=.*/VELKARO_OPTIONS=--report-first-frame/' "$root$settings"
inside systemctl start "$unit"
uid=$(inside id -u velkaro)
first_frame() {
    inside journalctl --no-pager -o cat SYSLOG_IDENTIFIER=velkaro-panel _UID="$uid" \
        _COMM=velkaro-panel | grep -q '^first frame: '
}
await 30 first_frame || fail "the kiosk reported no first frame in the unit's journal"
pass "the kiosk's first frame, in the unit's journal as velkaro"
inside systemctl stop "$unit"
# A panel that reports its first frame quits: its restarts count against the start limit,
# which a unit that stopped cleanly and was unloaded no longer keeps.
inside systemctl reset-failed "$unit" 2> /dev/null || true
cp "$run/settings" "$root$settings"

# The page runs as velkaro and stays.
inside systemctl start "$unit"
await 30 page_running || fail "no page runs under the unit's cage"
panel=$(panel_pid)
sleep 3
[ "$(panel_pid)" = "$panel" ] && [ "$(property NRestarts)" = 0 ] ||
    fail "the page did not stay: NRestarts $(property NRestarts)"
pass "the unit is active; the page runs as velkaro under its cage"

# polkit gives velkaro the time (which, as systemd has it, implies the time zone and NTP)
# and nothing else (0: authorized; 1: not authorized).
for check in org.freedesktop.timedate1.set-time:0 org.freedesktop.timedate1.set-timezone:0 \
    org.freedesktop.login1.power-off:1 org.freedesktop.login1.reboot:1 \
    org.freedesktop.login1.suspend:1 org.freedesktop.login1.hibernate:1 \
    org.freedesktop.hostname1.set-hostname:1 org.freedesktop.systemd1.manage-units:1; do
    action=${check%:*}
    status=0
    inside pkcheck --action-id "$action" --process "$panel" > /dev/null 2>&1 || status=$?
    [ "$status" = "${check#*:}" ] || fail "pkcheck $action for velkaro gave $status"
done
pass "polkit lets velkaro set the time and refuses it power-off, reboot, suspend and the rest"

# A stop ends the page, then cage, within the unit's timeout.
timeout_us=$(inside systemd-analyze timespan "$(property TimeoutStopUSec)" |
    sed -n 's/^ *μs: //p')
invocation=$(property InvocationID)
start_ns=$(date +%s%N)
inside systemctl stop "$unit"
elapsed_us=$((($(date +%s%N) - start_ns) / 1000))
# A stopped unit that nothing holds is unloaded at once: its result is read from what
# systemd logged of this run. "Deactivated successfully" is Result=success; a process that
# ended otherwise than cleanly, or had to be killed, is logged too.
stop_log=$(inside journalctl --no-pager -o cat _PID=1 INVOCATION_ID="$invocation")
grep -q 'Deactivated successfully' <<< "$stop_log" || fail "the stop did not succeed: $stop_log"
! grep -E 'Main process exited|Killing|Failed with result' <<< "$stop_log" ||
    fail "the stop ended a process by force"
[ "$elapsed_us" -lt "$timeout_us" ] || fail "the stop took $elapsed_us us"
pass "systemctl stop: Result=success, nothing killed, in $((elapsed_us / 1000)) ms"

# A crash of the page: the unit starts it again.
inside systemctl start "$unit"
await 30 page_running || fail "the page did not start again"
crashed=$(panel_pid)
inside kill -SEGV "$crashed"
restarted() { [ "$(property NRestarts)" = 1 ] && page_running && [ "$(panel_pid)" != "$crashed" ]; }
await 30 restarted || fail "the crashed page was not started again"
pass "a crashed page is started again (NRestarts=1)"

# An upgrade keeps what the panel kept; the engineer's edit of the project too.
inside sh -c 'echo "; edited on the panel" >> /var/lib/velkaro/project/velkaro-project.ini'
inside systemctl stop "$unit"
before=$(state_manifest)
inside apt-get install -y -qq /root/velkaro-next.deb >> "$run/apt.log" 2>&1 ||
    { tail -n 30 "$run/apt.log" >&2; fail "apt-get install the next version"; }
[ "$(state_manifest)" = "$before" ] || fail "the upgrade changed /var/lib/velkaro"
[ "$(property ActiveState)" = inactive ] || fail "the upgrade started a stopped, disabled unit"
pass "an upgrade keeps /var/lib/velkaro byte for byte and leaves a stopped unit stopped"

# An upgrade restarts a running kiosk.
inside systemctl enable --now "$unit" 2> /dev/null
await 30 page_running || fail "the enabled unit runs no page"
old=$(panel_pid)
inside apt-get install -y -qq --reinstall /root/velkaro-next.deb >> "$run/apt.log" 2>&1 ||
    fail "apt-get reinstall the next version"
replaced() { page_running && [ "$(panel_pid)" != "$old" ]; }
await 30 replaced || fail "the upgrade did not restart the running page"
pass "an upgrade restarts the running page"

# A removal stops the kiosk and keeps what it kept and its user.
inside systemctl stop "$unit"
before=$(state_manifest)
inside systemctl start "$unit"
await 30 page_running || fail "the page did not start before the removal"
inside apt-get remove -y -qq velkaro >> "$run/apt.log" 2>&1 || fail "apt-get remove"
[ "$(property ActiveState)" = inactive ] || fail "the removal left the unit $(property ActiveState)"
[ "$(state_manifest)" = "$before" ] || fail "the removal changed /var/lib/velkaro"
inside id velkaro > /dev/null || fail "the removal took the user"
pass "a removal stops the unit and keeps /var/lib/velkaro and the user"

# A purge takes away what the panel kept, its user and the unit's state.
inside apt-get purge -y -qq velkaro >> "$run/apt.log" 2>&1 ||
    { tail -n 30 "$run/apt.log" >&2; fail "apt-get purge after remove"; }
leftovers=$(inside sh -c 'ls -d /var/lib/velkaro /etc/default/velkaro-panel /etc/pam.d/velkaro-panel \
    /etc/systemd/system/*.wants/velkaro-panel.service \
    /var/lib/systemd/deb-systemd-helper-enabled/*velkaro* \
    /var/lib/systemd/deb-systemd-helper-enabled/*/velkaro* 2> /dev/null' || true)
[ -z "$leftovers" ] || fail "the purge left $leftovers"
! inside getent passwd velkaro > /dev/null || fail "the purge left the user velkaro"
! inside getent group velkaro > /dev/null || fail "the purge left the group velkaro"
[ -z "$(inside dpkg-query -W -f '${db:Status-Status}' velkaro 2> /dev/null)" ] ||
    [ "$(inside dpkg-query -W -f '${db:Status-Status}' velkaro)" = not-installed ] ||
    fail "dpkg still knows velkaro"
pass "a purge takes /var/lib/velkaro, the user, its group and the unit's state"

echo "boot: $checks passed, 0 failed"
