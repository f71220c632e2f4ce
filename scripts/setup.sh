#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, run, test and
# benchmark. Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache lld
    qt6-base-dev qt6-translations-l10n libsqlite3-dev libpq-dev postgresql
    libgtest-dev libgmock-dev libbenchmark-dev libmuparser-dev
    fonts-wqy-microhei fonts-noto-cjk adwaita-icon-theme poppler-utils xvfb xauth python3
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "These packages are missing: ${missing[*]}"
    echo "Install them with:"
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}"
    exit 1
fi

# Another package manager (an update running in the background) may hold
# the lock: wait for it rather than fail.
wait_for_lock=(-o DPkg::Lock::Timeout=900)
# Older apt does not wait for the lock of the package lists: try again.
for attempt in $(seq 90); do
    if output=$(apt-get "${wait_for_lock[@]}" update 2>&1); then
        break
    fi
    if ! grep -q "Could not get lock" <<<"$output" || [ "$attempt" -eq 90 ]; then
        echo "$output" >&2
        exit 1
    fi
    [ "$attempt" -eq 1 ] && echo "Another package manager is at work; waiting for it to finish ..."
    sleep 10
done
DEBIAN_FRONTEND=noninteractive apt-get "${wait_for_lock[@]}" install -y "${missing[@]}"
