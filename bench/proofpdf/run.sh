#!/bin/sh
# Proof PDF benchmark: the 100 spread pictures a photo book's preview writes (1000 x 500 PNG,
# as the designer draws them) turned into a proof PDF by albumist-tool, beside img2pdf putting
# the same pictures into a PDF, in the same run: time (hyperfine) and peak memory
# (/usr/bin/time), and whether the PDF's pages, turned back into pictures with pdftoppm, show
# the preview's pixels.
#
#   bench/proofpdf/run.sh [BUILD_DIR] [RUNS] [PAGES]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
runs=${2:-5}
pages=${3:-100}
cmake --build "$build" -j2 --target albumist-tool >/dev/null
tool="$build/bin/albumist-tool"

work=$(mktemp -d "${TMPDIR:-/tmp}/albumist-bench-proof-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Preview"
# One photo-like spread, each page a shade of it (drawing a hundred plasmas would take longer
# than the benchmark).
convert -size 1000x500 -seed 7 plasma:fractal -depth 8 "$work/base.png"
i=0
while [ "$i" -lt "$pages" ]; do
  vips linear "$work/base.png" "$work/Preview/$i.png" "1 0.9 1.1" "$((i % 40)) 0 $((40 - i % 40))" --uchar
  i=$((i + 1))
done
printf '<book typeId="17" pagenumber="%s"/>' "$pages" > "$work/Preview/preview.xml"
pictures=$(i=0; while [ "$i" -lt "$pages" ]; do printf '%s ' "$work/Preview/$i.png"; i=$((i + 1)); done)

hyperfine --warmup 1 --runs "$runs" --export-json "$work/times.json" \
  -n albumist "$tool proof-pdf $work/Preview $work/ours.pdf 时光旅行照片书" \
  -n img2pdf "img2pdf $pictures -o $work/reference.pdf" >/dev/null

peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
ours_kb=$(peak "$tool" proof-pdf "$work/Preview" "$work/ours.pdf" 时光旅行照片书)
# shellcheck disable=SC2086
reference_kb=$(peak img2pdf $pictures -o "$work/reference.pdf")

# Pages 1 and the middle one, at the proof's 150 dpi: the picture sits 18 pt (37.5 px) in.
middle=$((pages / 2 + 1))
pdftoppm -r 150 -f 1 -l 1 -png "$work/ours.pdf" "$work/first"
pdftoppm -r 150 -f "$middle" -l "$middle" -png "$work/ours.pdf" "$work/middle"
difference() {
  vips extract_area "$1" "$work/area.v" 38 38 1000 500
  vips cast "$work/area.v" "$work/shown.v" float
  vips cast "$2" "$work/source.v" float
  vips subtract "$work/shown.v" "$work/source.v" "$work/diff.v"
  vips abs "$work/diff.v" "$work/absdiff.v"
  vips avg "$work/absdiff.v"
}
first_diff=$(difference "$(ls "$work"/first*.png)" "$work/Preview/0.png")
middle_diff=$(difference "$(ls "$work"/middle*.png)" "$work/Preview/$((middle - 1)).png")

python3 - "$work/times.json" "$ours_kb" "$reference_kb" "$pages" "$first_diff" "$middle_diff" \
  "$(stat -c %s "$work/ours.pdf")" "$(stat -c %s "$work/reference.pdf")" <<'PY'
import json, sys
times = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
ours, ref = times["albumist"], times["img2pdf"]
ours_mb, ref_mb = int(sys.argv[2]) / 1024, int(sys.argv[3]) / 1024
pages = sys.argv[4]
print(f"proof PDF of {pages} spread pictures (1000 x 500), median of {len(ours['times'])} runs")
print(f"  albumist-tool proof-pdf: {ours['median']:.2f} s, peak {ours_mb:.0f} MB, {int(sys.argv[7]) / 1e6:.1f} MB file (target < 30 s)")
print(f"  img2pdf, same pictures:  {ref['median']:.2f} s, peak {ref_mb:.0f} MB, {int(sys.argv[8]) / 1e6:.1f} MB file")
print(f"  ratio time {ours['median'] / ref['median']:.2f}, memory {ours_mb / ref_mb:.2f}")
print(f"  pages turned back into pictures (pdftoppm, 150 dpi) vs the preview's: mean difference {float(sys.argv[5]):.2f} (first),"
      f" {float(sys.argv[6]):.2f} (middle) of 255")
PY
