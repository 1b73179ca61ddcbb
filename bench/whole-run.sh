#!/usr/bin/env bash
# The whole program on a large case file, side by side with a durable copy of
# the same file and a plain read of it, in one run on one machine.
#
#   bench/whole-run.sh [kovi binary] [records]
#
# Makes a case file of the typical road's case record followed by `records`
# exhibit records (1,000,000 unless given), runs kovi in batch mode on it
# with the typical road's answers, copies the file with
# `dd bs=4M conv=fsync` and reads it with `cat`, each several times in turns,
# and prints the medians, the ratios and the peak memory of each run. Also
# times the typical road itself (100 runs) and its peak memory.
#
# The folder is made under $TMPDIR (or /tmp); put TMPDIR on the disk that is
# to be measured: on tmpfs an fsync costs nothing.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
kovi=$(realpath "${1:-$here/build/release/kovi}")
records=${2:-1000000}
rounds=${ROUNDS:-5}
keys=$here/examples/typical-road/answers.keys
case_file=$here/examples/typical-road/blcase.kvi

[[ -x $kovi ]] || { echo "no kovi program at $kovi (build the Release program first)" >&2; exit 1; }

dir=$(mktemp -d "${TMPDIR:-/tmp}/kovi-whole-run.XXXXXX")
trap 'rm -rf "$dir"' EXIT
cd "$dir"

# The large case file: the typical road's case record without its exhibits,
# then the exhibits in turns, every one positive.
{
  grep -v -e x_ray -e ventilatory -e blood_gas "$case_file"
  awk -v n="$records" 'BEGIN {
    for (i = 0; i < n; i++) {
      if (i % 3 == 0) printf "fact([\"x_ray_evidence\",\"DX-%d\",\"1/1\",\"1,2     \"])\n", i
      else if (i % 3 == 1) printf "fact([\"ventilatory_evidence\",\"VS-%d\",\"\",\"\",\"GOOD\",\"GOOD\",\"YES\",\"\",\"\",\"YES\"])\n", i
      else printf "fact([\"blood_gas_evidence\",\"BG-%d\",\"\",\"\",\"\",\"\",\"YES\"])\n", i
    }
  }'
} > blcase.kvi
sync
bytes=$(stat -c %s blcase.kvi)

now_ns() { date +%s%N; }

# Runs the command once; appends its wall time (s) to the list named by $1
# and its peak resident size (KB) to the list named by $2.
measure() {
  local -n times=$1 peaks=$2
  shift 2
  local start end
  start=$(now_ns)
  /usr/bin/time -f %M -o peak.txt "$@"
  end=$(now_ns)
  times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", (b - a) / 1e9 }')")
  peaks+=("$(cat peak.txt)")
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

kovi_times=() kovi_peaks=() dd_times=() dd_peaks=() cat_times=() cat_peaks=()
for _ in $(seq "$rounds"); do
  measure kovi_times kovi_peaks "$kovi" < "$keys" > /dev/null
  measure dd_times dd_peaks dd if=blcase.kvi of=copy bs=4M conv=fsync status=none
  measure cat_times cat_peaks sh -c 'cat blcase.kvi > /dev/null'
done
[[ -s 86-123F.KVI && -s 86-123D.KVI ]] || { echo "kovi wrote no fact file or decision" >&2; exit 1; }

k=$(median "${kovi_times[@]}") d=$(median "${dd_times[@]}") c=$(median "${cat_times[@]}")
kp=$(median "${kovi_peaks[@]}")

# The typical road: 100 runs, and the peak memory of one.
cp "$case_file" blcase.kvi
start=$(now_ns)
for _ in $(seq 100); do "$kovi" < "$keys" > /dev/null; done
end=$(now_ns)
/usr/bin/time -f %M -o peak.txt "$kovi" < "$keys" > /dev/null
typical_ms=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", (b - a) / 1e6 / 100 }')
typical_peak=$(cat peak.txt)

awk -v bytes="$bytes" -v records="$records" -v k="$k" -v d="$d" -v c="$c" -v kp="$kp" \
    -v rounds="$rounds" -v kt="${kovi_times[*]}" -v dt="${dd_times[*]}" -v ct="${cat_times[*]}" \
    -v tm="$typical_ms" -v tp="$typical_peak" 'BEGIN {
  printf "case file: %d exhibit records, %.1f MB; medians of %d rounds\n", records, bytes / 1e6, rounds
  printf "  kovi (batch, whole run)   %7.3f s   peak %6.1f MB = %.2f x the file   (%s)\n", k, kp / 1024, kp * 1024 / bytes, kt
  printf "  dd bs=4M conv=fsync       %7.3f s                                  (%s)\n", d, dt
  printf "  cat                       %7.3f s                                  (%s)\n", c, ct
  printf "  kovi / dd  %.2f   (target <= 1.5)\n", k / d
  printf "  kovi / cat %.1f\n", k / c
  printf "  peak / file %.2f  (target < 2)\n", kp * 1024 / bytes
  printf "typical road: %s ms a run (100 runs), peak %.1f MB (target a few ms, < 8 MB)\n", tm, tp / 1024
}'
