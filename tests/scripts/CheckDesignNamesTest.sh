#!/usr/bin/env bash
# The design-names check run on a small tree with a design of one line: a path,
# file or code name that is not in the tree fails it, named; what is no name
# passes whatever it says.
#
#   CheckDesignNamesTest.sh <path of check-design-names.sh>
set -uo pipefail
check="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
failures=0

# case TEXT EXPECTED-EXIT [EXPECTED-TEXT]: docs/DESIGN.md holds TEXT.
case_of() {
  local text="$1" expected="$2" want="${3-}" out status
  rm -rf "${tree:?}"/*
  mkdir -p "$tree/docs" "$tree/link" "$tree/device" "$tree/scripts" "$tree/build-check/shell"
  printf 'class CDeviceDialog {\n    void RunSectionSave();\n};\nstruct Desktop { int WorkArea; };\n' >"$tree/device/DeviceDialog.h"
  printf 'inline int g_busAddress = 255;\n' >"$tree/link/Frame.cpp"
  printf '#!/usr/bin/env bash\n' >"$tree/scripts/check-layers.sh"
  printf 'add_library(celmora_link link/Frame.cpp)\n' >"$tree/CMakeLists.txt"
  # A build's own files are none of the sources.
  printf 'class CGhost {};\n' >"$tree/build-check/shell/Ghost.h"
  printf '# Design\n\n%s\n' "$text" >"$tree/docs/DESIGN.md"
  out="$(bash "$check" "$tree" 2>&1)"
  status=$?
  if [ "$status" != "$expected" ] || { [ -n "$want" ] && [[ "$out" != *"$want"* ]]; }; then
    echo "FAIL: $text: exit $status (expected $expected)"
    echo "$out"
    failures=$((failures + 1))
  fi
}

# Names in the tree.
case_of 'The base is `CDeviceDialog` (`device/DeviceDialog.h`), run by `CDeviceDialog::RunSectionSave`.' 0
case_of 'Frames: `link/Frame` (a module), `link/`, `scripts/check-layers.sh`, `g_busAddress`, `celmora_link`.' 0
case_of 'The screen: `Desktop::WorkArea`.' 0
# What is no name, or names what a build or a run makes.
case_of 'Run `celmora --fault KIND[,WHICH]`, send `">"`, set `$HELVANE_HOME`, see `tests/<folder>/`, `CqJ...`, `ADB.INI`, `{}`.' 0
case_of 'Loaded as `shell/wx-front-end.so`; screenshots in `build-check/artifacts`.' 0
# Names not in the tree: each one named with its line.
case_of 'The base is `CDeviceDialogs`.' 1 'docs/DESIGN.md:3: `CDeviceDialogs`: no source names CDeviceDialogs'
case_of 'See `device/DeviceDialogs.h`.' 1 'docs/DESIGN.md:3: `device/DeviceDialogs.h`: no such file or folder'
case_of 'The module `link/Frames`.' 1 '`link/Frames`: no such file or folder'
case_of 'The folder `links/`.' 1 '`links/`: no such file or folder'
case_of 'A script `check-floors.sh`.' 1 '`check-floors.sh`: no such file or folder'
case_of 'Its runner `CDeviceDialog::RunSectionRestore`.' 1 'no source names RunSectionRestore'
case_of 'Only in a build: `CGhost`.' 1 'no source names CGhost'
case_of 'A name only the design gives: `Design`.' 1 'no source names Design'
case_of 'Two: `g_busAddress`, `g_busAdress` and `device/Gone.cpp`.' 1 'check-design-names: 2 name(s) of docs/DESIGN.md are not in the tree'

if ((failures)); then
  echo "$failures case(s) failed"
  exit 1
fi
echo "every case fired as it should"
