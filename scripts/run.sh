#!/usr/bin/env bash
# Builds Verdanta, installs it into build/stage (keeping the user's
# installation.conf, INI file and data; see stage.sh) with its database when
# the settings name no server, and starts it. Arguments go to the program
# ("/DEBUG" shows the debug window).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$top/scripts/setup.sh"
bash "$top/scripts/build.sh" release
stage="${VERDANTA_STAGE:-$top/build/stage}"
bash "$top/scripts/stage.sh" "$top/build/release" "$stage"
cd "$stage"
exec "$stage/Verdanta" "$@"
