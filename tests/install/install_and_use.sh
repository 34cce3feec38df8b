#!/usr/bin/env bash
# Installs the built library into a scratch prefix, moves the prefix (the files must not remember
# where they were installed), builds tests/install/consumer once with pkg-config (which sees
# nothing but the prefix) and once with find_package(zqapi), and runs both against the installed
# zqtestd with NLSPATH naming only the installed catalogue. The refused password's message text
# must come from that catalogue. Every example program (examples/*.c, run as PROGRAM SERVER
# PASSWORD) is built against the installed package and run against the installed zqtestd, and
# the version macros must agree with the package's version.
# Usage: install_and_use.sh BUILD_DIR C_COMPILER [CONSUMER_CFLAGS]
set -euo pipefail
build=$1 cc=$2 cflags=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
examples=$here/../../examples
# shellcheck source=../lib/zqtestd.sh
source "$here/../lib/zqtestd.sh"
fail() { echo "install_and_use: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/staged" >/dev/null
mv "$work/staged" "$work/prefix"
prefix=$work/prefix
unset NLSPATH PKG_CONFIG_PATH CMAKE_PREFIX_PATH
export LANG=C
unset LC_ALL

# pkg-config: the prefix follows the file; it sees no other package (no .pc file of the
# library's own dependencies is needed) and gives no flags of them.
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
cflags_pc=$(pkg-config --cflags zqapi)
libs_pc=$(pkg-config --libs zqapi)
case "$cflags_pc $libs_pc" in *tirpc*|*icu*|*staged*) fail "consumer flags: $cflags_pc $libs_pc";; esac
catalogdir=$(pkg-config --variable=catalogdir zqapi)
[ -f "$catalogdir/zqsystem.cat" ] || fail "no catalogue in catalogdir $catalogdir"
libdir=$(pkg-config --variable=libdir zqapi)
# shellcheck disable=SC2086
build_c() {  # build_c SOURCE OUTPUT: a strict C99 program with the flags pkg-config gives
  "$cc" -std=c99 -pedantic -Wall -Wextra -Werror $cflags "$1" $cflags_pc $libs_pc \
    -Wl,-rpath,"$libdir" -o "$2"
}
build_c "$here/consumer/zqconsumer.c" "$work/use_pkgconfig"

# The version macros of <zq/version.h> are the package's version.
cat >"$work/version.c" <<'C'
#include <stdio.h>
#include <zq/zq.h>
#if ZQAPI_VERSION_NUM != ZQAPI_VERSION_MAJOR * 1000000 + ZQAPI_VERSION_MINOR * 1000 + ZQAPI_VERSION_PATCH
#error "ZQAPI_VERSION_NUM does not match its parts"
#endif
int main(void) {
    printf("%d.%d.%d\n", ZQAPI_VERSION_MAJOR, ZQAPI_VERSION_MINOR, ZQAPI_VERSION_PATCH);
    return 0;
}
C
build_c "$work/version.c" "$work/version"
version=$(pkg-config --modversion zqapi)
[ "$("$work/version")" = "$version" ] || fail "version macros $("$work/version"), package $version"

# find_package: a project that finds nothing else.
cmake -S "$here/consumer" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_COMPILER="$cc" \
  -DCMAKE_C_FLAGS="$cflags" -DCMAKE_BUILD_TYPE=Debug >"$work/cmake.log" 2>&1 \
  || { cat "$work/cmake.log"; fail "find_package(zqapi) failed"; }
cmake --build "$work/cmake" >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "build failed"; }
[ "$(cat "$work/cmake/catalogdir.txt")" -ef "$catalogdir" ] || fail "zqapi_CATALOG_DIR differs"

# The installed server, with the client's default password key (see tests/server/README.md).
zqtestd=$prefix/bin/zqtestd
[ -x "$zqtestd" ] || fail "no bin/zqtestd"
[ -f "$prefix/share/doc/zqapi/zqtestd.md" ] || fail "no zqtestd manual"
"$zqtestd" --help | grep -q "ZQTCPPORT" || fail "zqtestd --help"
start_zqtestd "$zqtestd" --password-key 5a5117c38e429d06b32f74e10c68d59a21f74b863ea05ce9 \
  --password right-password

refused="message 623 type 2: The server did not accept the user name and password"
expect() {  # expect PROGRAM PASSWORD EXIT TEXT [ENV...]: the program's output holds TEXT
  local program=$1 password=$2 want=$3 text=$4 out rc=0
  shift 4
  out=$(env "$@" "$work/$program" 127.0.0.1 "$password" 2>&1) || rc=$?
  [ "$rc" -eq "$want" ] || fail "$program ($*): exit $rc, not $want: $out"
  grep -qF "$text" <<<"$out" || fail "$program ($*): no \"$text\" in: $out"
}
for program in use_pkgconfig cmake/zqconsumer; do
  expect "$program" right-password 0 "version " NLSPATH="$catalogdir/%N"
  expect "$program" wrong-password 1 "$refused" NLSPATH="$catalogdir/%N"
  # The server's error carries a text of its own, as a server's does.
  expect "$program" wrong-password 1 "  text: Authentication failed" NLSPATH="$catalogdir/%N"
  # The host's rule with %L finds the copies installed for the usual LANG values.
  for lang in C C.UTF-8 C.utf8 POSIX en_US.UTF-8; do
    expect "$program" wrong-password 1 "$refused" NLSPATH="$prefix/lib/locale/%L/LC_MESSAGES/%N" \
      LANG="$lang"
  done
done
# Every example program, built against the installed package, runs against the installed server.
shopt -s nullglob
sources=("$examples"/*.c)
[ ${#sources[@]} -gt 0 ] || fail "no example programs in $examples"
for src in "${sources[@]}"; do
  name=$(basename "$src" .c)
  build_c "$src" "$work/example_$name"
  out=$(cd "$work" && NLSPATH="$catalogdir/%N" ZQCONFIGDIR="$examples/conf" \
    "$work/example_$name" 127.0.0.1 right-password 2>&1) || fail "example $name: $out"
done
unset PKG_CONFIG_LIBDIR

# Without NLSPATH the library looks only under /usr: nothing of the scratch prefix is found.
if [ ! -e /usr/lib/locale/C/LC_MESSAGES/zqsystem.cat ]; then
  expect use_pkgconfig wrong-password 1 "Cannot open catalog; Message number = 623"
fi
# The XML companion is installed beside the library, which finds it without a library path, and
# what it writes is valid under the schema installed with it.
[ -f "$prefix/lib/libzqxmlutil_solsp64.so" ] || fail "no XML companion beside libzqapi.so"
[ -f "$prefix/include/zqxmlutil.h" ] || fail "no zqxmlutil.h"
xsd=$prefix/share/zqapi/zqxml.xsd
[ -f "$xsd" ] || fail "no zqxml.xsd"
# shellcheck disable=SC2086
"$cc" -std=c99 -pedantic -Wall -Wextra -Werror $cflags "$here/xml_consumer.c" \
  -I"$prefix/include" -L"$prefix/lib" -lzqapi -Wl,-rpath,"$prefix/lib" -o "$work/use_xml"
env -u LD_LIBRARY_PATH "$work/use_xml" >"$work/image.xml" || fail "XML consumer: $(cat "$work/image.xml")"
xmllint --noout --schema "$xsd" "$work/image.xml" 2>"$work/xmllint.log" || fail "$(cat "$work/xmllint.log")"
echo "install_and_use: the consumers and ${#sources[@]} example(s) built and ran against the installed library"
