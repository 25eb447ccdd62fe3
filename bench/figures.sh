#!/bin/sh
# The figures of make bench, each a ratio of two things measured in this run:
#   1. the DOS viewer image against the 4,051 bytes of the original layout,
#      and the size report's breakdown of it into fixed parts and code;
#   2. the idle CPU of qor23 waiting for a key (tmux pane, /proc), as a share
#      of the wall time, beside less on the disk copy in the same terminal;
#   3. the bytes qor23 sends its terminal for one PgDn and one Down, against
#      what less sends for the same keys on the disk copy of day 23 (the file
#      Alt-F writes), in the same 80 x 25 tmux terminal;
#   4. a scripted session of 1,000 keys on the host model against the bare
#      session (open, quit), timed by /usr/bin/time and by the bench program;
#   5. the DOSBox suite (ctest -L dosbox) against that 1,000-key session.
# Usage: bench/figures.sh [build folder]; it assumes make build has run.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in /*) ;; *) build=$root/$build ;; esac
qor23=$build/host/qor23
idle_seconds=${IDLE_SECONDS:-5}

for need in tmux less script /usr/bin/time; do
  command -v "$need" >/dev/null 2>&1 ||
    { echo "bench: $need is missing (tools/install-deps.sh installs it)" >&2; exit 1; }
done
[ -x "$qor23" ] || { echo "bench: no $qor23; run make build first" >&2; exit 1; }

work=$(mktemp -d)
socket=qor-bench-$$
tm() { tmux -L "$socket" -f "$work/tmux.conf" "$@"; }
started=""  # the processes this script started in its panes
cleanup() {
  for pid in $started; do  # those still there, by id, not a reused one
    case $(cat "/proc/$pid/comm" 2>/dev/null) in
      script|qor23|less) kill "$pid" 2>/dev/null || true ;;
    esac
  done
  tm kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == 0) print "n/a"; else printf "%.3f", a / b }'; }

# Waits until the file has kept its size for half a second (10 s at most).
settle() {
  last=-1; same=0; tries=0
  while [ $same -lt 5 ] && [ $tries -lt 100 ]; do
    size=$(stat -c %s "$1" 2>/dev/null || echo 0)
    if [ "$size" = "$last" ]; then same=$((same + 1)); else same=0; fi
    last=$size; tries=$((tries + 1)); sleep 0.1
  done
  echo "$last"
}

# CPU time of a process in nanoseconds, from the scheduler's account.
cpu_ns() { cut -d' ' -f1 "/proc/$1/schedstat"; }

echo "== figures (build: $build)"

# ---- 1. DOS image size
image=$build/dos/viewer.img
if [ -f "$image" ]; then
  size=$(stat -c %s "$image")
  echo "DOS viewer image: $size bytes against 4051: ratio $(ratio "$size" 4051)"
  # Where the bytes go: the size report's breakdown (its indented lines).
  cmake --build "$build" --target qor_dos_size 2>&1 | grep '^  ' || true
else
  echo "DOS viewer image: $image not built"
fi

# ---- the disk copy of day 23, as Alt-F writes it (made below by qor23) and
# as its definition says: the reading with each tab as 8 blanks, CR LF ends.
sed 's/\t/        /g; s/$/\r/' "$root/readings/dec23.txt" > "$work/expected.txt"

# No status line: the panes are the whole 80 x 25 of the terminal.
printf '%s\n' 'set -g status off' 'set -g default-terminal tmux-256color' \
  'set -g escape-time 0' > "$work/tmux.conf"
tm new-session -d -x 80 -y 25 -s bench "sleep 1000000"

