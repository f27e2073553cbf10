#!/usr/bin/env bash
# Refreshes translations/zarvelo_en.ts from the windows' sources and layouts: new texts come in
# unfinished, texts no longer used are marked obsolete. No line numbers, so the file changes only
# where texts do. Then translate with Qt Linguist (linguist translations/zarvelo_en.ts).
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=$(command -v lupdate6 || true)
[ -n "$lupdate" ] || lupdate=/usr/lib/qt6/bin/lupdate
"$lupdate" -silent -locations none -no-obsolete -source-language de_DE -target-language en_GB \
  ui app resources/ui -ts translations/zarvelo_en.ts
