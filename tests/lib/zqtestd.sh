# Sourced by the test scripts that run programs against zqtestd: a scratch folder ($work) that
# goes with the server on every way out of the script, start_zqtestd ZQTESTD OPTIONS... (the
# server on an ephemeral port, ZQTCPPORT exported; the script ends when no port comes) and
# stop_zqtestd.
work=$(mktemp -d)
server=
zqtestd_cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap zqtestd_cleanup EXIT

start_zqtestd() {
  local program=$1
  shift
  rm -f "$work/port"
  "$program" --port-file "$work/port" "$@" >/dev/null &
  server=$!
  for _ in $(seq 200); do [ -s "$work/port" ] && break; sleep 0.05; done
  [ -s "$work/port" ] || { echo "$(basename "$0"): zqtestd gave no port" >&2; exit 1; }
  ZQTCPPORT=$(cat "$work/port")
  export ZQTCPPORT
}

stop_zqtestd() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  server=
  rm -f "$work/port"
}
