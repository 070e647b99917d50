#!/usr/bin/env bash
# tst_stagetwice.sh <source folder> <build folder>: scripts/stage.sh into a
# fresh folder, then again after the user set up the desk for a server and
# wrote an INI file, then again after the build's pass phrase changed. The
# user's settings, INI file and data survive; no private database appears
# for a server desk; the pass phrase follows the build.
set -uo pipefail
source_folder="$1"
build="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
stage="$work/stage"
conf="$stage/installation.conf"
failures=0
passes=0

check() {   # check <description> <command...>
  local what="$1"; shift
  if "$@"; then
    passes=$((passes + 1))
  else
    echo "FAIL: $what"
    failures=$((failures + 1))
  fi
}
value() {   # value <file> <key>
  sed -n "s/^$2=//p" "$1" | head -n1
}
stage_once() {
  bash "$source_folder/scripts/stage.sh" "$build" "$stage" >"$work/stage.log" 2>&1 \
    || { cat "$work/stage.log"; echo "FAIL: stage.sh failed"; exit 1; }
}

# A fresh folder: the build's settings (private) and a private database.
stage_once
check "settings copied from the build" cmp -s "$build/bin/installation.conf" "$conf"
check "settings private" test "$(stat -c %a "$conf")" = 600
check "private database created" test -s "$stage/DATA/VERDANTA.IB"

# The user sets the desk up for a server; the private database goes.
sed -i 's|^DatabaseLocation=.*|DatabaseLocation=dbhost/3051:/srv/verdanta/VERDANTA.IB|' "$conf"
sed -i 's|^DatabasePassword=.*|DatabasePassword=chosen-by-the-user|' "$conf"
rm "$stage/DATA/VERDANTA.IB"
printf '[TForm_Main]\n(TForm)_Height=700\n' >"$stage/Verdanta.ini"
printf 'kept' >"$stage/DATA/cdsPLANT.xml"
cp "$conf" "$work/edited.conf"
cp "$stage/Verdanta.ini" "$work/edited.ini"

stage_once
check "edited settings kept" cmp -s "$work/edited.conf" "$conf"
check "settings still private" test "$(stat -c %a "$conf")" = 600
check "INI file kept" cmp -s "$work/edited.ini" "$stage/Verdanta.ini"
check "data folder kept" test "$(cat "$stage/DATA/cdsPLANT.xml")" = kept
check "no private database for a server desk" test ! -e "$stage/DATA/VERDANTA.IB"

# A pass phrase other than the build's (a build folder made anew): only that
# value follows the build.
sed -i 's|^ResourcePassPhrase=.*|ResourcePassPhrase=of-an-older-build|' "$conf"
stage_once
check "pass phrase of the build" \
  test "$(value "$conf" ResourcePassPhrase)" = "$(value "$build/bin/installation.conf" ResourcePassPhrase)"
check "server location kept" test "$(value "$conf" DatabaseLocation)" = "dbhost/3051:/srv/verdanta/VERDANTA.IB"
check "password kept" test "$(value "$conf" DatabasePassword)" = "chosen-by-the-user"
check "nothing else changed" \
  diff <(grep -v '^ResourcePassPhrase=' "$work/edited.conf") <(grep -v '^ResourcePassPhrase=' "$conf")
check "settings private after the change" test "$(stat -c %a "$conf")" = 600
check "no secret in the install's output" bash -c '! grep -q -e chosen-by-the-user -e "$1" "$2"' _ \
  "$(value "$build/bin/installation.conf" ResourcePassPhrase)" "$work/stage.log"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
