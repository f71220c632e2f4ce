#!/usr/bin/env bash
# The run command: set-up, build, then the program on the embedded default
# data source.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh release

program=build/release/app/wexdol
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "There is no display. Run the program under a virtual display:"
    echo "  xvfb-run -a $program"
    exit 1
fi
exec "$program" "$@"