# Starts a program in a new 80 x 25 window whose output script logs (the
# paths hold no blanks: the build folder's and mktemp's).
start() {  # name log command...
  name=$1; log=$2; shift 2
  tm new-window -d -t bench: -n "$name" \
    "cd $work && exec env LANG=C.UTF-8 LESS= LESSHISTFILE=- script -q -f -c \"$*\" $log"
  settle "$log" >/dev/null
}
pid_of() {  # sets found: the program below script in the window
  shell=$(tm display-message -p -t "bench:$1" '#{pane_pid}')
  child=$(pgrep -P "$shell" | head -n 1)
  grandchild=$(pgrep -P "$child" | head -n 1 || true)
  started="$started $shell $child $grandchild"
  found=${grandchild:-$child}
}
bytes_for() {  # window log key: bytes written after the key
  before=$(settle "$2")
  tm send-keys -t "bench:$1" "$3"
  after=$(settle "$2")
  echo $((after - before))
}
idle_share() {  # pid: CPU seconds over the idle time, as a share
  a=$(cpu_ns "$1"); sleep "$idle_seconds"; b=$(cpu_ns "$1")
  awk -v n=$((b - a)) -v s="$idle_seconds" -v c="$(cat "/proc/$1/comm")" \
    'BEGIN { printf "%.6f s of CPU in %d s (%s): ratio %.6f", n / 1e9, s, c, n / 1e9 / s }'
}

# ---- qor23: idle, bytes per key, then Alt-F writes the disk copy
start qor "$work/qor.log" "$qor23"
pid_of qor; qor_pid=$found
qor_idle=$(idle_share "$qor_pid")
qor_pgdn=$(bytes_for qor "$work/qor.log" NPage)
qor_down=$(bytes_for qor "$work/qor.log" Down)
tm send-keys -t bench:qor M-f; settle "$work/qor.log" >/dev/null
tm send-keys -t bench:qor y; settle "$work/qor.log" >/dev/null
tm send-keys -t bench:qor Escape

copy=$work/QOR23.TXT
if [ -f "$copy" ]; then
  if cmp -s "$copy" "$work/expected.txt"; then
    echo "disk copy of day 23 (Alt-F): $(stat -c %s "$copy") bytes, the same as the reading with tabs as 8 blanks and CR LF"
  else
    echo "disk copy of day 23 (Alt-F): $(stat -c %s "$copy") bytes, DIFFERS from the reading with tabs as 8 blanks and CR LF"
  fi
else
  echo "disk copy of day 23: Alt-F wrote none; less reads the reading with tabs as 8 blanks and CR LF"
  copy=$work/expected.txt
fi

# ---- less on the disk copy in the same terminal
start less "$work/less.log" less "$copy"
pid_of less; less_pid=$found
less_idle=$(idle_share "$less_pid")
less_pgdn=$(bytes_for less "$work/less.log" NPage)
less_down=$(bytes_for less "$work/less.log" Down)
tm send-keys -t bench:less q

echo "idle CPU of qor23 waiting for a key: $qor_idle"
echo "idle CPU of less on the disk copy:   $less_idle"
echo "terminal bytes for one PgDn: qor23 $qor_pgdn, less $less_pgdn: ratio $(ratio "$qor_pgdn" "$less_pgdn")"
echo "terminal bytes for one Down: qor23 $qor_down, less $less_down: ratio $(ratio "$qor_down" "$less_down")"

# ---- 4. the scripted session on the host model
session_bench=$build/bench/session_bench
if [ ! -x "$session_bench" ]; then  # not part of make build
  cmake --build "$build" --target session_bench -j "$(nproc)" >/dev/null
fi
/usr/bin/time -f "%e %U" -o "$work/time.txt" "$session_bench" 20 > "$work/session.txt"
read -r long bare factor < "$work/session.txt"
read -r wall user < "$work/time.txt"
echo "1,000-key session of day 23 on the host model: $long s (best of 20) against $bare s for open and quit: ratio $factor"
echo "  the bench program, 20 of each: $wall s wall, $user s user (/usr/bin/time)"

# ---- 5. the DOSBox suite
if (cd "$build" && ctest -N -L dosbox | grep -q "Total Tests: [1-9]"); then
  tests=$(cd "$build" && ctest -N -L dosbox | sed -n 's/^Total Tests: //p')
  status=passed
  (cd "$build" && /usr/bin/time -f "%e" -o "$work/dosbox.txt" \
    ctest -L dosbox -j "$(nproc)" > "$work/dosbox.log" 2>&1) || status=FAILED
  seconds=$(tail -n 1 "$work/dosbox.txt")
  echo "DOSBox suite: $tests tests, $status, $seconds s wall against the 1,000-key host session: ratio $(ratio "$seconds" "$long")"
else
  echo "DOSBox suite: no tests labelled dosbox in $build"
fi
