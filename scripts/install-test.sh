#!/usr/bin/env bash
# Installs a built game into a temporary prefix with `cmake --install` and starts the installed
# copy there, headless: it must find its assets (and its font) from where it was installed, with
# no environment variable pointing at them, and the desktop files must be in place and valid.
#
# Usage: scripts/install-test.sh BUILD_FOLDER          (CTest runs it as InstallIntoAPrefixAndStart)
set -euo pipefail
build=${1:?usage: install-test.sh BUILD_FOLDER}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
unset CINDERVALE_ASSETS_DIR CINDERVALE_FONT CINDERVALE_DATA_DIR
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

fail() {
  echo "install-test: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
  cat "$work/install.log" >&2
  fail "cmake --install failed"
}

id=com.fernwick.cindervale
for f in bin/cindervale share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/256x256/apps/$id.png \
  share/icons/hicolor/48x48/apps/$id.png share/cindervale/assets/scenes.json \
  share/cindervale/assets/fonts/wqy-microhei.ttc; do
  [ -s "$prefix/$f" ] || fail "missing after install: $f"
done
python3 - "$prefix/share/icons/hicolor/256x256/apps/$id.png" <<'PY' || fail "the 256 px icon is not a 256 x 256 PNG"
import struct, sys
data = open(sys.argv[1], "rb").read(24)
assert data[:8] == b"\x89PNG\r\n\x1a\n"
assert struct.unpack(">II", data[16:24]) == (256, 256)
PY

# Both validators come with scripts/setup.sh (appstream, desktop-file-utils).
command -v appstreamcli >/dev/null || fail "appstreamcli is missing: run scripts/setup.sh"
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing: run scripts/setup.sh"
appstreamcli validate --pedantic --no-net "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "appstreamcli does not accept the metainfo"
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "the .desktop file is invalid"

# Moved away from where it was built, into a folder of its own: only the installed assets exist
# for it. Run from another folder, so nothing is found by the working directory either.
game="$prefix/bin/cindervale"
cd "$work"
version=$("$game" --version)
[[ "$version" =~ ^Cindervale\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed '$version'"

"$game" --headless --level 3 --frames 30 --screenshot "$work/level.png" --data-dir "$work/data" \
  >"$work/run.log" 2>&1 || {
  cat "$work/run.log" >&2
  fail "the installed game did not run"
}
if grep -Ei "missing|no assets folder|no font|broken" "$work/run.log" >&2; then
  fail "the installed game did not find all of its assets"
fi
[ -s "$work/level.png" ] || fail "no screenshot"

"$game" --headless --autoplay --level 3 --seed 7 --data-dir "$work/data" >"$work/autoplay.log" 2>&1 || true
grep -E "^result: (WIN|LOSE) level=3" "$work/autoplay.log" >/dev/null || {
  cat "$work/autoplay.log" >&2
  fail "the installed game's autoplay printed no result"
}
echo "install-test: installed into $prefix; $version runs from there: passed"
