#!/usr/bin/env bash
# demo-data-current.sh <verdanta_generate_briefcase>: the committed
# demonstration files are what scripts/demo-data.sh makes today from
# scripts/demo/demo.sql and the schema. A difference means one of them
# changed without the files being made again (run scripts/demo-data.sh).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
tool="${1:?usage: demo-data-current.sh <verdanta_generate_briefcase>}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
VERDANTA_GENERATE_TOOL="$tool" VERDANTA_DEMO_TARGET="$out" bash "$top/scripts/demo-data.sh" >/dev/null
diff -r "$top/demo/DATA" "$out"
echo "demo/DATA is current"
