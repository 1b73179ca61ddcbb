#!/usr/bin/env bash
# The whole program on case files of the worst shapes: one value of 200 MB,
# and one value of 100 million line breaks written as \n (200 MB of text),
# each once in a field the decision does not show and once as the
# claimant's name, which the decision shows twice. Prints the time and peak
# memory of each run beside the sizes of the case file and the decision.
#
#   bench/shapes.sh [kovi binary] [MB]
#
# MB (200 unless given) is the size of the large value's text.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
kovi=$(realpath "${1:-$here/build/release/kovi}")
mb=${2:-200}
keys=$here/examples/typical-road/answers.keys
case_file=$here/examples/typical-road/blcase.kvi

[[ -x $kovi ]] || { echo "no kovi program at $kovi (build the Release program first)" >&2; exit 1; }

dir=$(mktemp -d "${TMPDIR:-/tmp}/kovi-shapes.XXXXXX")
trap 'rm -rf "$dir"' EXIT
cd "$dir"

# value_text <kind>: the large value as it stands in the case file.
value_text() {
  case $1 in
    plain) head -c $((mb * 1000000)) /dev/zero | tr '\0' 'x' ;;
    breaks) head -c $((mb * 500000)) /dev/zero | sed 's/\x0/\\n/g' ;;
  esac
}

printf '%-28s %9s %9s %9s %11s %8s\n' shape "case MB" "decision" "time s" "peak MB" "peak/sum"
for kind in plain breaks; do
  for where in remarks claimant; do
    {
      if [[ $where == claimant ]]; then
        grep -v '"claimant"' "$case_file"
        printf 'fact(["claimant","'
      else
        cat "$case_file"
        printf 'fact(["remarks","'
      fi
      value_text "$kind"
      printf '"])\n'
    } > blcase.kvi
    rm -f ./*.KVI
    start=$(date +%s%N)
    /usr/bin/time -f %M -o peak.txt "$kovi" < "$keys" > /dev/null 2> err.txt || true
    end=$(date +%s%N)
    case_bytes=$(stat -c %s blcase.kvi)
    decision_bytes=$(stat -c %s SUGGESTN.KVI 2> /dev/null || echo 0)
    awk -v shape="$kind value in $where" -v c="$case_bytes" -v d="$decision_bytes" \
        -v t0="$start" -v t1="$end" -v p="$(tail -1 peak.txt)" 'BEGIN {
      printf "%-28s %9.1f %9.1f %9.2f %11.1f %8.2f\n", shape, c / 1e6, d / 1e6, (t1 - t0) / 1e9,
             p / 1024, p * 1024 / (c + d)
    }'
  done
done
