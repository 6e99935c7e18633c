#!/usr/bin/env bash
# Builds SDL2 for WebAssembly from Debian's own source package (the version the desktop build
# links), because emscripten's SDL2 port is downloaded at build time and this build works offline.
# The result is cached: build-web/sdl2/install is reused while its stamp names this version.
set -euo pipefail
cd "$(dirname "$0")/.."

version=2.26.5+dfsg-1
root=$PWD/build-web/sdl2
install=$root/install
stamp=$install/.version
[ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ] && exit 0

sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
if ! apt-get source --print-uris "libsdl2=$version" 2>/dev/null | grep -q dsc; then
  # apt-get source needs the source index, which a default install leaves out.
  $sudo_cmd tee /etc/apt/sources.list.d/qel-web-src.sources >/dev/null <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  $sudo_cmd apt-get update -qq
fi

rm -rf "$root"
mkdir -p "$root/download"
# apt checks the files against the signed source index; dpkg-source's own look at the
# signature would only warn that this machine lacks the uploader's key.
(cd "$root/download" && apt-get source --download-only -qq "libsdl2=$version" >"$root/download.log" 2>&1)
dpkg-source -x "$root"/download/libsdl2_*.dsc "$root/source" >"$root/unpack.log" 2>&1

# No threads: the game is built without pthreads, so SDL must not start any.
emcmake cmake -S "$root/source" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$install" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >"$root/configure.log"
cmake --build "$root/build" --parallel "${QEL_WEB_JOBS:-2}" >"$root/build.log"
cmake --install "$root/build" >"$root/install.log"
echo "$version" >"$stamp"
