#!/usr/bin/env bash
# Fails unless objdump reads the file as the given format (pei-i386 for a
# 32-bit Windows program, pei-x86-64 for a 64-bit one, PE32+).
#
#   check_pe_format.sh OBJDUMP FILE FORMAT
set -euo pipefail
objdump=${1:?usage: check_pe_format.sh OBJDUMP FILE FORMAT}
file=${2:?}
want=${3:?}

seen=$("$objdump" -f "$file" | sed -n 's/.*file format //p')
if [ "$seen" != "$want" ]; then
    echo "check_pe_format: $file is '${seen:-not a PE file}', not $want" >&2
    exit 1
fi
echo "check_pe_format: $(basename "$file") is $want"
