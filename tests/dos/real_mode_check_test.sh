#!/bin/sh
# The build's check of 16-bit calls catches what it is there for: each
# planted program of real_mode_check/planted.cpp, compiled with the
# real-mode flags, must pass or fail the check as its row says, with the
# finding named.
# Usage: real_mode_check_test.sh CHECK_SCRIPT PLANTED_SOURCE WORK_DIR COMPILER FLAGS...
set -u
check=$1 source=$2 work=$3 compiler=$4
shift 4
mkdir -p "$work"
failures=0
while IFS='|' read -r planted expected finding; do
  [ -z "$planted" ] && continue
  s=$work/planted$planted.s o=$work/planted$planted.o
  if ! "$compiler" "$@" -DPLANTED="$planted" -S "$source" -o "$s" ||
     ! "$compiler" -m16 -c "$s" -o "$o"; then
    echo "planted program $planted did not build" >&2
    failures=$((failures + 1))
    continue
  fi
  sh "$check" "$s" "$o" 2> "$work/planted$planted.log"
  status=$?
  if [ "$status" -ne "$expected" ]; then
    echo "planted program $planted: the check exited $status, not $expected" >&2
    cat "$work/planted$planted.log" >&2
    failures=$((failures + 1))
  elif [ -n "$finding" ] && ! grep -q -e "$finding" "$work/planted$planted.log"; then
    echo "planted program $planted: the check did not name \"$finding\"" >&2
    cat "$work/planted$planted.log" >&2
    failures=$((failures + 1))
  fi
done <<'TABLE'
0|0|
1|1|reads the caller side of the stack .* in _Z5weighttttt
2|1|32-bit call or return
TABLE
[ "$failures" -eq 0 ]
