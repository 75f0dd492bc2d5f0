#!/usr/bin/env bash
# The compiler cache's launcher with a stand-in cache and compiler, each of which
# writes the words it was run with: a precompiled header is made without the
# cache; a file that takes clang's precompiled header reaches the cache without
# the header's paths, and the compiler with them.
#
#   CachedCompileTest.sh <path of cached-compile.sh>
set -uo pipefail
launcher="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
failures=0

cat >"$dir/cache" <<'STUB'
#!/bin/sh
echo "$*" >"$(dirname "$0")/cache.words"
exec "$@"
STUB
cat >"$dir/compiler" <<'STUB'
#!/bin/sh
echo "$*" >"$(dirname "$0")/compiler.words"
STUB
chmod +x "$dir/cache" "$dir/compiler"

# case NAME "ARGS" "WORDS THE CACHE GOT" ("-": not run) "WORDS THE COMPILER GOT"
case_of() {
  local name="$1" args="$2" cache="$3" compiler="$4" got
  rm -f "$dir"/*.words
  # shellcheck disable=SC2086 # the arguments are words
  sh "$launcher" "$dir/cache" "$dir/compiler" $args
  got="$(cat "$dir/cache.words" 2>/dev/null || echo -)"
  if [ "$got" != "$cache" ]; then
    echo "FAIL: $name: the cache got [$got], expected [$cache]"
    failures=$((failures + 1))
  fi
  got="$(cat "$dir/compiler.words" 2>/dev/null || echo -)"
  if [ "$got" != "$compiler" ]; then
    echo "FAIL: $name: the compiler got [$got], expected [$compiler]"
    failures=$((failures + 1))
  fi
}

pch="-Xclang -include-pch -Xclang /b/t.dir/cmake_pch.hxx.pch -Xclang -include -Xclang /b/t.dir/cmake_pch.hxx"
case_of "a plain file" "-O1 -o a.o -c /s/a.cpp" "$dir/compiler -O1 -o a.o -c /s/a.cpp" "-O1 -o a.o -c /s/a.cpp"
case_of "clang's header made" "-O1 -Xclang -emit-pch -Xclang -include -Xclang /b/h.hxx -x c++-header -o h.pch -c /b/h.cxx" \
  - "-O1 -Xclang -emit-pch -Xclang -include -Xclang /b/h.hxx -x c++-header -o h.pch -c /b/h.cxx"
case_of "GCC's header made" "-O2 -x c++-header -include /b/h.hxx -o h.hxx.gch -c /b/h.cxx" \
  - "-O2 -x c++-header -include /b/h.hxx -o h.hxx.gch -c /b/h.cxx"
case_of "a file on clang's header" "-O1 -Winvalid-pch $pch -o a.o -c /s/a.cpp" \
  "$launcher -O1 -Winvalid-pch -o a.o -c /s/a.cpp" "$pch -O1 -Winvalid-pch -o a.o -c /s/a.cpp"
case_of "a file on GCC's header" "-O2 -Winvalid-pch -include /b/h.hxx -o a.o -c /s/a.cpp" \
  "$dir/compiler -O2 -Winvalid-pch -include /b/h.hxx -o a.o -c /s/a.cpp" \
  "-O2 -Winvalid-pch -include /b/h.hxx -o a.o -c /s/a.cpp"

exit $((failures > 0))
