#!/usr/bin/env bash
# Installs every Debian package that building, testing, benchmarking and the demo need.
# Idempotent and non-interactive; safe to run on a fresh machine or again on a set-up one.
# With --check it installs nothing: it names what is missing and fails when anything is.
set -euo pipefail

check_only=0
[ "${1:-}" = "--check" ] && check_only=1

packages=(
  # toolchain and test frameworks
  build-essential cmake ninja-build pkg-config ccache
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # core libraries
  libvips-dev libzip-dev libcurl4-openssl-dev libpugixml-dev libsqlitecpp-dev libsqlite3-dev
  nettle-dev libsimpleini-dev libcpp-httplib-dev libfontconfig-dev libpango1.0-dev libcairo2-dev
  # photos from phones (HEIC/AVIF through libvips' HEIF module), faces in photos and their cascades
  libheif1 libopencv-objdetect-dev opencv-data
  # lunar dates, festivals and solar terms on calendars
  liblunar-date-dev
  # GUI: widgets, embedded browser and its script bridge
  qt6-base-dev qt6-webengine-dev qt6-webchannel-dev libgl-dev
  # the upload manager's window hint to the X11 window manager (off the task bar, placed freely)
  libxcb1-dev
  # Qt's own texts (message box buttons, the file chooser) in Chinese
  qt6-translations-l10n
  # fonts with Chinese glyphs (demo fonts, text images, screenshots)
  fonts-noto-cjk fonts-wqy-zenhei fontconfig
  # benchmarks' reference tools and image tools for tests
  libvips-tools imagemagick hyperfine time img2pdf
  # proof PDFs turned back into pictures in the tests
  poppler-utils
  # looking at windows and pages as a person would
  xvfb xauth xdotool
  # the demo script waits for the shop with curl
  curl
  # the fuzz build (scripts/fuzz.sh): clang with libFuzzer and the sanitizer runtimes
  clang libclang-rt-dev
  # the Debian packages: the icon rendered from SVG, the library dependencies (dpkg-shlibdeps
  # needs file and dpkg-dev)
  librsvg2-bin dpkg-dev file
  # tests: real photographs of people (scikit-image's public-domain samples) for the face tests
  python3-skimage
  # tests: a decimal-comma locale for the number texts, a strict XML parser (Python's expat)
  locales python3
)

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

# The number-text tests run under de_DE.UTF-8 to show that no number follows the locale.
ensure_locale() {
  locale -a 2>/dev/null | grep -qix 'de_DE.utf8' && return 0
  $SUDO sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
  echo "install-deps: generated locale de_DE.UTF-8"
}

# The designer pages' libraries come from the npm registry at the versions of their lock file.
movies_dir="$(cd "$(dirname "$0")/.." && pwd)/resources/movies"
movie_libraries_present() {
  [ -f "$movies_dir/node_modules/konva/konva.min.js" ] && [ -f "$movies_dir/node_modules/three/build/three.core.js" ]
}
ensure_movie_libraries() {
  if ! command -v npm >/dev/null; then
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get install -y -qq --no-install-recommends nodejs npm
  fi
  movie_libraries_present && return 0
  (cd "$movies_dir" && npm ci --ignore-scripts --no-audit --no-fund >/dev/null)
  echo "install-deps: installed the designer pages' libraries"
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

command -v node >/dev/null && movie_libraries_present || missing+=("(npm: resources/movies)")

if [ "$check_only" -eq 1 ]; then
  [ ${#missing[@]} -eq 0 ] && exit 0
  echo "missing packages: ${missing[*]}" >&2
  echo "run first: bash scripts/install-deps.sh" >&2
  exit 1
fi

missing_debs=()
for p in "${missing[@]}"; do [ "$p" = "(npm: resources/movies)" ] || missing_debs+=("$p"); done
missing=("${missing_debs[@]+"${missing_debs[@]}"}")
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
else
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
  echo "install-deps: installed ${missing[*]}"
fi
ensure_locale
ensure_movie_libraries
