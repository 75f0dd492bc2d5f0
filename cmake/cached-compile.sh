#!/bin/sh
# The compiler cache's launcher: cached-compile.sh CACHE COMPILER ARGS...
#
# A precompiled header is made by the compiler itself, never taken from the
# cache: it holds the absolute paths of its headers, and one made in another
# clone would name that clone's files (a build here would depend on them, and
# fail once that clone is gone).
#
# A file compiled with clang's precompiled header: the cache keys its result on
# the files the compile read, the header's own included (clang names them in its
# list for the build tool), and on its options without the header's two paths,
# which lie in this build folder and which the cache cannot take relative to the
# tree. The cache runs this script as the compiler then, which gives them back.
if [ -n "${CELMORA_PCH_COMPILER-}" ]; then
  exec "$CELMORA_PCH_COMPILER" -Xclang -include-pch -Xclang "$CELMORA_PCH" -Xclang -include -Xclang "$CELMORA_PCH_HEADER" "$@"
fi
cache="$1"
shift
compiler="$1"
for arg in "$@"; do
  case "$arg" in
    c-header | c++-header) exec "$@" ;;
  esac
done
pch="" header=""
count=$#
i=0
while [ "$i" -lt "$count" ]; do
  arg="$1"
  shift
  i=$((i + 1))
  if [ "$arg" = -Xclang ] && [ "${1-}" = -include-pch ] && [ "${2-}" = -Xclang ] && [ "${4-}" = -Xclang ] &&
    [ "${5-}" = -include ] && [ "${6-}" = -Xclang ]; then
    pch="$3" header="$7"
    shift 7
    i=$((i + 7))
    continue
  fi
  set -- "$@" "$arg"
done
[ -n "$pch" ] || exec "$cache" "$@"
shift # the compiler, which the script stands in for
CELMORA_PCH_COMPILER="$compiler" CELMORA_PCH="$pch" CELMORA_PCH_HEADER="$header" \
  CCACHE_COMPILERTYPE=clang CCACHE_COMPILERCHECK="string:$compiler $(stat -L -c '%s %Y' "$compiler")" \
  exec "$cache" "$0" "$@"
