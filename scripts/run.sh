#!/usr/bin/env bash
# Sets up what running needs, builds the programs (celmora, tq8sim and
# celmora-passwords, not the tests) and starts tq8sim as the local controller.
# With a display it opens Celmora's main window connected to it over its serial
# line (a pseudo-terminal that Celmora reaches as COM2), where the simulated
# controller serves every table; without one it runs Celmora's command line
# against it over the emulator link: a project save into a demo project folder,
# whose section files and status files it then shows.
#   bash scripts/run.sh emulator  the main window on tq8sim's emulator link instead
#                                 (as "Emulator" ticked: some dialogs are not served there)
#   bash scripts/run.sh kwatrix   Kwatrix instead, against tq8sim's Pw31 meters
#   bash scripts/run.sh --build-only [...]  sets up and builds, and starts nothing
#                                 (continuous integration builds so beside its tests)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
bash scripts/setup.sh

# The build: only the programs that run; a build folder the tests configured
# keeps its settings. The compiler's lines go to a log; the terminal shows one
# line of progress.
log="$root/build/run-build.log"
build_only=false
if [ "${1-}" = --build-only ]; then
  build_only=true
  shift
fi
program="${1:-celmora}"
link=serial
case "$program" in
  celmora) targets=(celmora tq8sim celmora-passwords); program_file=build/shell/celmora ;;
  emulator) program=celmora; link=emulator
    targets=(celmora tq8sim celmora-passwords); program_file=build/shell/celmora ;;
  kwatrix) targets=(kwatrix tq8sim); program_file=build/meter/kwatrix ;;
  *) echo "usage: bash scripts/run.sh [--build-only] [emulator|kwatrix]" >&2; exit 2 ;;
esac
# A configured folder is not configured again: the build itself runs CMake again
# when a CMake file changed. One that an older script set to stop on warnings is,
# keeping its other settings.
configure=()
[ -f build/CMakeCache.txt ] || configure=(-DCELMORA_TESTS=OFF)
configured=false
[ -f build/CMakeCache.txt ] && [ -f build/build.ninja ] && configured=true
grep -q '^CELMORA_WERROR:BOOL=ON$' build/CMakeCache.txt 2>/dev/null && configured=false
mkdir -p build
: > "$log"
progress() {
  local line shown=-1 percent
  while IFS= read -r line; do
    printf '%s\n' "$line" >> "$log"
    [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] || continue
    percent=$((100 * BASH_REMATCH[1] / BASH_REMATCH[2]))
    if [ -t 1 ]; then
      printf '\r  building: %3d%% (%s of %s steps)' "$percent" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
    elif ((percent / 25 > shown)); then
      shown=$((percent / 25))
      echo "  building: $percent% (${BASH_REMATCH[1]} of ${BASH_REMATCH[2]} steps)"
    fi
  done
  [ -t 1 ] && printf '\r%60s\r' ''
  return 0
}
set +e
$configured || bash scripts/configure.sh "${configure[@]}" >> "$log" 2>&1
built=$?
set -e
# What a first build costs, counted from the build's own plan: about two seconds
# of a core a file.
if [ "$built" -eq 0 ] && { [ ! -x "$program_file" ] || [ ! -x build/sim/tq8sim ]; }; then
  files=$(cmake --build build --target "${targets[@]}" -- -n 2>/dev/null | grep -c '] Building ' || true)
  cores=$(nproc)
  minutes=$(((files * 2 / cores + 30) / 60))
  if ((minutes < 1)); then
    took="under a minute"
  elif ((minutes == 1)); then
    took="about a minute"
  else
    took="about $minutes minutes"
  fi
  echo "Building ${targets[*]}: the first build compiles $files files, $took on $cores cores"
  echo "(more on a busy machine); later runs rebuild only what changed. The full build log: $log"
fi
if [ "$built" -eq 0 ]; then
  set +e
  cmake --build build -j"$(nproc)" --target "${targets[@]}" 2>&1 | progress
  built=${PIPESTATUS[0]}
  set -e
fi
if [ "$built" -ne 0 ]; then
  echo "The build failed; its last lines (the whole log is $log):"
  tail -n 20 "$log"
  exit "$built"
fi
if grep -q 'warning:' "$log"; then
  echo "The compiler warned (a warning does not stop the build); see $log."
fi
if grep -q "no work to do" "$log"; then
  echo "The programs are up to date (${targets[*]})."
else
  echo "Built ${targets[*]} (log: $log)."
fi
$build_only && exit 0

export HELVANE_HOME="${HELVANE_HOME:-$HOME/helvane}"
display="${DISPLAY:-}${WAYLAND_DISPLAY:-}"

