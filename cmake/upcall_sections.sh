#!/usr/bin/env bash
# The upcall headers (FOLDER/upcalls.h below ROOT) keep one section per owner
# folder, headed "// ---- Title (owner/) ----", each owner once and in the
# order of the layers given, so that whoever replaces a stand-in finds all of
# a folder's declarations in one place. Prints each header that breaks this
# and exits 1; silent and 0 otherwise.
# Usage: upcall_sections.sh ROOT LAYER...
set -euo pipefail
root="$1"
shift
layers=" $* "
status=0
shopt -s nullglob
for header in "$root"/*/upcalls.h; do
  owners=$(sed -n 's#^// -\{2,\} .*(\([a-z_]*\)/) -*$#\1#p' "$header")
  last=-1
  seen=" "
  for owner in $owners; do
    before="${layers%% $owner *}"
    if [ "$before" = "$layers" ]; then
      echo "$header: section for $owner/, which is no layer"; status=1; continue
    fi
    position=$(wc -w <<<"$before")
    if [[ "$seen" == *" $owner "* ]]; then
      echo "$header: a second section for $owner/ (join it to the first)"; status=1
    elif [ "$position" -lt "$last" ]; then
      echo "$header: the section for $owner/ stands after a higher layer's (keep layer order)"; status=1
    fi
    seen="$seen$owner "
    [ "$position" -gt "$last" ] && last=$position
  done
done
exit $status
