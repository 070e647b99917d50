#!/usr/bin/env bash
# stage.sh <build folder> <stage folder> [--demo]: installs the built program
# into the stage folder and gives it a database when it needs one.
#
# --demo stages the demonstration version instead: no database at all, and
# the demonstration files of demo/DATA copied into DATA/ when it holds no
# briefcase files yet (what the user changed there is kept; remove DATA/ to
# start again from the shipped files). The program then finds no database
# and every briefcase file, and runs on the files.
#
# What is already in the stage folder is the user's: installation.conf is
# copied from the build only when missing (see
# src/resources/install-installation-settings.cmake), and the INI file and
# DATA/ are never written here. DATA/VERDANTA.IB is created only when it is
# missing and the installation settings name no server.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:?usage: stage.sh <build folder> <stage folder>}"
stage="${2:?usage: stage.sh <build folder> <stage folder> [--demo]}"
demo=""
if [ "${3:-}" = "--demo" ]; then
  demo=1
elif [ -n "${3:-}" ]; then
  echo "usage: stage.sh <build folder> <stage folder> [--demo]" >&2
  exit 2
fi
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
if [ -n "$demo" ]; then
  # A database the program can reach would be chosen over the files.
  if [ -n "$location" ] || [ -e "$stage/DATA/VERDANTA.IB" ]; then
    echo "stage: $stage has a database (${location:-DATA/VERDANTA.IB}); the demonstration needs a folder without one" >&2
    exit 1
  fi
  if ! compgen -G "$stage/DATA/cds*.xml" >/dev/null; then
    cp "$top"/demo/DATA/cds*.xml "$stage/DATA/"
  fi
elif [ -n "$location" ]; then
  echo "stage: the database is on a server ($location); no private database made"
elif [ ! -e "$stage/DATA/VERDANTA.IB" ]; then
  bash "$top/scripts/create-database.sh" "$stage/DATA/VERDANTA.IB"
fi
