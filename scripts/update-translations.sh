#!/usr/bin/env bash
# Extracts every translatable text of the desktop client into the .ts files.
# English is the source language: maerlune_en.ts lists the texts and gives only
# the English plural forms.
# No source locations are written, so the files change only when texts do. The include
# paths let lupdate see the class declarations, so a class in a namespace gets its full
# name as context, as tr() looks it up.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=libs/XIMSSManagement/src/Management/Utils/Resources/Translations
lupdate -silent -recursive -locations none -no-obsolete -source-language en_US -extensions cpp,h,ui,qml,js \
    -I . -I libs/XIMSSManagement/src/Management -I libs/LibUi/include -I libs \
    Forms Application libs SDK Spellcheck CustomPluginSystem \
    -ts "$dir/maerlune_de.ts" "$dir/maerlune_ru.ts" "$dir/maerlune_en.ts" 2>&1 |
    grep -v -e "Qualifying with unknown" -e "Ignoring definition of undeclared" -e "lacks Q_OBJECT" >&2 || true
