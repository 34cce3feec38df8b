#!/usr/bin/env bash
# The example programs (examples/*.c) and scripts/demo as a user runs them: from a working
# directory of their own, with neither NLSPATH nor ZQCONFIGDIR set.
#   usage      --help prints the usage line on standard output (exit 0), arguments a program
#              cannot take print it on standard error (exit 2); nothing else is printed.
#   failures   against zqtestd failing one call of an example: the program names the call that
#              failed on standard error, prints no line of its success, and exits 1.
#   elsewhere  zqdemo finds its server list and the message catalogue beside itself.
# Usage: examples_test.sh MODE PROGRAM_DIR ZQTESTD SOURCE_DIR EXAMPLE...
set -euo pipefail
mode=$1 bin=$2 zqtestd=$3 source=$4
shift 4
examples=("$@")
# shellcheck source=../lib/zqtestd.sh
source "$(dirname "$0")/../lib/zqtestd.sh"
cd "$work"
unset NLSPATH ZQCONFIGDIR ZQTCPPORT
export LANG=C
unset LC_ALL

failed=0
fail() { echo "examples_test $mode: $*" >&2; failed=1; }
run() {  # run PROGRAM ARGS...: sets rc, out (standard output) and err (standard error)
  rc=0
  "$@" >"$work/out" 2>"$work/err" </dev/null || rc=$?
  out=$(cat "$work/out") err=$(cat "$work/err")
}
# expect WHAT EXIT STREAM TEXT: the last run exited with EXIT and STREAM (out or err) holds TEXT
expect() {
  local what=$1 want=$2 stream=$3 text=$4
  [ "$rc" -eq "$want" ] || fail "$what: exit $rc, not $want; out: $out; err: $err"
  grep -qF -- "$text" <<<"${!stream}" || fail "$what: no \"$text\" in $stream: ${!stream}"
}
lacks() {  # lacks WHAT STREAM TEXT: STREAM of the last run does not hold TEXT
  ! grep -qF -- "$3" <<<"${!2}" || fail "$1: \"$3\" in $2: ${!2}"
}

case $mode in
usage)
  for p in "${examples[@]}" demo; do
    program=$bin/$p
    if [ "$p" = demo ]; then
      program=$source/scripts/demo  # answers before it builds anything
      bad=("a b c" "-q text" "--bogus")
    elif [ "$p" = zqdemo ]; then
      bad=("a b c" "-q text" "-q a b c d" "--bogus")
    else
      bad=("" "server" "a b c" "--bogus password")
    fi
    run "$program" --help
    expect "$p --help" 0 out "usage: "
    [ -z "$err" ] || fail "$p --help wrote to standard error: $err"
    for args in "${bad[@]}"; do
      # shellcheck disable=SC2086
      run "$program" $args
      expect "$p $args" 2 err "usage: "
      [ -z "$out" ] || fail "$p $args wrote to standard output: $out"
    done
  done
  ;;
failures)
  # program | the procedure whose answers carry an error | the call that fails | what its
  # success prints (entries are read with 1 and created with 3, forms listed with 11, character
  # menus created with 18)
  table="zqentry|3|create entry|created entry
zqentry|1|get entry|field 8:
zqquery|3|create entry|created entry
zqthreads|3|create entry|created entry
zqdemo|3|create entry|created entry
zqdemo|1|get entry|field 8:
zqformdef|11|form list|form(s)
zqxmlexport|18|create menu|created menu"
  for p in "${examples[@]}"; do
    grep -q "^$p|" <<<"$table" || fail "$p has no row in the table of failures"
  done
  while IFS='|' read -r p proc call success; do
    start_zqtestd "$zqtestd" --fault "status,proc=$proc,num=9999,text=refused-by-the-test"
    run "$bin/$p" 127.0.0.1 password
    what="$p ($call)"
    expect "$what" 1 err "$call failed (2)"
    expect "$what" 1 err "$call: type 2, message 9999: "
    expect "$what" 1 err "refused-by-the-test"
    lacks "$what" out "$success"
    stop_zqtestd
  done <<<"$table"
  ;;
elsewhere)
  start_zqtestd "$zqtestd"
  run "$bin/zqdemo" 127.0.0.1 password
  expect "zqdemo" 0 out "1 server(s) in the server list"
  expect "zqdemo" 0 out "  localhost"
  [ -z "$err" ] || fail "zqdemo wrote to standard error: $err"
  # A message the library makes itself has the text of the catalogue beside the program.
  text=$(awk '$2 == "ZQ_ERROR_QUAL_NO_FIELD" { $1 = $2 = ""; print substr($0, 3) }' \
    "$source/catalog/messages.txt")
  run "$bin/zqdemo" -q "'No Such Field' = 1" "ZQTESTD:Requests" 127.0.0.1
  expect "zqdemo -q" 1 err "qualification failed (2)"
  expect "zqdemo -q" 1 err "message 1587: $text"
  ;;
*)
  fail "no mode $mode"
  ;;
esac
[ "$failed" -eq 0 ] || exit 1
echo "examples_test $mode: passed"
