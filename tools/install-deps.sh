#!/bin/sh
# Installs the Debian packages the build and the tests need, where it can.
# As root it uses apt-get; otherwise it names what is missing and stops.
set -e
# libclang-rt-dev: the libFuzzer and sanitizer runtimes of make fuzz, which
# clang only recommends.
packages="g++ cmake make libgtest-dev libgmock-dev libncurses-dev tmux dosbox
libsword-dev sword-text-kjv clang libclang-rt-dev time less"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" ||
    missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
  echo "installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null
  apt-get install -y -qq $missing >/dev/null
else
  echo "These packages are missing; install them as root, then run make again:" >&2
  echo "  apt-get install$missing" >&2
  exit 1
fi
