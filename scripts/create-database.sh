#!/usr/bin/env bash
# create-database.sh <file>: creates an empty Verdanta database from db/schema.sql
# with the embedded engine (no server process). Refuses to touch an existing file.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
target="${1:?usage: create-database.sh <database file>}"
if [ -e "$target" ]; then
  echo "create-database: $target exists; not overwritten" >&2
  exit 1
fi
mkdir -p "$(dirname "$target")"
target="$(cd "$(dirname "$target")" && pwd)/$(basename "$target")"
isql="$(command -v isql-fb || command -v isql || true)"
[ -n "$isql" ] || { echo "create-database: isql-fb not found (run scripts/setup.sh)" >&2; exit 1; }
# Built under a temporary name and renamed only when every statement
# succeeded: a half-built file must never pass for a database (callers treat
# an existing file as created).
partial="$target.partial.$$"
tmp="$(mktemp)"
trap 'rm -f "$tmp" "$partial"' EXIT
{
  echo "SET SQL DIALECT 3;"
  echo "CREATE DATABASE '${partial//\'/\'\'}' PAGE_SIZE 16384 DEFAULT CHARACTER SET UTF8;"
  cat "$top/db/schema.sql"
  echo "COMMIT;"
} > "$tmp"
# The embedded engine needs no password; the user name only sets the owner.
"$isql" -q -b -user SYSDBA -i "$tmp"
mv "$partial" "$target"
