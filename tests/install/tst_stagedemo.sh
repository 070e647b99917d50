#!/usr/bin/env bash
# tst_stagedemo.sh <source folder> <build folder>: scripts/stage.sh --demo
# into a fresh folder gives the demonstration files, the help pages and no database; staging
# again keeps what the user changed in them; a folder with a database is
# refused, since the program would take the database over the files.
set -uo pipefail
source_folder="$1"
build="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
stage="$work/stage"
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
stage_demo() {
  bash "$source_folder/scripts/stage.sh" "$build" "$stage" --demo >"$work/stage.log" 2>&1
}

check "fresh folder staged" stage_demo
check "no database" test ! -e "$stage/DATA/VERDANTA.IB"
check "the demonstration files" diff -r "$source_folder/demo/DATA" "$stage/DATA"
check "the program" test -x "$stage/Verdanta"
check "the help pages" diff -r "$source_folder/help/VERDANTA" "$stage/HELP/VERDANTA"

# The user's changes to the demonstration survive the next staging.
printf 'changed' >"$stage/DATA/cdsPLANT.xml"
check "staged again" stage_demo
check "changed file kept" test "$(cat "$stage/DATA/cdsPLANT.xml")" = changed

# A database beside the files would be chosen over them.
: >"$stage/DATA/VERDANTA.IB"
check "folder with a database refused" bash -c "! bash '$source_folder/scripts/stage.sh' '$build' '$stage' --demo 2>/dev/null"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
