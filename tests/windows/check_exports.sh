#!/usr/bin/env bash
# Checks that each DLL exports exactly Fore as ordinal 1 and Aft as ordinal 2.
#   check_exports.sh DLL...
set -euo pipefail
status=0
for dll in "$@"; do
  dump=$(x86_64-w64-mingw32-objdump -p "$dll")
  base=$(awk '/^Ordinal Base/ { print $NF; exit }' <<<"$dump")
  # Lines "[   0] Fore": the index into the address table, from the base on.
  exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" |
    awk -v base="$base" '/^\t\[/ { gsub(/[][]/, ""); print $2 "=" $1 + base }' | sort | tr '\n' ' ')
  if [ "$exports" != "Aft=2 Fore=1 " ]; then
    echo "$dll exports [$exports]; wanted only Fore as ordinal 1 and Aft as ordinal 2" >&2
    status=1
  fi
done
exit $status
