#!/usr/bin/env bash
# The layer check run on small trees of one file each: the rules fire on the
# include they forbid and on nothing else.
#
#   CheckLayersTest.sh <path of check-layers.sh>
set -uo pipefail
check="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
failures=0

# plant FILE INCLUDE: FILE of the tree includes INCLUDE ("<header>" in brackets,
# else quoted)
plant() {
  mkdir -p "$tree/$(dirname "$1")"
  case "$2" in
    \<*) printf '#include %s\n' "$2" >>"$tree/$1" ;;
    *) printf '#include "%s"\n' "$2" >>"$tree/$1" ;;
  esac
}

# case FILE INCLUDE EXPECTED-EXIT [EXPECTED-TEXT], beside what `planted` holds
# ("FILE INCLUDE" pairs, planted first)
planted=()
case_of() {
  local file="$1" include="$2" expected="$3" text="${4-}" out code pair
  rm -rf "${tree:?}"/*
  for pair in "${planted[@]+"${planted[@]}"}"; do
    plant ${pair}
  done
  plant "$file" "$include"
  out="$(bash "$check" "$tree" 2>&1)"
  code=$?
  if [ "$code" != "$expected" ] || { [ -n "$text" ] && [[ "$out" != *"$text"* ]]; }; then
    echo "FAIL: $file including $include: exit $code (expected $expected)"
    echo "$out"
    failures=$((failures + 1))
  fi
}

family="no instruction family includes the editor"
case_of plc/ArithmeticInstructions.cpp plc/Logic.h 1 "plc/ArithmeticInstructions.cpp:1: includes plc/Logic.h; $family"
case_of plc/TimerInstruction.cpp plc/Logic.h 1 "plc/TimerInstruction.cpp:1: includes plc/Logic.h; $family"
case_of plc/PlantInstructions.h plc/Logic.h 1 "plc/PlantInstructions.h:1: includes plc/Logic.h; $family"
case_of plc/SpecialInstructions.cpp Logic.h 1 "plc/SpecialInstructions.cpp:1: includes Logic.h; $family"
# The editor's own files and the other PLC files may include it.
case_of plc/LogicSearch.cpp plc/Logic.h 0
case_of plc/InstructionDialogs.cpp plc/Logic.h 0
case_of plc/ArithmeticInstructions.cpp plc/BlockView.h 0
case_of plc/InstructionBehaviour.cpp plc/Logic.h 1 "plc/InstructionBehaviour.cpp:1: includes plc/Logic.h; $family"
# Through other headers, beside the file or from the root, the path named.
planted=("plc/LogicPaint.h plc/Logic.h" "plc/Helper.h LogicPaint.h")
case_of plc/TimerInstruction.cpp plc/Helper.h 1 \
  "plc/TimerInstruction.cpp: includes plc/Logic.h through plc/Helper.h -> plc/LogicPaint.h; $family"
case_of plc/InstructionFamilies.h Helper.h 1 "plc/InstructionFamilies.h: includes plc/Logic.h through plc/Helper.h"
case_of plc/LogicSearch.cpp plc/Helper.h 0
planted=("plc/Helper.h plc/Other.h" "plc/Other.h plc/Helper.h")
case_of plc/TimerInstruction.cpp plc/Helper.h 0 # a circle of headers ends
planted=()
# The floors still hold beside the new rule.
case_of plc/ArithmeticInstructions.cpp shell/CelmoraDlg.h 1 "includes shell/CelmoraDlg.h, a floor above plc/"

# A header of the tree in brackets is the same include; a system header is none.
case_of views/Limites.cpp "<shell/CelmoraDlg.h>" 1 "views/Limites.cpp:1: includes shell/CelmoraDlg.h, a floor above views/"
case_of plc/ArithmeticInstructions.cpp "<plc/Logic.h>" 1 \
  "plc/ArithmeticInstructions.cpp:1: includes plc/Logic.h; $family"
case_of meter/Pw31.cpp "<device/Identify.h>" 1 "includes device/Identify.h; meter/ includes only"
case_of views/Limites.cpp "<remote/Gtw7.h>" 1 "beside views/ on the same floor"
case_of wizards/Wizard.cpp "<compiler/Linker.h>" 1 "compiler/ is included only through"
case_of views/Limites.cpp "<device/DeviceDialog.h>" 0
case_of views/Limites.cpp "<sys/stat.h>" 0
case_of views/Limites.cpp "<vector>" 0
planted=("plc/Helper.h <plc/Logic.h>")
case_of plc/TimerInstruction.cpp "<plc/Helper.h>" 1 \
  "plc/TimerInstruction.cpp: includes plc/Logic.h through plc/Helper.h; $family"
planted=()

# A family in a folder under plc/ is a family all the same.
case_of plc/blocks/TimerInstruction.cpp plc/Logic.h 1 "plc/blocks/TimerInstruction.cpp:1: includes plc/Logic.h; $family"
case_of plc/blocks/InstructionFamilies.h "<plc/Logic.h>" 1 "plc/blocks/InstructionFamilies.h:1: includes plc/Logic.h; $family"
planted=("plc/blocks/Helper.h plc/Logic.h")
case_of plc/blocks/ArithmeticInstructions.cpp Helper.h 1 \
  "plc/blocks/ArithmeticInstructions.cpp: includes plc/Logic.h through plc/blocks/Helper.h; $family"
planted=()
case_of plc/blocks/LogicSearch.cpp plc/Logic.h 0
case_of plc/blocks/TimerInstruction.cpp Logic.h 0 # its neighbour plc/blocks/Logic.h, not the editor

# A header of the tree in any other spelling than its one path is refused,
# whatever it names, and the line says which header that is.
odd="name a header of the tree without"
case_of views/Limites.cpp "<views/../shell/CelmoraDlg.h>" 1 \
  "views/Limites.cpp:1: includes views/../shell/CelmoraDlg.h; $odd"
case_of views/Limites.cpp views/../shell/CelmoraDlg.h 1 "views/Limites.cpp:1: includes views/../shell/CelmoraDlg.h; $odd"
case_of plc/ArithmeticInstructions.cpp plc//Logic.h 1 "plc/ArithmeticInstructions.cpp:1: includes plc//Logic.h; $odd"
case_of plc/LogicSearch.cpp plc//Logic.h 1 "(plc/Logic.h)"
case_of views/Limites.cpp "<./device/DeviceDialog.h>" 1 "includes ./device/DeviceDialog.h; $odd"
case_of views/Limites.cpp ./Helper.h 1 "includes ./Helper.h; $odd"
planted=("plc/Logic.h plc/BlockView.h")
case_of plc/blocks/TimerInstruction.cpp ../Logic.h 1 \
  "plc/blocks/TimerInstruction.cpp:1: includes ../Logic.h; $odd \"..\", \".\" or \"//\" (plc/Logic.h)"
planted=()
case_of views/Limites.cpp "<sys//stat.h>" 0 # a system header is none of the tree's

if ((failures)); then
  echo "$failures case(s) failed"
  exit 1
fi
echo "every case passed"
