#!/usr/bin/env bash
# Puts the program on the user's desktop: builds it (set-up included), then
# installs a desktop entry and the program's icon (the spreadsheet of the
# Adwaita icon theme) for this user, in $XDG_DATA_HOME (~/.local/share).
# Run again after moving the checkout; remove with "--remove".
set -euo pipefail
cd "$(dirname "$0")/.."

data_home=${XDG_DATA_HOME:-$HOME/.local/share}
entry=$data_home/applications/wexdol.desktop
icons=$data_home/icons/hicolor
theme=/usr/share/icons/Adwaita

if [ "${1:-}" = "--remove" ]; then
    rm -f "$entry" "$icons"/*/apps/wexdol.png
    echo "Removed the desktop entry and the icon."
    exit 0
fi

scripts/setup.sh
scripts/build.sh release

for size in 16 22 24 32 48 512; do
    mkdir -p "$icons/${size}x$size/apps"
    cp "$theme/${size}x$size/mimetypes/x-office-spreadsheet.png" "$icons/${size}x$size/apps/wexdol.png"
done
mkdir -p "$(dirname "$entry")"
cat >"$entry" <<ENTRY
[Desktop Entry]
Type=Application
Name=Vorlan用电营业管理报表
Comment=用电营业管理报表与汇总
Exec="$PWD/build/release/app/wexdol"
Icon=wexdol
Terminal=false
Categories=Office;Finance;
StartupWMClass=wexdol
ENTRY

# Menus that keep a cache of the entries read the new one at once.
if command -v update-desktop-database >/dev/null; then
    update-desktop-database -q "$(dirname "$entry")" || true
fi
echo "Installed $entry and the icon \"wexdol\"."
