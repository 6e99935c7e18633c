#!/usr/bin/env bash
# Installs the Debian packages the engine, its tools and its tests need.
# Idempotent: packages already present are not fetched again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libgl-dev libegl-dev libgl1-mesa-dri
  glslang-dev glslang-tools spirv-cross libspirv-cross-c-shared-dev
  libopenal-dev libsndfile1-dev
  libgtk-3-dev
  libfreetype-dev fonts-dejavu-core
  libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  clang clang-format clang-tidy libclang-rt-14-dev x11-utils openbox libx11-dev libxext-dev libxrender-dev libxtst-dev
  desktop-file-utils appstream dpkg-dev lintian
)

"$(dirname "$0")/install-packages.sh" "${packages[@]}"
