#!/bin/sh
# Writes a help2man include file with a section per command holding that command's --help.
# Usage: man-page-commands.sh PROGRAM OUTPUT COMMAND...
set -eu
program=$1
output=$2
shift 2
for command in "$@"; do
  printf '[%s COMMAND]\n.nf\n' "$(echo "$command" | tr '[:lower:]' '[:upper:]')"
  # Backslashes and leading dots would be read as roff requests.
  "$program" "$command" --help | sed -e 's/\\/\\e/g' -e 's/^\./\\\&./'
  printf '.fi\n'
done >"$output"
