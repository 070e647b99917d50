#!/usr/bin/env bash
# stage.sh <build folder> <stage folder>: installs the built program into the
# stage folder and gives it a database when it needs one.
#
# What is already in the stage folder is the user's: installation.conf is
# copied from the build only when missing (see
# src/resources/install-installation-settings.cmake), and the INI file and
# DATA/ are never written here. DATA/VERDANTA.IB is created only when it is
# missing and the installation settings name no server.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:?usage: stage.sh <build folder> <stage folder>}"
stage="${2:?usage: stage.sh <build folder> <stage folder>}"
cmake --install "$build" --prefix "$stage" >/dev/null
mkdir -p "$stage/DATA" "$stage/REPORT" "$stage/HELP"

# DatabaseLocation of the [Installation] section, as the program reads it:
# section and key without regard to case, the first entry, blanks trimmed.
database_location() {
  awk '
    /^[ \t]*\[/ { section = tolower($0); gsub(/[ \t\r]/, "", section); next }
    section == "[installation]" && !found {
      eq = index($0, "=")
      if (eq == 0) next
      key = tolower(substr($0, 1, eq - 1)); gsub(/[ \t]/, "", key)
      if (key != "databaselocation") next
      value = substr($0, eq + 1); gsub(/^[ \t]+|[ \t\r]+$/, "", value)
      found = 1
    }
    END { print value }' "$1"
}

location="$(database_location "$stage/installation.conf")"
if [ -n "$location" ]; then
  echo "stage: the database is on a server ($location); no private database made"
elif [ ! -e "$stage/DATA/VERDANTA.IB" ]; then
  bash "$top/scripts/create-database.sh" "$stage/DATA/VERDANTA.IB"
fi
