#!/usr/bin/env bash
# Programs that end their sessions as the process exits, each run several times against zqtestd
# demanding encryption; a run must end with the program's own status, never by a signal.
#   handler   exit_in_handler: an atexit handler registered before the library's first call
#             calls on the open session, opens, uses and ends a second one, and ends the first
#             with ZQTermination, after main returns a status or calls exit with one; the server
#             must have had the handler's last calls, sealed.
#   threads   exit_while_calling: exit(0) while four threads are in calls, each on its own session.
# Usage: exit_test.sh MODE PROGRAM ZQTESTD RUNS
set -euo pipefail
mode=$1 program=$2 zqtestd=$3 runs=$4
# shellcheck source=../lib/zqtestd.sh
source "$(dirname "$0")/../lib/zqtestd.sh"
unset ZQCONFIGDIR

start_zqtestd "$zqtestd" --encrypt-policy 1 --log "$work/calls"

failed=0
fail() { echo "exit_test $mode: $*" >&2; failed=1; }
# run WANT ARGS...: runs the program once and checks its exit status (a signal shows as 128+N)
run() {
  local want=$1 rc=0
  shift
  "$program" 127.0.0.1 password "$@" >"$work/out" 2>"$work/err" </dev/null || rc=$?
  if [ "$rc" -ne "$want" ]; then
    local why="exit $rc"
    [ "$rc" -gt 128 ] && why="signal $((rc - 128))"
    fail "$mode $* ended with $why, not exit $want; out: $(cat "$work/out"); err: $(cat "$work/err")"
    return 1
  fi
}
# sealed PROC: how many calls of procedure PROC arrived sealed so far
sealed() { grep -c "proc=$1 enc=1 .* ok" "$work/calls" || true; }

case $mode in
handler)
  for how in "0 return" "0 exit" "3 exit" "4 return"; do
    for _ in $(seq "$runs"); do
      before=$(sealed 47)
      # shellcheck disable=SC2086
      run "${how%% *}" $how || continue
      grep -qx "sessions closed" "$work/out" || fail "$how: the handler did not end its sessions"
      [ "$(sealed 47)" -ge $((before + 2)) ] || fail "$how: the sessions' sealed ends did not arrive"
    done
  done
  ;;
threads)
  for _ in $(seq "$runs"); do run 0 || true; done
  ;;
*)
  fail "no mode $mode"
  ;;
esac
[ "$(sealed 36)" -gt 0 ] || fail "no sealed call arrived"
[ "$failed" -eq 0 ] || exit 1
echo "exit_test $mode: passed"
