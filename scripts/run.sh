#!/usr/bin/env bash
# The run command: set-up, build, then the program on the embedded default
# data source. Without a display it says how to run on a virtual one first.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "There is no display to show the program on. Run it on a virtual display:"
    echo "  xvfb-run -a -s '-screen 0 1280x1024x24' scripts/run.sh"
    exit 1
fi

scripts/setup.sh
scripts/build.sh release
exec build/release/app/wexdol "$@"
