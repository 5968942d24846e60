#!/usr/bin/env bash
# Sets up and runs the client against the demo shop on this machine.
# Installs packages, builds, starts shopd on 127.0.0.1, points the client at it and opens its
# main window (the catalogue first; "我的作品" lists the works kept on this computer).
set -euo pipefail
cd "$(dirname "$0")/.."

port="${ALBUMIST_DEMO_PORT:-8890}"
data="${ALBUMIST_DEMO_DATA:-$HOME/.local/share/albumist-demo-shop}"

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
# Only what the demo runs (the client with its pages and skin, the shop, the tool): the tests
# are built by scripts/test.sh, and building them first would double the wait for the window.
cmake --build build -j"$(nproc)" --target albumist albumist_resources albumist_movies shopd shopd_web albumist-tool

bin="$PWD/build/bin"
shop_pid=""
if [ -x "$bin/shopd" ]; then
  mkdir -p "$data"
  "$bin/shopd" --port "$port" --data "$data" &
  shop_pid=$!
  # Wait until the shop answers (its first start renders the sample pictures).
  for _ in $(seq 1 100); do
    curl -fs -o /dev/null "http://127.0.0.1:$port/api/catalogue" && break
    sleep 0.2
  done
  trap '[ -n "$shop_pid" ] && kill "$shop_pid" 2>/dev/null || true' EXIT
fi

host="127.0.0.1:$port"
{
  bash scripts/shop-config.sh "$host"
  echo "LabelVersion=拾光印记 演示版"
  echo "LabelVersionUrl=http://$host/"
} > "$bin/AlbumistConfig.INI"

"$bin/albumist" "$@"
