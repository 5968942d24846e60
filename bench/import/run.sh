#!/bin/sh
# Photo-import benchmark: the designers' import engine (reduced copies into the box, the four
# lists) beside vipsthumbnail over the same photos into the same box, in the same run.
#
#   bench/import/run.sh [BUILD_DIR] [RUNS] [COUNT]
#
# BUILD_DIR must be configured with -DALBUMIST_BUILD_BENCH=ON (default: build-import beside this
# checkout). Needs vips, vipsthumbnail and hyperfine.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-import}
runs=${2:-3}
count=${3:-100}

ninja -C "$build" -j2 bench_import_driver >/dev/null
driver=$build/bin/bench_import_driver

work=$(mktemp -d "${TMPDIR:-/tmp}/albumist-bench-import-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Photo-like content: a colour gradient with fine noise (about 2 MB at quality 77). One photo is
# made and copied under each name: the decoder's work is the same for every copy.
echo "Generating $count photos of 4000 x 3000..."
mkdir -p "$work/in"
vips xyz "$work/xy.v" 4000 3000
vips linear "$work/xy.v" "$work/rg.v" "0.06375 0.085" "0 0"
vips bandmean "$work/rg.v" "$work/b.v"
vips bandjoin "$work/rg.v $work/b.v" "$work/gradient.v"
vips gaussnoise "$work/noise.v" 4000 3000 --sigma 8 --mean 0
vips add "$work/gradient.v" "$work/noise.v" "$work/sum.v"
vips cast "$work/sum.v" "$work/photo.jpg[Q=77]" uchar
rm -f "$work"/*.v
i=1
while [ "$i" -le "$count" ]; do
  cp "$work/photo.jpg" "$work/in/photo$(printf %03d "$i").jpg"
  i=$((i + 1))
done

hyperfine --style none --warmup 1 --runs "$runs" --export-csv "$work/times.csv" \
  --prepare "rm -rf $work/ours $work/vt; mkdir -p $work/ours $work/vt" \
  "$driver $work/ours 1 1000 750 0 $work/in/*.jpg" \
  "vipsthumbnail -s 1000x750 -o $work/vt/%s.jpg $work/in/*.jpg" >/dev/null 2>&1
mean_of() { awk -F, -v n="$1" 'NR == n + 1 { printf "%.3f", $2 }' "$work/times.csv"; }
ours=$(mean_of 1)
vt=$(mean_of 2)
ratio=$(awk -v a="$ours" -v b="$vt" 'BEGIN { printf "%.2f", a / b }')
verdict=$(awk -v r="$ratio" 'BEGIN { print (r <= 1.2) ? "met" : "MISSED" }')

echo
echo "Photo import: $count photos 4000 x 3000 into a 1000 x 750 box, mean of $runs runs ($(nproc) cores)"
mkdir -p "$work/check"
listed=$("$driver" "$work/check" 1 1000 750 0 "$work"/in/*.jpg)
echo "  our copies: $listed listed, $(vipsheader "$(ls "$work"/check/1/*.jpg | head -n 1)" | sed "s/^[^:]*: //")"
printf '  %-40s %8s s\n' "import engine (bench_import_driver)" "$ours"
printf '  %-40s %8s s\n' "vipsthumbnail" "$vt"
echo "  wall time ours / vipsthumbnail: $ratio (target <= 1.2: $verdict)"
