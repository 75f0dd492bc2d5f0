#!/usr/bin/env bash
# The floors of the program's folders, checked from their include lines: a file
# may include its own folder and the floors below it, never one above. Feature
# folders stand on one floor and do not include each other, except for the few
# places listed below where one feature opens another's dialog or uses its model.
# meter/ (Kwatrix) has a rule of its own: it includes only the platform, the
# frame module and its own templates, and nothing includes it.
# sim/, bench/ and tests/ stand outside the floors. Exits 1 on any include that
# breaks them, naming each.
set -euo pipefail
cd "$(dirname "$0")/.."

# Floors, from the ground.
declare -A floor=(
  [platform]=1
  [state]=2 [resources]=2
  [link]=3
  [device]=4
  [views]=5 [plc]=5 [instructions]=5 [compiler]=5 [schedules]=5 [remote]=5 [config]=5 [wizards]=5 [meter]=5
  [shell]=6
)

# Includes across the feature floor: including file (or folder/), included header, why.
allowed=(
  "config/MemorySharing.cpp views/Eeprom.h        the memory-sharing dialog refreshes the installed-memory byte"
  "config/MemorySharing.h views/InfoTQ8expanded.h the memory-sharing dialog reads the controller's information"
  "config/XeepromClear.cpp views/Reset.h          the factory defaults offer the restart"
  "config/IPajustes.cpp views/InfoTQ8expanded.h   the gateway IP dialog shows the current address"
  "config/CommSetupGTW7.cpp views/Reset.h         the gateway port settings offer the restart"
  "config/XeepromClearGTW7.cpp views/Reset.h      the gateway's factory defaults offer the restart"
  "config/Com1Com2Setters.cpp views/HwRevision.h  the system parameters' Hw. view opens the hardware revision"
  "config/Com1Com2Setters.cpp views/RZsettings.h  the system parameters open the RZ models' settings"
  "config/Com1Com2Setters.cpp remote/BelimoMPbus.h the system parameters open the MP-Bus configurator"
  "config/Com1Com2Setters.cpp remote/BacnetDiscoverySize.h the system parameters open the BACnet discovery ranges"
  "instructions/         plc/LogicBlock.h         the dialogs edit plc/'s logic blocks"
  "instructions/         plc/OperandKinds.h       one table of operand kinds"
  "instructions/         plc/BlockTransfer.h      the comment chain's block reads and writes"
  "instructions/         plc/GatewayOperands.h    one numbering of the gateway's operands"
  "instructions/DialogRegistration.cpp plc/InstructionDialogs.h the dialogs register themselves with the PLC editor"
  "compiler/             plc/LogicBlock.h         the compiler builds plc/'s logic blocks"
  "compiler/             plc/InstructionBehaviour.h the compiler decodes a line through its type's row"
  "compiler/             plc/ScriptDecoding.h     the rows' script decoders read the compiler's lines"
  "compiler/             plc/LogicFile.h          the compiler writes plc/'s LOGIC files"
  "compiler/             plc/GatewayOperands.h    one numbering of the gateway's operands"
  "*                     schedules/PointLabels.h  every feature names its points"
  "wizards/              compiler/CompilerState.h the compiler dialog is the compiler's state"
  "wizards/              compiler/CompileDriver.h the compiler dialog starts the compile"
  "wizards/              compiler/ConfigSys.h     the compiler dialog opens the configuration registers"
  "wizards/              compiler/Diagnostics.h   the definitions template writes the compiler's error 2"
  "wizards/              compiler/Operands.h      the name checker asks the compiler's operand parser"
  "wizards/              compiler/Preprocessor.h  the name checker asks the compiler's keyword translation"
  "wizards/              compiler/Keywords.h      the application wizard names the compiler's script languages"
  "wizards/qJdeviceScripts.cpp config/Com1Com2.h the qJ device dialogs' advanced setup is the system parameters"
  "wizards/qJsetup.cpp    remote/Remote.h          the qJ hub adds the slaves of an Optomux/N2 master"
  "wizards/qJsetup.cpp    remote/RemotoModbus.h    the qJ hub adds the slaves of a Modbus master"
)

