#!/usr/bin/env bash
# Makes the Debian package from a build folder (cpack -G DEB) into a folder of its own, shows
# its control data and contents, and checks it: the files a player needs are there, Depends
# names the shared libraries the game links, and lintian finds no errors.
#   debian-package.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

(cd "$build" && cpack -G DEB -B "$out" > "$out/cpack.log") || { cat "$out/cpack.log"; exit 1; }
deb=$(echo "$out"/qelgame_*_amd64.deb)
dpkg-deb --info "$deb"
contents=$(dpkg-deb --contents "$deb" | awk '{ print $6 }')
# Everything but the many single assets.
grep -v '^\./usr/share/qelgame/assets/.' <<< "$contents"

id=org.qelwyn.qelgame
failures=0
for file in usr/games/qelgame usr/share/qelgame/assets/level_act1.qel3d usr/share/qelgame/shaders/perpixel.sh \
            usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml usr/share/man/man6/qelgame.6.gz \
            usr/share/icons/hicolor/{48x48,128x128,256x256}/apps/$id.png usr/share/doc/qelgame/copyright; do
  grep -qx "\./$file" <<< "$contents" || { echo "missing from the package: /$file"; failures=$((failures + 1)); }
done
depends=$(dpkg-deb --field "$deb" Depends)
for library in libc6 libsdl2-2.0-0 libopenal1 libgtk-3-0 libsndfile1 libepoxy0 libgl1 libgl1-mesa-dri; do
  [[ "$depends, " == *"$library "* || "$depends, " == *"$library,"* ]] || { echo "Depends lacks $library: $depends"; failures=$((failures + 1)); }
done
lintian --fail-on error "$deb" || failures=$((failures + 1))
echo "Debian package check failures: $failures"
[ "$failures" -eq 0 ]
