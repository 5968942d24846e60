#!/bin/sh
# What the photo analysis adds to an import: the designers' import engine over phone-size photos
# (4032 x 3024, half JPEG and half HEIC) with the analysis (sharpness, hash, faces, salient region)
# and without it, in the same run; wall time by hyperfine, peak memory by GNU time.
#
#   bench/import/analysis.sh [BUILD_DIR] [RUNS] [COUNT]
#
# BUILD_DIR must be configured with -DALBUMIST_BUILD_BENCH=ON (default: build-import beside this
# checkout). Needs vips, hyperfine and /usr/bin/time. The photos carry a person (scikit-image's
# astronaut sample) when python3-skimage is installed, so that the face search has work to do.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-import}
runs=${2:-3}
count=${3:-400}

ninja -C "$build" -j2 bench_import_driver >/dev/null
driver=$build/bin/bench_import_driver

work=$(mktemp -d "${TMPDIR:-/tmp}/albumist-bench-analysis-XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "Generating $count photos of 4032 x 3024 (half JPEG, half HEIC)..."
mkdir -p "$work/in"
vips xyz "$work/xy.v" 4032 3024
vips linear "$work/xy.v" "$work/rg.v" "0.0632 0.0843" "0 0"
vips bandmean "$work/rg.v" "$work/b.v"
vips bandjoin "$work/rg.v $work/b.v" "$work/gradient.v"
vips gaussnoise "$work/noise.v" 4032 3024 --sigma 8 --mean 0
vips add "$work/gradient.v" "$work/noise.v" "$work/sum.v"
vips cast "$work/sum.v" "$work/base.v" uchar
person=/usr/lib/python3/dist-packages/skimage/data/astronaut.png
if [ -f "$person" ]; then
  vips resize "$person" "$work/person.v" 2.5
  vips extract_band "$work/person.v" "$work/person3.v" 0 --n 3
  vips insert "$work/base.v" "$work/person3.v" "$work/photo.v" 2300 900
else
  cp "$work/base.v" "$work/photo.v"
fi
vips copy "$work/photo.v" "$work/photo.jpg[Q=85]"
vips copy "$work/photo.v" "$work/photo.heic[Q=50]"
rm -f "$work"/*.v
i=1
while [ "$i" -le "$count" ]; do
  if [ $((i % 2)) -eq 0 ]; then ext=heic; else ext=jpg; fi
  cp "$work/photo.$ext" "$work/in/photo$(printf %03d "$i").$ext"
  i=$((i + 1))
done

with="$driver $work/with 1 1000 750 0 $(ls "$work"/in/* | tr '\n' ' ')"
without="$driver --no-analysis $work/without 1 1000 750 0 $(ls "$work"/in/* | tr '\n' ' ')"
hyperfine --style none --warmup 0 --runs "$runs" --export-csv "$work/times.csv" \
  --prepare "rm -rf $work/with $work/without; mkdir -p $work/with $work/without" \
  "$with" "$without" >/dev/null 2>&1
mean_of() { awk -F, -v n="$1" 'NR == n + 1 { printf "%.3f", $2 }' "$work/times.csv"; }
t_with=$(mean_of 1)
t_without=$(mean_of 2)

peak_of() {
  rm -rf "$work/with" "$work/without"; mkdir -p "$work/with" "$work/without"
  /usr/bin/time -f %M -o "$work/peak" sh -c "$1" >/dev/null
  cat "$work/peak"
}
m_with=$(peak_of "$with")
m_without=$(peak_of "$without")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v r="$1" 'BEGIN { print (r <= 1.2) ? "met" : "MISSED" }'; }
rt=$(ratio "$t_with" "$t_without")
rm_=$(ratio "$m_with" "$m_without")

echo
echo "Photo import with and without analysis: $count photos 4032 x 3024 (JPEG and HEIC) into a 1000 x 750 box, mean of $runs runs ($(nproc) cores)"
printf '  %-28s %9s s %9s KB peak\n' "with analysis" "$t_with" "$m_with"
printf '  %-28s %9s s %9s KB peak\n' "without analysis" "$t_without" "$m_without"
echo "  time with / without: $rt (target <= 1.2: $(verdict "$rt"))"
echo "  peak memory with / without: $rm_ (target <= 1.2: $(verdict "$rm_"))"
