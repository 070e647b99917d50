#!/usr/bin/env bash
# demo-data.sh: remakes the demonstration version's data files in demo/DATA.
#
# A fresh embedded database is filled with the demonstration nursery
# (scripts/demo/demo.sql); the program's own "Generate XML" (through
# verdanta_generate_briefcase) then writes the 38 briefcase files and the
# notes file from it, and these replace demo/DATA/*.xml. Nothing else in the
# repository is touched; commit demo/DATA afterwards.
#
# VERDANTA_DEMO_TARGET writes the files elsewhere, and VERDANTA_GENERATE_TOOL
# names a built verdanta_generate_briefcase to use instead of building one
# (the test that the committed files are current uses both).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VERDANTA_BUILD:-$top/build/release}"
target="${VERDANTA_DEMO_TARGET:-$top/demo/DATA}"

isql="$(command -v isql-fb || command -v isql || true)"
[ -n "$isql" ] || { echo "demo-data: isql-fb not found (run scripts/setup.sh)" >&2; exit 1; }

tool="${VERDANTA_GENERATE_TOOL:-}"
if [ -z "$tool" ]; then
  [ -f "$build/CMakeCache.txt" ] || (cd "$top" && cmake --preset release)
  cmake --build "$build" --target verdanta_generate_briefcase -- -j2
  tool="$build/bin/verdanta_generate_briefcase"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/DATA" "$work/REPORT" "$work/HELP" "$work/tmp"
bash "$top/scripts/create-database.sh" "$work/DATA/VERDANTA.IB"
{
  echo "SET NAMES UTF8;"
  echo "CONNECT '$work/DATA/VERDANTA.IB' USER 'SYSDBA';"
  cat "$top/scripts/demo/demo.sql"
  echo "COMMIT;"
} > "$work/load.sql"
"$isql" -q -b -i "$work/load.sql"

# No installation settings in the folder: the embedded database in DATA.
VERDANTA_HOME="$work" TMPDIR="$work/tmp" QT_QPA_PLATFORM=offscreen "$tool"

mkdir -p "$target"
rm -f "$target"/cds*.xml
cp "$work"/DATA/cds*.xml "$target/"
echo "demo-data: $(ls "$target"/cds*.xml | wc -l) files in $target"
