#!/usr/bin/env bash
# Sets everything up, builds, starts tq8sim as the local emulator and opens
# Celmora's main window connected to it over the emulator link.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
bash scripts/setup.sh
bash scripts/build.sh

export HELVANE_HOME="${HELVANE_HOME:-$HOME/helvane}"
demo="$HELVANE_HOME/Demo"
mkdir -p "$demo" "$HELVANE_HOME/TQ8" "$HELVANE_HOME/Projects/Example"

# The project the main window starts with, and the marker that names it (a
# person's own files are kept).
example='C:\Helvane\Projects\Example\'
[ -f "$HELVANE_HOME/Projects/Example/project.TQ8" ] || printf '%s\r\n' "$example" > "$HELVANE_HOME/Projects/Example/project.TQ8"
[ -f "$HELVANE_HOME/TQ8/project.TQ8" ] || printf '%s\r\n' "$example" > "$HELVANE_HOME/TQ8/project.TQ8"
# The demo folder's connection settings (Celmora reads them from its current folder).
if [ ! -f "$demo/tq8Comm.ini" ]; then
  printf '%s\r\n' '2 <CommPort>' '255 <CommAddress>' '0 <WinXP>' '10000 <K_winXP>' '1 <USB>' 'IP_CONFIG:' \
    '0 <Use IP>' '127.0.0.1' 'PR_CHG:' '1 <AutoProgChange>' '1 <language>' '0 <CommOpenCloseLock>' \
    '1.000000 <g_zoomFactor>' > "$demo/tq8Comm.ini"
fi

# The emulator link: 127.0.0.1:4242 when that port is free, else any free port.
port=4242
if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then port=0; fi
"$root/build/sim/tq8sim" --emulator-port "$port" --no-http > "$demo/tq8sim.out" 2>&1 &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  grep -q '^ready' "$demo/tq8sim.out" 2>/dev/null && break
  kill -0 "$sim" 2>/dev/null || { cat "$demo/tq8sim.out"; exit 1; }
  sleep 0.1
done
port=$(sed -n 's/^emulator 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$demo/tq8sim.out")
echo "tq8sim: the emulator link listens on 127.0.0.1:$port"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "celmora: the main window opens on the emulator link (settings in $demo)"
  cd "$demo"
  CELMORA_EMULATOR_PORT="$port" CELMORA_LINK=emulator "$root/build/shell/celmora"
  exit
fi

cat <<TEXT
No display: Celmora's main window needs one (DISPLAY or WAYLAND_DISPLAY). On a
desktop run this script again there, or use a virtual display:
    xvfb-run bash scripts/run.sh
Unattended work (the command-line mode, started with a project folder, an address
and an action) needs no display, but is not part of this build yet:
TEXT
(cd "$demo" && "$root/build/shell/celmora" help) || true
echo
echo "tq8sim keeps serving the emulator link on 127.0.0.1:$port; Ctrl-C ends it."
wait "$sim"
