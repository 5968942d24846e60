#!/bin/sh
# Download benchmark: 200 template pictures of 20-200 KB from the demo shop on loopback, fetched
# by the client's downloader (ten workers) beside curl --parallel --parallel-max 10 fetching the
# same 200 addresses into a folder, in the same run. Prints wall times, their ratio and our
# peak memory.
#
#   bench/downloads/run.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR must be configured with -DALBUMIST_BUILD_BENCH=ON (default: build beside this
# checkout). Needs curl, hyperfine and GNU time.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
runs=${2:-10}
count=200
scale=0.5000

ninja -C "$build" -j2 bench_downloads_driver shopd >/dev/null
driver=$build/bin/bench_downloads_driver

work=$(mktemp -d "${TMPDIR:-/tmp}/albumist-bench-downloads-XXXXXX")
shop_pid=
cleanup() {
  [ -n "$shop_pid" ] && kill "$shop_pid" 2>/dev/null && wait "$shop_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The shop prepares its sample data on the first start, then serves whatever is in it.
"$build/bin/shopd" --port 0 --data "$work/shop" --quiet >"$work/shop.log" 2>&1 &
shop_pid=$!
i=0
while ! grep -q "listening on" "$work/shop.log"; do
  i=$((i + 1))
  [ $i -gt 600 ] && { echo "the demo shop did not start:"; cat "$work/shop.log"; exit 1; }
  sleep 0.1
done
host=$(sed -n 's/.*listening on \(127\.0\.0\.1:[0-9]*\).*/\1/p' "$work/shop.log" | head -n 1)

# 200 pictures of 20-200 KB, stored as originals and already at the scale asked for, so the
# shop only sends files and both clients measure the transfer.
echo "Placing $count pictures of 20-200 KB in the shop..."
mkdir -p "$work/shop/resources/originals" "$work/shop/resources/$scale"
keys=
total=0
i=1
while [ $i -le $count ]; do
  key=$(printf "2026121303bench%03d.jpg" $i)
  size=$(( (20 + (i * 7919) % 181) * 1024 ))
  head -c $size /dev/urandom >"$work/shop/resources/originals/$key"
  cp "$work/shop/resources/originals/$key" "$work/shop/resources/$scale/$key"
  keys="$keys $key"
  total=$((total + size))
  printf 'url = "http://%s/getImg.ashx?key=%s&s=%s"\noutput = "%s/curl/%s"\n' "$host" "$key" "$scale" "$work" "$key" >>"$work/curl.cfg"
  i=$((i + 1))
done
echo "  $(awk -v b=$total 'BEGIN { printf "%.1f", b / 1048576 }') MB in all"

mkdir -p "$work/client"
printf '[Manage]\r\nRegUrl=%s\r\nDiyUrl=%s\r\nShopUrl=%s\r\nTmpGetImage=%s\r\nTmpService=%s\r\nUploadHost=%s\r\n' \
  "$host" "$host" "$host" "$host" "$host" "$host" >"$work/client/AlbumistConfig.INI"

ours="$driver $work/client $scale$keys"
curl_cmd="curl --silent --fail --parallel --parallel-max 10 --config $work/curl.cfg"
hyperfine --style none --warmup 1 --runs "$runs" --export-csv "$work/times.csv" \
  --prepare "rm -rf $work/client/Template $work/curl; mkdir -p $work/curl" \
  "$ours" "$curl_cmd" >/dev/null 2>&1

# Both fetched everything, byte for byte.
rm -rf "$work/client/Template" "$work/curl"; mkdir -p "$work/curl"
$ours >"$work/ours.txt"
$curl_cmd
bad=0
for key in $keys; do
  cmp -s "$work/shop/resources/$scale/$key" "$work/client/Template/$scale/2026/12/13/03/${key#2026121303}" || bad=$((bad + 1))
  cmp -s "$work/shop/resources/$scale/$key" "$work/curl/$key" || bad=$((bad + 1))
done
rm -rf "$work/client/Template"
/usr/bin/time -f %M -o "$work/mem.txt" $ours >/dev/null
peak_kb=$(tail -n 1 "$work/mem.txt")

ours_s=$(awk -F, 'NR == 2 { printf "%.3f", $2 }' "$work/times.csv")
curl_s=$(awk -F, 'NR == 3 { printf "%.3f", $2 }' "$work/times.csv")
ratio=$(awk -v a="$ours_s" -v b="$curl_s" 'BEGIN { printf "%.2f", a / b }')
echo
echo "downloader: $(cat "$work/ours.txt"); files differing from the shop's: $bad"
printf '%-44s %8s s\n' "ours (DoDownLoadFiles, 10 workers)" "$ours_s"
printf '%-44s %8s s\n' "curl --parallel --parallel-max 10" "$curl_s"
echo "ratio ours/curl: $ratio (target <= 1.25: $(awk -v r="$ratio" 'BEGIN { print r <= 1.25 ? "met" : "MISSED" }'))"
echo "peak memory ours: $(awk -v k="$peak_kb" 'BEGIN { printf "%.1f", k / 1024 }') MB (target < 60: $(awk -v k="$peak_kb" 'BEGIN { print k < 61440 ? "met" : "MISSED" }'))"
[ $bad -eq 0 ]
