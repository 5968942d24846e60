#!/usr/bin/env bash
# The installed program: builds the Debian packages from BUILD_DIR, installs them into this
# machine, runs the installed client offscreen as an ordinary user against the installed demo
# shop, checks that the user's XDG folders got the database and the downloaded templates (and
# that the works are kept there) and that nothing was written below the install prefix, then
# purges the packages and checks nothing is left there.
# The user keeps the web engine's sandbox, as a customer does.
# Usage: installed_program_test.sh BUILD_DIR. Exit 77 (skipped) without dpkg or root.
set -euo pipefail

build="$(realpath "${1:?usage: installed_program_test.sh BUILD_DIR}")"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
program_dir=/usr/lib/albumist
user=albumist-tester
packages=(albumist albumist-demo-shop)

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }
step() { echo "== $*"; }

command -v dpkg >/dev/null || skip "dpkg is not on this machine, so there is nothing to install the package with"
[ "$(id -u)" -eq 0 ] || skip "installing the package needs root (run as root, as CI does)"
grep -q '^ALBUMIST_SANITIZE:STRING=.\+' "$build/CMakeCache.txt" && skip "a sanitizer build is not packaged"
for p in "${packages[@]}"; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    skip "$p is installed on this machine already; this test does not replace it (dpkg --purge ${packages[*]} first)"
  fi
done

work="$(mktemp -d /tmp/albumist-install-test.XXXXXX)"
chmod 755 "$work"
shop_pid=""
created_user=0
cleanup() {
  set +e
  [ -n "$shop_pid" ] && kill "$shop_pid" 2>/dev/null && wait "$shop_pid" 2>/dev/null
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" && dpkg --purge "$p" >/dev/null 2>&1
  done
  # The web engine's helpers may outlive the client a moment, and userdel refuses a busy user.
  if [ "$created_user" -eq 1 ]; then
    for _ in $(seq 1 20); do userdel -r "$user" >/dev/null 2>&1 && break; sleep 0.5; done
  fi
  rm -rf "$work"
}
trap cleanup EXIT

step "building the packages"
start=$SECONDS
mapfile -t debs < <(bash "$source_dir/scripts/package.sh" "$build" | grep '\.deb$')
[ "${#debs[@]}" -eq 2 ] || fail "expected two packages, got: ${debs[*]:-none}"
echo "packaged in $((SECONDS - start)) s: ${debs[*]}"

step "installing them"
if ! dpkg -i "${debs[@]}" >"$work/dpkg.log" 2>&1; then
  DEBIAN_FRONTEND=noninteractive apt-get install -f -y -qq >>"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i"; }
fi
dpkg -L "${packages[@]}" | sort -u >"$work/package-files"
for f in /usr/bin/albumist /usr/bin/albumist-shopd "$program_dir/albumist" "$program_dir/albumist-installed" \
         "$program_dir/movies/editor/index.html" "$program_dir/movies/editor/vendor/konva.min.js" \
         "$program_dir/movies/preview/vendor/three.module.js" "$program_dir/movies/preview/vendor/three.core.js" \
         "$program_dir/Skin/Skin1/icon.png" "$program_dir/style/albumist.qss" "$program_dir/ElectronicAlbum/index.html" \
         /usr/share/applications/albumist.desktop /usr/share/icons/hicolor/48x48/apps/albumist.png \
         /usr/share/icons/hicolor/256x256/apps/albumist.png /usr/share/doc/albumist/copyright; do
  [ -e "$f" ] || fail "the package did not install $f"
done
# Every file below the program folder is the package's, before and after the run.
list_program_folder() { find "$program_dir" /usr/share/doc/albumist /usr/share/doc/albumist-demo-shop | sort; }
list_program_folder >"$work/before"
comm -23 "$work/before" "$work/package-files" >"$work/strangers"
[ -s "$work/strangers" ] && { cat "$work/strangers"; fail "files below the prefix that no package lists"; }

step "an ordinary user"
if ! id "$user" >/dev/null 2>&1; then
  useradd --create-home --shell /bin/bash "$user"
  created_user=1