# Kwatrix (meter/) stands apart: it includes only these, and nothing includes it.
meter_may_include=(platform/ link/Frame.h state/BusAddress.h resources/kwatrix/)

meter_allows() {
  local header="$1" allowed
  for allowed in "${meter_may_include[@]}"; do
    if [ "$allowed" = "$header" ] || { [[ "$allowed" == */ ]] && [[ "$header" == "$allowed"* ]]; }; then
      return 0
    fi
  done
  return 1
}

is_allowed() {
  local file="$1" header="$2" entry from to
  for entry in "${allowed[@]}"; do
    read -r from to _ <<<"$entry"
    [ "$to" = "$header" ] || continue
    if [ "$from" = "*" ] || [ "$from" = "$file" ] || { [[ "$from" == */ ]] && [[ "$file" == "$from"* ]]; }; then
      return 0
    fi
  done
  return 1
}

faults=0
declare -A feature_edge=() # "from to" for each include across the feature floor
while IFS=: read -r file line text; do
  header="${text#*\"}"
  header="${header%%\"*}"
  [[ "$header" == */* ]] || continue # a header beside the file
  own="${file%%/*}"
  target="${header%%/*}"
  if [ "$own" = meter ] && [ "$target" != meter ]; then
    if ! meter_allows "$header"; then
      echo "$file:$line: includes $header; meter/ includes only ${meter_may_include[*]} and itself"
      faults=$((faults + 1))
    fi
    continue
  elif [ "$target" = meter ] && [ "$own" != meter ]; then
    echo "$file:$line: includes $header; nothing outside meter/ includes it"
    faults=$((faults + 1))
    continue
  fi
  if [ -z "${floor[$target]+set}" ]; then
    echo "$file:$line: includes $header, which is outside the program's floors"
    faults=$((faults + 1))
  elif [ "$target" = "$own" ]; then
    continue
  elif ((floor[$target] > floor[$own])); then
    echo "$file:$line: includes $header, a floor above $own/"
    faults=$((faults + 1))
  elif ((floor[$target] == floor[$own])); then
    feature_edge["$own $target"]=1
    if ! is_allowed "$file" "$header"; then
      echo "$file:$line: includes $header, beside $own/ on the same floor (not in the allowed list)"
      faults=$((faults + 1))
    fi
  fi
done < <(for folder in "${!floor[@]}"; do
  if [ -d "$folder" ]; then
    grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$folder" || true
  fi
done | sort)

# Two feature folders never include each other, directly or through a third.
reaches() { # from, to, folders already seen
  local from="$1" to="$2" seen="$3" edge next
  for edge in "${!feature_edge[@]}"; do
    [ "${edge% *}" = "$from" ] || continue
    next="${edge#* }"
    [ "$next" = "$to" ] && return 0
    [[ " $seen " == *" $next "* ]] && continue
    reaches "$next" "$to" "$seen $next" && return 0
  done
  return 1
}
for edge in "${!feature_edge[@]}"; do
  if reaches "${edge#* }" "${edge% *}" "${edge#* }"; then
    echo "${edge% *}/ includes ${edge#* }/, which includes ${edge% *}/ again (a circle between folders)"
    faults=$((faults + 1))
  fi
done

# The port-open report is device/'s alone (device/PortReport, CDeviceDialog::OpenPort):
# no other folder writes its console text.
while IFS=: read -r file line _; do
  echo "$file:$line: writes \"ComPortErr,\"; report a port that does not open through device/PortReport.h"
  faults=$((faults + 1))
done < <(for folder in "${!floor[@]}"; do
  if [ "$folder" != device ] && [ -d "$folder" ]; then
    grep -rnE --include='*.h' --include='*.cpp' '^[^/]*"ComPortErr,' "$folder" || true
  fi
done | sort)

if ((faults)); then
  echo "check-layers: $faults include(s) break the floors (DESIGN.md, section 2)"
  exit 1
fi
echo "check-layers: every include keeps to its floor"
