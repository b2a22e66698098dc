#!/usr/bin/env bash
# Builds the Debian package from the default build (build/, already built: it reuses the
# binaries, builds nothing new) and checks it: the files it holds, its Section and Depends,
# the launcher entry and the metadata it carries, through desktop-file-validate and
# appstreamcli, and the packed programs run from an unpacked copy. The package is left in
# build/ (skyway-stunts_VERSION_ARCH.deb).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${SKYWAY_BUILD_DIR:-build}
app_id=com.skyway.stunts

rm -f "$build"/skyway-stunts_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/skyway-stunts_*.deb)
echo "package: $deb ($(du -h "$deb" | cut -f1))"

fail() { echo "package: $*"; exit 1; }
dpkg-deb -I "$deb"
section=$(dpkg-deb -f "$deb" Section)
depends=$(dpkg-deb -f "$deb" Depends)
[ "$section" = games ] || fail "Section is '$section', not games"
for needed in libc6 libsdl2 libopenal1 libsqlite3 libbullet libgl1; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/bin/skyway ./usr/bin/skyway-levels \
  ./usr/share/skyway/app-settings.json ./usr/share/skyway/scenes/Stunt_GamePlay.json \
  ./usr/share/applications/$app_id.desktop ./usr/share/metainfo/$app_id.metainfo.xml \
  ./usr/share/icons/hicolor/64x64/apps/$app_id.png \
  ./usr/share/icons/hicolor/128x128/apps/$app_id.png \
  ./usr/share/icons/hicolor/256x256/apps/$app_id.png \
  ./usr/share/icons/hicolor/scalable/apps/$app_id.svg ./usr/share/man/man6/skyway.6; do
  grep -qxF "$file" <<<"$contents" || fail "the package lacks $file"
done
# Only the two programs: no test, benchmark or fuzz binary.
programs=$(grep -c '^\./usr/bin/.' <<<"$contents" || true)
[ "$programs" = 2 ] || fail "the package has $programs programs in /usr/bin, not 2"
echo "package: $(wc -l <<<"$contents") entries; Section $section; Depends $depends"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net --pedantic "$unpacked/usr/share/metainfo/$app_id.metainfo.xml"
echo "package: launcher entry and metadata valid"

# The packed (stripped) programs run from where the package put them, on its data: from /,
# with the player's data in a scratch XDG_DATA_HOME.
answer=$(cd / && printf 'scene\nquit\n' | XDG_DATA_HOME="$unpacked/xdg" \
  "$unpacked/usr/bin/skyway" --headless --script - 2>/dev/null)
[ "$answer" = Stunt_Start ] || fail "the packed game answered '$answer', not Stunt_Start"
[ -f "$unpacked/xdg/skyway-stunts/progress.db" ] || fail "the packed game kept no progress store"
(cd / && "$unpacked/usr/bin/skyway-levels" check Ramps01 >/dev/null) ||
  fail "the packed level tool cannot check a level"
echo "package: the packed game and level tool run on the packed data"
