#!/bin/sh
# Start-up benchmark: the client from its start to its first painted main window, with a stored
# catalogue of 5,000 products, beside the smallest Qt Widgets + web view window doing the same,
# in the same run. Both end right after their first paint (the client through
# ALBUMIST_EXIT_AFTER_SHOW=1).
#
#   bench/startup/run.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR must be configured with -DALBUMIST_BUILD_BENCH=ON (default: build beside this
# checkout). Needs hyperfine and python3. Runs on Qt's offscreen platform unless
# QT_QPA_PLATFORM says otherwise.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
runs=${2:-10}
products=${ALBUMIST_BENCH_PRODUCTS:-5000}

cmake --build "$build" -j2 --target albumist albumist_resources bench_startup_catalogue bench_startup_reference >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/albumist-bench-startup-XXXXXX")
trap 'rm -rf "$work"' EXIT

# A program folder of its own: the executable, its skin and styles, a shop that is not there
# (the background catalogue download fails at once and changes nothing), and the catalogue.
client=$work/client
mkdir -p "$client"
cp "$build/bin/albumist" "$client/"
cp -r "$build/bin/Skin" "$build/bin/style" "$client/"
printf '[Manage]\r\nTmpService=127.0.0.1:9\r\nRegUrl=127.0.0.1:9\r\nDiyUrl=127.0.0.1:9\r\nUIUrlLeft=http://127.0.0.1:9/clientpage/category.aspx\r\n' \
  >"$client/AlbumistConfig.INI"
"$build/bin/bench_startup_catalogue" "$client/" "$products"
# The database is created on the first start; measure the starts after it.
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} QTWEBENGINE_DISABLE_SANDBOX=1 ALBUMIST_EXIT_AFTER_SHOW=1 "$client/albumist"

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" QTWEBENGINE_DISABLE_SANDBOX=1 ALBUMIST_EXIT_AFTER_SHOW=1
hyperfine --warmup 2 --runs "$runs" --export-json "$work/times.json" \
  -n client "$client/albumist" \
  -n reference "$build/bin/bench_startup_reference"

python3 - "$work/times.json" "$products" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
client, reference = results["client"], results["reference"]
print()
print(f"start-up to the first painted window ({sys.argv[2]} stored products)")
for name, r in (("client", client), ("reference", reference)):
    print(f"  {name:<10} {r['mean'] * 1000:8.1f} ms  ± {r['stddev'] * 1000:5.1f} ms")
print(f"  ratio      {client['mean'] / reference['mean']:8.2f}  (client / reference; target <= 1.5)")
PY
