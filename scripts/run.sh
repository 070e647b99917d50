#!/usr/bin/env bash
# Builds Verdanta, installs it into build/stage (keeping the user's
# installation.conf, INI file and data; see stage.sh) with its database when
# the settings name no server, and starts it. Arguments go to the program
# ("/DEBUG" shows the debug window).
#
# run.sh --demo [arguments]: the demonstration version instead, staged into
# build/demo-stage (VERDANTA_DEMO_STAGE) with the files of demo/DATA and no
# database (see stage.sh).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
demo=()
if [ "${1:-}" = "--demo" ]; then
  shift
  demo=(--demo)
fi
bash "$top/scripts/setup.sh"
bash "$top/scripts/build.sh" release
if [ ${#demo[@]} -gt 0 ]; then
  stage="${VERDANTA_DEMO_STAGE:-$top/build/demo-stage}"
else
  stage="${VERDANTA_STAGE:-$top/build/stage}"
fi
bash "$top/scripts/stage.sh" "$top/build/release" "$stage" "${demo[@]}"
cd "$stage"
exec "$stage/Verdanta" "$@"
