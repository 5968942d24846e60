#!/bin/sh
# Photo-copy benchmark: the client's ScaleImage and CompressImage beside vipsthumbnail,
# ImageMagick convert and vips resize, on the same generated photos in the same run.
#
#   bench/images/run.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR must be configured with -DALBUMIST_BUILD_BENCH=ON (default: build-images beside this
# checkout). Needs vips, vipsthumbnail, convert, hyperfine and GNU time.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-images}
runs=${2:-3}
count=20

ninja -C "$build" -j2 bench_images_driver albumist-tool >/dev/null
driver=$build/bin/bench_images_driver
tool=$build/bin/albumist-tool
# The real ImageMagick binary, not a wrapper that may stand in front of it on PATH.
convert=$(command -v convert-im6.q16 || command -v /usr/bin/convert || command -v convert)

work=$(mktemp -d "${TMPDIR:-/tmp}/albumist-bench-images-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Photo-like content: a colour gradient with fine noise, a fresh noise pattern per photo. The
# JPEG quality sets the file size (about 2 MB at 77, about 3 MB at 86 for 4000 x 3000).
make_photos() {  # folder quality ["width height"] [count]
  mkdir -p "$1"
  i=1
  while [ $i -le "${4:-$count}" ]; do
    make_photo "$1/photo$(printf %02d $i).jpg" "$2" "${3:-4000 3000}" $i
    i=$((i + 1))
  done
}
make_photo() {  # file quality "width height" seed
  set -- "$1" "$2" $3 "$4"
  vips xyz "$work/xy.v" "$3" "$4"
  vips linear "$work/xy.v" "$work/rg.v" "$(awk -v w="$3" -v h="$4" 'BEGIN { print 255 / w, 255 / h }')" "0 0"
  vips bandmean "$work/rg.v" "$work/b.v"
  vips bandjoin "$work/rg.v $work/b.v" "$work/gradient.v"
  vips gaussnoise "$work/noise.v" "$3" "$4" --sigma 8 --mean 0 --seed "$5"
  vips add "$work/gradient.v" "$work/noise.v" "$work/sum.v"
  vips cast "$work/sum.v" "$1[Q=$2]" uchar
  rm -f "$work"/*.v
}

mb() { awk -v b="$1" 'BEGIN { printf "%.2f", b / 1048576 }'; }
folder_mb() { mb "$(cat "$1"/*.jpg | wc -c)"; }

# Peak resident memory (KB) of a command line run once through sh.
peak_kb() {
  /usr/bin/time -f %M -o "$work/time.txt" sh -c "$1" >/dev/null 2>&1
  tail -n 1 "$work/time.txt"
}

# Wall time (s, mean of $runs runs) of each command; fills $work/NAME.csv.
measure() {  # name command...
  name=$1
  shift
  hyperfine --style none --warmup 1 --runs "$runs" --export-csv "$work/$name.csv" "$@" >/dev/null 2>&1
}
mean_of() { awk -F, -v n="$2" 'NR == n + 1 { printf "%.3f", $2 }' "$work/$1.csv"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v v="$1" -v limit="$2" -v op="$3" 'BEGIN { ok = (op == "le") ? v <= limit : v >= limit; print ok ? "met" : "MISSED" }'; }

echo "Generating $count photos of 4000 x 3000 (about 2 MB and about 3 MB)..."
make_photos "$work/in2mb" 77
make_photos "$work/in3mb" 86
echo "  2 MB set: $(folder_mb "$work/in2mb") MB in total; 3 MB set: $(folder_mb "$work/in3mb") MB in total"

# --- Reduction into a 1000 x 750 box (the photo import) ---------------------------------------
mkdir -p "$work/scale-ours" "$work/scale-vt" "$work/scale-im"
ours="$driver scale 1000 750 $work/scale-ours $work/in2mb/*.jpg"
vt="vipsthumbnail -s 1000x750 -o $work/scale-vt/%s.jpg $work/in2mb/*.jpg"
im="for f in $work/in2mb/*.jpg; do $convert \"\$f\" -resize 1000x750 $work/scale-im/\$(basename \"\$f\"); done"
measure scale "$ours" "$vt" "$im"
s_ours=$(mean_of scale 1); s_vt=$(mean_of scale 2); s_im=$(mean_of scale 3)
m_ours=$(peak_kb "$ours"); m_vt=$(peak_kb "$vt"); m_im=$(peak_kb "$im")
echo
echo "ScaleImage: $count photos 4000 x 3000 (~2 MB) into 1000 x 750, mean of $runs runs"
echo "  result: $(vipsheader "$work/scale-ours/photo01.jpg" | sed "s/^[^:]*: //")"
printf '  %-34s %8s s  %8s MB peak\n' "ScaleImage (bench_images_driver)" "$s_ours" "$(mb $((m_ours * 1024)))"
printf '  %-34s %8s s  %8s MB peak\n' "vipsthumbnail" "$s_vt" "$(mb $((m_vt * 1024)))"
printf '  %-34s %8s s  %8s MB peak\n' "convert -resize (per photo)" "$s_im" "$(mb $((m_im * 1024)))"
r1=$(ratio "$s_ours" "$s_vt"); r2=$(ratio "$s_im" "$s_ours"); r3=$(ratio "$m_ours" "$m_vt")
echo "  wall time ours / vipsthumbnail:   $r1  (target <= 1.25: $(verdict "$r1" 1.25 le))"
echo "  speed-up over convert:            $r2  (target >= 2.5: $(verdict "$r2" 2.5 ge))"
echo "  peak memory ours / vipsthumbnail: $r3  (target <= 1.5: $(verdict "$r3" 1.5 le))"

# --- Packed copy into a 2000 x 1500 box (export and upload) -----------------------------------
mkdir -p "$work/pack-ours" "$work/pack-tool" "$work/pack-vips"
ours="$driver compress 2000 1500 1048576 80 $work/pack-ours $work/in3mb/*.jpg"
tool_loop="for f in $work/in3mb/*.jpg; do $tool compress-image \"\$f\" $work/pack-tool/\$(basename \"\$f\") 2000 1500 1048576 80 1; done"
vr="for f in $work/in3mb/*.jpg; do vips resize \"\$f\" \"$work/pack-vips/\$(basename \"\$f\")[Q=80]\" 0.5; done"
measure pack "$ours" "$tool_loop" "$vr"
p_ours=$(mean_of pack 1); p_tool=$(mean_of pack 2); p_vr=$(mean_of pack 3)
n_ours=$(peak_kb "$ours"); n_tool=$(peak_kb "$tool_loop"); n_vr=$(peak_kb "$vr")
echo
echo "CompressImage: $count photos 4000 x 3000 (~3 MB) into 2000 x 1500 at quality 80, mean of $runs runs"
echo "  result: $(vipsheader "$work/pack-ours/photo01.jpg" | sed "s/^[^:]*: //"), $(folder_mb "$work/pack-ours") MB in total"
printf '  %-34s %8s s  %8s MB peak\n' "CompressImage (bench_images_driver)" "$p_ours" "$(mb $((n_ours * 1024)))"
printf '  %-34s %8s s  %8s MB peak\n' "albumist-tool compress-image" "$p_tool" "$(mb $((n_tool * 1024)))"
printf '  %-34s %8s s  %8s MB peak\n' "vips resize + JPEG save" "$p_vr" "$(mb $((n_vr * 1024)))"
echo "  wall time ours / vips resize:     $(ratio "$p_ours" "$p_vr") (one process), $(ratio "$p_tool" "$p_vr") (a process per photo)"
echo "  peak memory ours / vips resize:   $(ratio "$n_ours" "$n_vr")"

# --- One 50-megapixel photo: memory stays bounded ---------------------------------------------
mkdir -p "$work/in50mp" "$work/big"
make_photos "$work/in50mp" 85 "8660 5773" 1
big=$work/in50mp/photo01.jpg
b_ours=$(peak_kb "$driver scale 1000 750 $work/big $big")
b_vt=$(peak_kb "vipsthumbnail -s 1000x750 -o $work/big/vt-%s.jpg $big")
b_pack=$(peak_kb "$driver compress 2000 1500 1048576 80 $work/big $big")
echo
echo "One photo of 8660 x 5773 (50 megapixels, $(mb "$(wc -c < "$big")") MB; $(mb $((8660 * 5773 * 3))) MB decoded)"
printf '  %-34s %8s MB peak\n' "ScaleImage into 1000 x 750" "$(mb $((b_ours * 1024)))"
printf '  %-34s %8s MB peak\n' "vipsthumbnail into 1000 x 750" "$(mb $((b_vt * 1024)))"
printf '  %-34s %8s MB peak\n' "CompressImage into 2000 x 1500" "$(mb $((b_pack * 1024)))"
