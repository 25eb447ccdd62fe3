#!/bin/sh
# Installs the Debian packages the build needs, where it can. As root it
# uses apt-get; otherwise it names what is missing and stops.
#   tools/install-deps.sh        everything make test and make bench use
#   tools/install-deps.sh host   only what make run needs for the day programs
set -e
host_packages="g++ cmake make libncurses-dev"
# libclang-rt-dev: the libFuzzer and sanitizer runtimes of make fuzz, which
# clang only recommends.
packages="$host_packages libgtest-dev libgmock-dev tmux dosbox libsword-dev
sword-text-kjv clang libclang-rt-dev time less"
options=""
case ${1:-all} in
  host) packages=$host_packages; options=--no-install-recommends ;;
  all) ;;
  *) echo "usage: $0 [host]" >&2; exit 2 ;;
esac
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
  apt-get install -y -qq $options $missing >/dev/null
else
  echo "These packages are missing; install them as root, then run make again:" >&2
  echo "  apt-get install$missing" >&2
  exit 1
fi
