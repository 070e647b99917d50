#!/usr/bin/env bash
# Builds Verdanta, installs it into build/stage with its database (created only
# when missing, never overwritten) and starts it. Arguments go to the program
# ("/DEBUG" shows the debug window).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$top/scripts/setup.sh"
bash "$top/scripts/build.sh" release
stage="${VERDANTA_STAGE:-$top/build/stage}"
cmake --install "$top/build/release" --prefix "$stage" >/dev/null
mkdir -p "$stage/DATA" "$stage/REPORT" "$stage/HELP"
if [ ! -e "$stage/DATA/VERDANTA.IB" ]; then
  bash "$top/scripts/create-database.sh" "$stage/DATA/VERDANTA.IB"
fi
cd "$stage"
exec "$stage/Verdanta" "$@"
