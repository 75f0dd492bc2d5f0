#!/usr/bin/env bash
# The floors of the program's folders, checked from their include lines (quoted,
# and bracketed ones that name a folder of the tree): a file
# may include its own folder and the floors below it, never one above and never
# one beside it, except for the few places listed below. The feature folders
# stand on floors of their own, as the code uses them: schedules/ (the point
# labels every feature names its points with) at the bottom; plc/, remote/ and
# views/ on it; instructions/ (the PLC editor's dialogs), compiler/ (on plc/'s
# block files) and config/ (which opens views/ and remote/ dialogs) above those;
# wizards/ (which starts the compiler and opens config/ and remote/ dialogs)
# above them all. compiler/ is reached only through its face (compiler_face).
# meter/ (Kwatrix) has a rule of its own: it includes only the platform, the
# frame module and its own templates, and nothing includes it.
# sim/, bench/ and tests/ stand outside the floors. No PLC instruction family
# (in plc/ or a folder under it) reaches the editor (plc/Logic.h), directly or
# through the headers it includes: a family hands its block's live values over
# as a BlockView. A header of the tree is named in one spelling only: an
# include with a "..", "." or empty part is refused, as the rules compare
# names. Exits 1 on any include that breaks them, naming each.
#
#   check-layers.sh [TREE]    the source tree to check, this checkout by default
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# Floors, from the ground.
declare -A floor=(
  [platform]=1
  [state]=2 [resources]=2
  [link]=3
  [device]=4
  [schedules]=5 [meter]=5
  [plc]=6 [remote]=6 [views]=6
  [instructions]=7 [compiler]=7 [config]=7
  [wizards]=8
  [shell]=9
)

# Includes beside a folder on the same floor: including file (or folder/),
# included header, why. None today; a row needs its reason.
allowed=()

# What the floors above compiler/ may include of it: the compile (options in,
# outcome out), the script's words, and the command line's outcome.
compiler_face=(compiler/ScriptCompile.h compiler/ScriptWords.h compiler/CommandLineCompile.h)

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

# The instruction families' files, in plc/ or any folder under it:
# <name>Instruction(s).h/.cpp, and the lookup that dispatches to them
# (InstructionBehaviour, InstructionFamilies.h).
is_family_file() {
  [[ "$1" =~ ^plc/(.+/)?([^/]*Instructions?|InstructionBehaviour|InstructionFamilies)\.(h|cpp)$ ]]
}

# A path with its empty, "." and ".." parts folded, into `normal`: the one
# spelling the rules below compare ("views/../shell/X.h" is shell/X.h).
normalise() {
  local part
  local -a parts=()
  local IFS=/
  for part in $1; do
    case "$part" in
      '' | .) ;;
      ..) if ((${#parts[@]})) && [ "${parts[-1]}" != .. ]; then unset 'parts[-1]'; else parts+=(..); fi ;;
      *) parts+=("$part") ;;
    esac
  done
  normal="${parts[*]}"
}

# The file of the tree an include line names, into `included`, found as the
# compiler finds it: a quoted name beside the including file, else from the
# tree's root; a bracketed one from the root alone. A quoted bare name that
# is in neither place is taken as the neighbour it names.
resolve_include() {
  local file="$1" header="$2" form="$3"
  included="$header"
  if [ "$form" = quoted ]; then
    if [ -f "${file%/*}/$header" ] || { [[ "$header" != */* ]] && [ ! -f "$header" ]; }; then
      included="${file%/*}/$header"
    fi
  fi
}

is_allowed() {
  local file="$1" header="$2" entry from to
  for entry in "${allowed[@]+"${allowed[@]}"}"; do
    read -r from to _ <<<"$entry"
    [ "$to" = "$header" ] || continue
    if [ "$from" = "*" ] || [ "$from" = "$file" ] || { [[ "$from" == */ ]] && [[ "$file" == "$from"* ]]; }; then
      return 0
    fi
  done
  return 1
}

faults=0
declare -A feature_edge=() # "from to" for each include beside a folder on its floor
declare -A includes=()     # file -> the tree's files it includes, space separated
while IFS=: read -r file line text; do
  # Either form of the line: "header", or <header> when it names a folder of the
  # tree (the compiler finds those from the root as well); a system header is none.
  rest="${text#*include}"
  rest="${rest#"${rest%%[![:space:]]*}"}"
  case "$rest" in
    \"*) form=quoted; header="${rest#\"}"; header="${header%%\"*}" ;;
    \<*) form=bracketed; header="${rest#<}"; header="${header%%>*}" ;;
    *) continue ;;
  esac
  normalise "$header"
  if [ "$form" = bracketed ]; then
    [[ "$normal" == */* ]] && [ -n "${floor[${normal%%/*}]+set}" ] ||
      { [[ "$header" == */* ]] && [ -n "${floor[${header%%/*}]+set}" ]; } || continue
  fi
  # A header of the tree has one spelling: a rule that compares names never
  # meets "views/../shell/X.h" or "plc//Logic.h".
  if [ "$normal" != "$header" ] || [[ "/$normal/" == */../* ]]; then
    if [ "$form" = quoted ] && [ -f "${file%/*}/$header" ]; then
      normalise "${file%/*}/$header"
      included="$normal"
    else
      resolve_include "$file" "$normal" "$form"
    fi
    echo "$file:$line: includes $header; name a header of the tree without \"..\", \".\" or \"//\" ($included)"
    faults=$((faults + 1))
    continue
  fi
  resolve_include "$file" "$header" "$form"
  [ -n "$included" ] && includes["$file"]+=" $included"
  if [ "$included" = plc/Logic.h ] && is_family_file "$file"; then
    echo "$file:$line: includes $header;" \
      "no instruction family includes the editor (its values go out as a BlockView)"
    faults=$((faults + 1))
    continue
  fi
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
  if [ "$target" = compiler ] && [ "$own" != compiler ] && [[ " ${compiler_face[*]} " != *" $header "* ]]; then
    echo "$file:$line: includes $header; compiler/ is included only through ${compiler_face[*]}"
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
    grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$folder" || true
  fi
done | sort)

# Nor through another header: each family file's includes are followed through
# the tree, and a path that ends at the editor is named (a direct include was
# named above).
for file in "${!includes[@]}"; do
  is_family_file "$file" || continue
  declare -A came_from=(["$file"]="")
  queue=("$file")
  while ((${#queue[@]})); do
    at="${queue[0]}"
    queue=("${queue[@]:1}")
    for next in ${includes[$at]-}; do
      [ -n "${came_from[$next]+set}" ] && continue
      came_from["$next"]="$at"
      if [ "$next" = plc/Logic.h ]; then
        [ "$at" = "$file" ] && continue 3 # the direct include, named above
        path="$at"
        node="$at"
        while [ "${came_from[$node]}" != "$file" ]; do
          node="${came_from[$node]}"
          path="$node -> $path"
        done
        echo "$file: includes plc/Logic.h through $path;" \
          "no instruction family includes the editor (its values go out as a BlockView)"
        faults=$((faults + 1))
        continue 3
      fi
      queue+=("$next")
    done
  done
  unset came_from
done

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
  echo "check-layers: $faults include(s) break the floors (docs/DESIGN.md, section 2)"
  exit 1
fi
echo "check-layers: every include keeps to its floor"
