#!/bin/sh
# make run DAY=n starts the day program of day n, written with or without a
# leading zero (08 and 09 are no octal numbers here), whatever sh is.
# Usage: make_run_test.sh REPOSITORY
set -eu
repo=$1
for case in "1 qor01" "7 qor07" "08 qor08" "09 qor09" "10 qor10" "23 qor23" "31 qor31"; do
  set -- $case
  got=$(make -s -n -C "$repo" run DAY="$1" BUILD=b 2>&1 | tail -n 1)
  if [ "$got" != "b/host/$2" ]; then
    echo "make run DAY=$1 runs \"$got\", not b/host/$2" >&2
    exit 1
  fi
done
