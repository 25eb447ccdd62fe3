#!/bin/sh
# check_real_mode.sh ASSEMBLY OBJECT
# The build's check of what 16-bit near calls rely on. gcc's code is
# assembled as plain .code16, so every call pushes a 2-byte return address
# and every ret pops one, while gcc lays out each frame as if the return
# address took 4 bytes. That is sound only while no function reads its
# caller's side of the stack. Fails (exit 1, each finding named) when
#   - the object holds a 32-bit call or return (calll, retl, lcalll, lretl):
#     some code was assembled as .code16gcc after all; or
#   - a function of the assembly (gcc's output with its CFI directives)
#     addresses the stack at or above its return address: a stack argument,
#     or the return address itself, or
#   - a function pops its arguments (ret $n), or its frame is not kept in
#     ESP (a frame pointer), where the offsets cannot be checked.
set -u
assembly=$1
object=$2
objdump=${OBJDUMP:-objdump}
status=0

# 1. Call and return sizes, from the machine code of every code section.
code=$("$objdump" -d -m i8086 "$object") || { echo "$object: $objdump failed" >&2; exit 1; }
wide=$(printf '%s\n' "$code" | grep -E '[[:space:]](calll|retl|lcalll|lretl)([[:space:]]|$)')
if [ -n "$wide" ]; then
  echo "$object: 32-bit call or return in 16-bit code:" >&2
  echo "$wide" >&2
  status=1
fi

# 2. Stack reads against the CFA that gcc records for each instruction:
# CFA = ESP + offset, the return address just below the CFA, the caller's
# frame (where stack arguments lie) from the CFA up.
awk -v file="$assembly" '
  function fail(what) {
    printf "%s:%d: %s in %s: %s\n", file, NR, what, fname, $0 > "/dev/stderr"
    bad = 1
  }
  /^[A-Za-z_$][A-Za-z0-9_.$]*:/ { label = substr($1, 1, length($1) - 1) }
  /^[ \t]*\.cfi_startproc/ { infunc = 1; cfa = 4; depth = 0; fname = label; next }
  /^[ \t]*\.cfi_endproc/ { infunc = 0; next }
  !infunc { next }
  /^[ \t]*\.cfi_def_cfa_offset/ { cfa = $2 + 0; next }
  /^[ \t]*\.cfi_remember_state/ { saved[depth++] = cfa; next }
  /^[ \t]*\.cfi_restore_state/ { cfa = saved[--depth]; next }
  /^[ \t]*\.cfi_def_cfa(_register)?[ \t]/ { fail("frame not kept in ESP"); next }
  /^[ \t]*[.#]/ || /^[^ \t]/ { next }
  /^[ \t]*ret[lw]?[ \t]+\$/ { fail("callee pops its arguments") }
  /[A-Za-z_][A-Za-z0-9_]*\(%esp/ { fail("a symbolic stack offset") }
  {
    line = $0
    while (match(line, /-?[0-9]*\(%esp[,)]/)) {
      text = substr(line, RSTART, RLENGTH)
      offset = text + 0  # the leading number, 0 when there is none
      if (offset >= cfa - 4) fail("reads the caller side of the stack (offset " offset ", CFA " cfa ")")
      line = substr(line, RSTART + RLENGTH)
    }
  }
  END { exit bad }
' "$assembly" || status=1

exit $status
