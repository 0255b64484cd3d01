#!/usr/bin/env bash
# With no display the game runs on a virtual screen behind VNC: on 127.0.0.1 only, asking for the
# password, which sits in a file only the user can read; Ctrl+C leaves nothing running.
source "$(dirname "$0")/lib.sh"
top=$(cd "$(dirname "$0")/../.." && pwd)
(unset DISPLAY WAYLAND_DISPLAY; exec setsid "$top/scripts/headless.sh" "$APP_DIR/zormi") >"$WORK/out" 2>&1 &
runner=$!
for _ in $(seq 100); do grep -q '^Press Ctrl+C' "$WORK/out" && break; sleep 0.1; done
grep -q '^Press Ctrl+C' "$WORK/out" || { cat "$WORK/out"; fail "no connection instructions"; }
port=$(sed -n 's/.*(127\.0\.0\.1:\([0-9]*\)).*/\1/p' "$WORK/out")
password=$(sed -n 's/^  Password: \([A-Za-z0-9]*\) .*/\1/p' "$WORK/out")
passwd_file=$(sed -n 's/.*(also in \(.*\), readable.*/\1/p' "$WORK/out")
[ -n "$port" ] && [ ${#password} -ge 8 ] || fail "port or password missing: $(cat "$WORK/out")"
expect_eq "$(stat -c %a "$passwd_file")" "600" "the password file's mode"
expect_eq "$(stat -c %a "$(dirname "$passwd_file")")" "700" "the password directory's mode"

# Every listening socket on the port is bound to the loopback address (/proc/net/tcp, hex).
hexport=$(printf '%04X' "$port")
listeners=$(awk -v p=":$hexport" '$4 == "0A" && $2 ~ p"$" {print $2}' /proc/net/tcp /proc/net/tcp6)
[ -n "$listeners" ] || fail "nothing listens on $port"
for l in $listeners; do
  case $l in
    0100007F:* | 00000000000000000000000001000000:*) ;;
    *) fail "port $port is reachable from other machines ($l)" ;;
  esac
done

# The server offers VNC authentication (type 2) and nothing else.
exec 3<>"/dev/tcp/127.0.0.1/$port"
IFS= read -r -n 12 -u 3 version
[[ $version == RFB* ]] || fail "not a VNC server: $version"
printf 'RFB 003.008\n' >&3
expect_eq "$(od -An -tu1 -N2 <&3 | tr -s ' ')" " 1 2" "security types offered"
exec 3>&-

# The game runs there.
children=$(pgrep -s "$runner" | grep -v "^$runner$" | tr '\n' ' ')
[ -n "$children" ] || fail "no processes under the runner"
pgrep -s "$runner" -f "$APP_DIR/zormi" >/dev/null || fail "the game is not running"

kill -INT "$runner"
for _ in $(seq 50); do kill -0 "$runner" 2>/dev/null || break; sleep 0.1; done
kill -0 "$runner" 2>/dev/null && fail "Ctrl+C did not stop the runner"
for pid in $children; do kill -0 "$pid" 2>/dev/null && fail "process $pid ($(cat /proc/$pid/comm)) still runs"; done
[ ! -e "$passwd_file" ] || fail "the password file was left behind"
echo PASS