# Every serial port but COM2, the simulated device's, names no device, so that
# neither program ever opens one of this machine's own serial ports.
no_other_ports() {
  for n in 1 3 4 5 6 7 8 9 10; do export "CELMORA_COM$n=/nonexistent/celmora-demo-port"; done
}

# Starts tq8sim with the options given, its output into the file, and waits until
# it serves; it is stopped when the script ends.
start_sim() {
  local out="$1"
  shift
  "$root/build/sim/tq8sim" "$@" > "$out" 2>&1 &
  sim=$!
  trap 'kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    grep -q '^ready' "$out" 2>/dev/null && break
    kill -0 "$sim" 2>/dev/null || { cat "$out"; exit 1; }
    sleep 0.1
  done
}

# Runs the windowed program named; when its display did not open (exit code 1,
# the program's line above: a display named that does not answer, or a screen
# its server lacks) it says what to do instead.
run_windowed() {
  local code=0
  "$@" || code=$?
  if [ "$code" -eq 1 ]; then
    echo
    echo "The display \"${DISPLAY:-${WAYLAND_DISPLAY:-}}\" did not open a window. Without a display:"
    if [ "$program" = kwatrix ]; then
      echo "Kwatrix has no command-line mode; open it on a virtual display (apt-get install xvfb):"
      echo "    env -u DISPLAY -u WAYLAND_DISPLAY xvfb-run bash scripts/run.sh kwatrix"
    else
      echo "the demo runs Celmora's command line (a project save over the emulator link):"
      echo "    env -u DISPLAY -u WAYLAND_DISPLAY bash scripts/run.sh"
      echo "or the main window on a virtual display (apt-get install xvfb):"
      echo "    env -u DISPLAY -u WAYLAND_DISPLAY xvfb-run bash scripts/run.sh"
    fi
  fi
  exit "$code"
}

# Kwatrix: tq8sim with a Pw31 attached directly on a pseudo-terminal that Kwatrix
# reaches as COM2 (its default port; the other ports name no device), a second
# one at bus address 5 behind the bridge page, and an older meter (Pw29) at bus
# address 7, which "Ver consumos" and "Exportar a Excel" serve. Kwatrix writes its
# settings and logs into its current folder.
if [ "$program" = kwatrix ]; then
  if [ -z "$display" ]; then
    cat <<TEXT
No display: Kwatrix's dialog needs one (DISPLAY or WAYLAND_DISPLAY), and it has no
command-line mode. On a desktop run this script there, or use a virtual display
(apt-get install xvfb):
xvfb-run bash scripts/run.sh kwatrix
TEXT
    exit 1
  fi
  folder="$HELVANE_HOME/Kwatrix"
  mkdir -p "$folder"
  start_sim "$folder/tq8sim.out" --no-emulator --http-port 0 --serial --pw31 1,direct --pw31 5 --pw29 7
  line=$(sed -n 's/^serial //p' "$folder/tq8sim.out")
  bridge=$(sed -n 's/^http //p' "$folder/tq8sim.out")
  echo "tq8sim: a Pw31 attached directly on $line (COM2), another at bus address 5 behind the bridge page,"
  echo "and an older Pw29 at bus address 7 on both."
  echo "kwatrix opens in $folder. For the bridge, type $bridge into its IP field, set the"
  echo "bus address to 5 and tick \"Use IP\". \"Ver consumos\" and \"Exportar a Excel\" read the older"
  echo "meters only: set the bus address to 7 for them. The other ports name no device."
  echo "Exit ends both programs."
  no_other_ports
  cd "$folder"
  CELMORA_COM2="$line" run_windowed "$root/build/meter/kwatrix"
fi

demo="$HELVANE_HOME/Demo"
mkdir -p "$demo" "$HELVANE_HOME/TQ8" "$HELVANE_HOME/Projects/Example"

# The project the main window starts with, and the marker that names it (a
# person's own files are kept).
example='C:\Helvane\Projects\Example\'
[ -f "$HELVANE_HOME/Projects/Example/project.TQ8" ] || printf '%s\r\n' "$example" > "$HELVANE_HOME/Projects/Example/project.TQ8"
[ -f "$HELVANE_HOME/TQ8/project.TQ8" ] || printf '%s\r\n' "$example" > "$HELVANE_HOME/TQ8/project.TQ8"
# The demo folder's connection settings (Celmora reads them from its current
# folder), written afresh on every run so that the demo starts the same way each
# time: a run of the command line, or the main window's Exit, saves the settings
# it used (the command line's address is the emulator's "Use IP", which the next
# start would ask about). Only the language a person chose is kept.
language=1
if [ -f "$demo/tq8Comm.ini" ]; then
  stored=$(sed -n '11s/^\([0-9]\) <language>.*/\1/p' "$demo/tq8Comm.ini")
  [ -n "$stored" ] && language=$stored