fi
home="$(getent passwd "$user" | cut -d: -f6)"
rm -rf "$home/.config/albumist" "$home/.local/share/albumist" "$home/.local/state/albumist" "$home/.cache/albumist"

step "the installed demo shop"
albumist-shopd --port 0 --data "$work/shop" >"$work/shop.log" 2>&1 &
shop_pid=$!
port=""
for _ in $(seq 1 300); do
  port="$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]\+\).*/\1/p' "$work/shop.log" | head -n1)"
  [ -n "$port" ] && break
  kill -0 "$shop_pid" 2>/dev/null || { cat "$work/shop.log"; fail "the shop ended"; }
  sleep 0.2
done
[ -n "$port" ] || fail "the shop did not say its port"
host="127.0.0.1:$port"

# The user's own settings, read over the shipped ones: the shop on this run's port.
as_user() {
  runuser -u "$user" -- env -i HOME="$home" USER="$user" PATH=/usr/bin:/bin LANG=C.UTF-8 \
    QT_QPA_PLATFORM=offscreen "$@"
}
as_user mkdir -p "$home/.config/albumist"
bash "$source_dir/scripts/shop-config.sh" "$host" |
  as_user sh -c "cat > '$home/.config/albumist/AlbumistConfig.INI'"

touch "$work/stamp"
sleep 1  # a file written after this is newer than the stamp on any file system's clock

step "the installed client, as $user"
(cd "$home" && as_user timeout 120 env ALBUMIST_EXIT_AFTER_SHOW=1 albumist) >"$work/client.log" 2>&1 || {
  cat "$work/client.log"
  fail "the installed client did not start and show its window"
}
step "the installed tool sees the same folders, as $user"
config="$(as_user albumist-tool config)"
grep -q "^FShopUrl.*$host" <<<"$config" || fail "the tool does not read the user's settings"
data="$home/.local/share/albumist"
grep -q "^FWorkRoot.*$data/UserData/Work/%s/" <<<"$config" || { echo "$config"; fail "works are not kept in $data"; }

step "where it was written"
[ -f "$data/Data/TynDiy.db" ] || fail "no database in $data/Data"
[ -f "$data/Template/pg.xml" ] || { find "$data"; fail "the client downloaded nothing into $data/Template"; }
find "$home/.local/share/albumist" "$home/.config/albumist" "$home/.local/state/albumist" "$home/.cache/albumist" \
  -maxdepth 2 2>/dev/null | sed "s|^$home/|  ~/|" || true
stray="$(find "$home" -newer "$work/stamp" -user "$user" \
  ! -path "$home/.local/share/*" ! -path "$home/.config/*" ! -path "$home/.local/state/*" ! -path "$home/.cache/*" \
  ! -path "$home/.local/share" ! -path "$home/.local/state" ! -path "$home/.local" ! -path "$home/.config" \
  ! -path "$home/.cache" ! -path "$home" ! -path "$home/.pki*" 2>/dev/null || true)"
[ -z "$stray" ] && echo "nothing written in $home outside the XDG folders" || fail "written outside the XDG folders: $stray"

changed="$(find "$program_dir" /usr/share/applications /usr/share/icons/hicolor /usr/share/doc/albumist* \
  /usr/bin/albumist* -newer "$work/stamp" 2>/dev/null || true)"
[ -z "$changed" ] || fail "written below the install prefix during the run: $changed"
list_program_folder >"$work/after"
diff -u "$work/before" "$work/after" || fail "the program folder changed during the run"
echo "nothing written below /usr"

step "purging the packages"
dpkg --purge "${packages[@]}" >>"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg --purge"; }
left="$(while read -r f; do if [ -e "$f" ] && [ ! -d "$f" ]; then echo "$f"; fi; done <"$work/package-files")"
[ -z "$left" ] || fail "left after purging: $left"
[ ! -e "$program_dir" ] || fail "$program_dir is still there"
[ -f "$data/Data/TynDiy.db" ] || fail "purging the package removed the user's works"
echo "nothing left below /usr; the user's works stay in $data"

echo "installed program test: passed"
