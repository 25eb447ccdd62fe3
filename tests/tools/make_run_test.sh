#!/bin/sh
# make run: DAY=n starts the day program of day n, written with or without a
# leading zero (08 and 09 are no octal numbers here), whatever sh is, and
# ARGS passes a switch to it; a DAY that is no day from 1 to 31 is refused
# first, before anything is installed, set up or built.
# Usage: make_run_test.sh REPOSITORY
set -eu
repo=$1
fail() { echo "$*" >&2; exit 1; }

for case in "1 qor01" "7 qor07" "08 qor08" "09 qor09" "10 qor10" "23 qor23" "31 qor31"; do
  set -- $case
  got=$(make -s -n -C "$repo" run DAY="$1" BUILD=b 2>&1 | tail -n 1)
  [ "$got" = "b/host/$2" ] || fail "make run DAY=$1 runs \"$got\", not b/host/$2"
done
got=$(make -s -n -C "$repo" run DAY=23 ARGS=/s BUILD=b 2>&1 | tail -n 1)
[ "$got" = "b/host/qor23 /s" ] || fail "make run DAY=23 ARGS=/s runs \"$got\""

# A clean build folder that must stay unmade.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for day in 0 00 32 -1 abc 2x ""; do
  if make -s -C "$repo" run DAY="$day" BUILD="$scratch/build" > "$scratch/out" 2>&1; then
    fail "make run DAY=$day did not fail"
  fi
  grep -qx "make run: DAY=$day is not a day from 1 to 31" "$scratch/out" ||
    fail "make run DAY=$day said: $(cat "$scratch/out")"
  [ ! -e "$scratch/build" ] || fail "make run DAY=$day set up or built $scratch/build"
done