fi
# The controller on COM2 at bus address 255.
printf '%s\r\n' '2 <CommPort>' '255 <CommAddress>' '0 <WinXP>' '10000 <K_winXP>' '1 <USB>' 'IP_CONFIG:' \
  '0 <Use IP>' '127.0.0.1' 'PR_CHG:' '1 <AutoProgChange>' "$language <language>" '0 <CommOpenCloseLock>' \
  '1.000000 <g_zoomFactor>' > "$demo/tq8Comm.ini"

# The main window on the serial line: tq8sim's pseudo-terminal is COM2, and the
# other ports name no device, so that the port search never writes to this
# machine's own serial ports.
if [ -n "$display" ] && [ "$link" = serial ]; then
  # A controller of recent firmware with a second core and the 32K NVRAM (fitted
  # memories 0x41) whose expanded remote points are enabled, so that the dual-core
  # and expanded remote points open too, and a project save runs through.
  start_sim "$demo/tq8sim.out" --no-emulator --no-http --serial --firmware 3.153 --dual-core --memories 65 \
    --expanded-remotes
  line=$(sed -n 's/^serial //p' "$demo/tq8sim.out")
  echo "tq8sim: the controller's serial line is $line, which celmora reaches as COM2"
  echo "celmora: the main window opens on the serial line (settings in $demo);"
  echo "the lamp turns green after a few seconds. Exit ends both programs."
  no_other_ports
  cd "$demo"
  CELMORA_COM2="$line" run_windowed "$root/build/shell/celmora"
fi

# The emulator link: 127.0.0.1:4242 when that port is free, else any free port.
# Without a display the controller carries a few data-register values to save.
port=4242
if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then port=0; fi
sim_options=(--emulator-port "$port" --no-http)
if [ -z "$display" ]; then
  sim_options+=(--firmware 3.153 --point ADB-1=12 --point ADB-2=200 --point ADI-1=1500 --point ADF-1=21.5
                --point ADF-2=-3.25)
fi
start_sim "$demo/tq8sim.out" "${sim_options[@]}"
port=$(sed -n 's/^emulator 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$demo/tq8sim.out")
echo "tq8sim: the emulator link listens on 127.0.0.1:$port"

if [ -n "$display" ]; then
  echo "celmora: the main window opens on the emulator link (settings in $demo);"
  echo "the lamp turns green after about 10 seconds. Exit ends both programs."
  cd "$demo"
  CELMORA_EMULATOR_PORT="$port" CELMORA_LINK=emulator run_windowed "$root/build/shell/celmora"
fi

# No display: the command line. A project folder is one with a project.TQ8; a
# save ("save") writes the sections whose files the folder holds.
project="$HELVANE_HOME/Projects/Demo"
mkdir -p "$project"
[ -f "$project/project.TQ8" ] || printf '%s\r\n' "$project/" > "$project/project.TQ8"
for section in ADB.INI ADI.INI ADF.INI; do
  [ -f "$project/$section" ] || : > "$project/$section"
done
cat <<TEXT
No display: Celmora's main window needs one (DISPLAY or WAYLAND_DISPLAY); on a
desktop run this script there, or use a virtual display (apt-get install xvfb):
xvfb-run bash scripts/run.sh

Without a display Celmora runs unattended from its command line. This saves the
controller's data registers (ADB, ADI, ADF) into the demo project folder
$project
over the emulator link (about 25 seconds, most of them the waits of the link's
first request and of the save's own steps):

    celmora "$project" -a:SEM1/255 save

TEXT
set +e
(cd "$demo" && CELMORA_EMULATOR_PORT="$port" "$root/build/shell/celmora" "$project" -a:SEM1/255 save) \
  > "$demo/celmora-save.out" 2>&1
code=$?
set -e
echo "celmora ended with exit code $code (0: done). Its last console lines:"
tail -n 6 "$demo/celmora-save.out" | tr -d '\r' | sed 's/^/    /'
echo "(\"Press any key to continue\" ends the command line's messages; nothing waits for a key.)"
echo
for section in ADB.INI ADI.INI ADF.INI; do
  echo "$project/$section, first lines:"
  head -n 4 "$project/$section" | tr -d '\r' | sed 's/^/    /'
done
echo
echo "Status files in the project folder: status_pct.txt holds $(tr -d '\r\n' < "$project/status_pct.txt")%;"
echo "status.txt: $(tr -d '\r' < "$project/status.txt" | head -n 1)"
echo "The whole console text is in $demo/celmora-save.out; 'celmora help' lists every action."
exit "$code"
