#!/usr/bin/env bash
# The state-writers check run on small trees: one state header, a design table
# that names its writers, and one file that writes or reads it. The check fires
# on each form of write from a file the table does not name, and on nothing else.
#
#   CheckStateWritersTest.sh <path of check-state-writers.sh>
set -uo pipefail
check="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
failures=0

header='#pragma once
struct ThingState {
    int count = 0;
    std::array<int, 4> flags{};
};
inline ThingState g_thing;
inline int& g_count = g_thing.count;
inline int& g_oldCount = g_count; // an old name
inline std::array<int, 4>& g_flags = g_thing.flags;
inline constexpr int kThingMax = 9;
inline void ResetThing() {
    g_thing = {};
}'

# case NAME WRITERS CODE EXPECTED-EXIT [EXPECTED-TEXT]: the table names WRITERS
# (backticked) for state/Thing.h; views/Panel.cpp, which includes it, holds CODE.
case_of() {
  local name="$1" writers="$2" code="$3" expected="$4" text="${5-}" out status
  rm -rf "${tree:?}"/*
  mkdir -p "$tree/state" "$tree/views" "$tree/docs" "$tree/meter"
  printf '%s\n' "$header" >"$tree/state/Thing.h"
  printf '#include "state/Thing.h"\nvoid Panel() {\n%s\n}\n' "$code" >"$tree/views/Panel.cpp"
  # A namesake of another program, which does not include the header, writes freely.
  printf 'int g_count;\nvoid Meter() { g_count = 3; }\n' >"$tree/meter/Meter.cpp"
  printf '# Design\n\n## 6. State\n\n| header | what | written by |\n| --- | --- | --- |\n| `state/Thing.h` | things | %s |\n\n## 7. Next\n' \
    "$writers" >"$tree/docs/DESIGN.md"
  out="$(bash "$check" "$tree" 2>&1)"
  status=$?
  if [ "$status" != "$expected" ] || { [ -n "$text" ] && [[ "$out" != *"$text"* ]]; }; then
    echo "FAIL: $name: exit $status (expected $expected)"
    echo "$out"
    failures=$((failures + 1))
  fi
}

unnamed="the table of docs/DESIGN.md does not name it"
# Each form of write, from a file the table does not name.
case_of "an assignment" '`shell/Main`' '    g_count = 2;' 1 "views/Panel.cpp:3: writes a global of state/Thing.h (g_count = 2;), and $unnamed"
case_of "a compound assignment" '' '    g_count += 2;' 1 "$unnamed"
case_of "through the old name" '' '    g_oldCount = 1;' 1 "$unnamed"
case_of "a field of the group" '' '    g_thing.count = 1;' 1 "$unnamed"
case_of "an element" '' '    g_flags[2] = 1;' 1 "$unnamed"
case_of "an increment" '' '    ++g_count;' 1 "$unnamed"
case_of "a decrement after" '' '    g_count--;' 1 "$unnamed"
case_of "the reset" '' '    ResetThing();' 1 "$unnamed"
case_of "its address taken" '' '    Scan(&g_count);' 1 "$unnamed"
case_of "a reference bound" '' '    int& c = g_count;' 1 "$unnamed"
case_of "a data exchange" '' '    DDX_Text(pDX, 7, g_count);' 1 "$unnamed"
case_of "a scoped value" '' '    const ScopedValue kept(g_count, 3);' 1 "$unnamed"
case_of "a scoped value made in place" '' '    kept.emplace(g_count);' 1 "$unnamed"
case_of "an atomic store" '' '    g_count.store(1);' 1 "$unnamed"
# Reads are no writes.
case_of "a comparison" '' '    if (g_count == 2 || g_count != 3 || g_count <= 1 || g_count >= 4) Read(g_flags[1]);' 0
case_of "a const reference" '' '    const int& c = g_count;' 0
case_of "in a comment" '' '    // g_count = 2 is what the reset undoes' 0
case_of "in a text" '' '    Say("g_count = 2");' 0
case_of "a constant" '' '    int m = kThingMax;' 0
# A named writer may write; a named file must write.
case_of "a named writer" '`views/Panel`' '    g_count = 2;' 0
case_of "a named writer with its extension" '`views/Panel.cpp`' '    g_count = 2;' 0
case_of "a named file that writes nothing" '`views/Panel`, `shell/Main`' '    g_count = 2;' 1 \
  "docs/DESIGN.md names shell/Main as a writer of state/Thing.h, but it writes none of their globals"
# A header without a row.
case_of "named, before its row goes" '`views/Panel`' '    g_count = 2;' 0
sed -i 's/`state\/Thing.h`/`state\/Other.h`/' "$tree/docs/DESIGN.md"
out="$(bash "$check" "$tree" 2>&1)"
if [ $? != 1 ] || [[ "$out" != *"state/Thing.h: its globals have no row in docs/DESIGN.md, section 6"* ]]; then
  echo "FAIL: a header without a row passed"
  echo "$out"
  failures=$((failures + 1))
fi

if ((failures)); then
  echo "$failures case(s) failed"
  exit 1
fi
echo "every case fired as it should"
