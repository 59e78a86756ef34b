#!/usr/bin/env bash
# One routine, one definition. Each manifest in the folder given lists what one
# executable links: its own object files and the static libraries of ours it
# links. A routine or global defined (strongly) in two object files of one
# manifest is a fault whatever the link order makes of it: a stand-in left
# beside the routine that replaced it, or a fake beside the real routine.
# Prints every such name with the files that define it and exits 1; silent
# and 0 when there is none.
set -euo pipefail
dir="$1"
shopt -s nullglob
manifests=("$dir"/*.txt)
[ ${#manifests[@]} -gt 0 ] || { echo "one_definition: no manifests in $dir" >&2; exit 2; }

mapfile -t files < <(sort -u "${manifests[@]}" | grep -v '^$')
for f in "${files[@]}"; do
  [ -e "$f" ] || { echo "one_definition: missing $f (build first)" >&2; exit 2; }
done

# One nm over every file (one process is many times faster than one per
# file); a file that nm cannot read is an error, not a file without names.
# Strong global definitions only: code, data, bss and read-only data; weak,
# inline and template definitions are not counted. nm -A prefixes each line
# with "file:" for an object and "archive:member:" for a library.
symbols=$(mktemp)
trap 'rm -f "$symbols"' EXIT
nm -A --defined-only "${files[@]}" > "$symbols" 2>/dev/null || {
  echo "one_definition: nm could not read every file listed in $dir" >&2; exit 2; }
report=$(cat "$symbols" |
  awk 'FILENAME != "-" { n = split(FILENAME, p, "/"); m = p[n]; sub(/\.txt$/, "", m); in_m[$0] = in_m[$0] " " m; next }
       NF >= 3 && $(NF-1) ~ /^[TDBR]$/ {
         k = split($1, part, ":"); obj = part[1]; if (k > 2) obj = obj ":" part[2]
         split(in_m[part[1]], ms, " ")
         for (i in ms) {
           key = ms[i] SUBSEP $NF
           if (!((key SUBSEP obj) in seen)) { seen[key SUBSEP obj] = 1; count[key]++; where[key] = where[key] "\n    " obj }
         }
       }
       END { for (key in count) if (count[key] > 1) { split(key, kv, SUBSEP); print kv[1] "\t" kv[2] where[key] } }' \
    "${manifests[@]}" - | c++filt)

[ -z "$report" ] && exit 0
echo "Defined more than once (remove the stand-in that the real routine replaced):"
echo "$report" | sed 's/^\([^ \t]*\)\t/\1: /'
exit 1
