#!/usr/bin/env bash
# Extracts every translatable text of the desktop client into the .ts files.
# English is the source language: maerlune_en.ts lists the texts and gives only
# the English plural forms.
# No source locations are written, so the files change only when texts do. The include
# paths let lupdate see the class declarations, so a class in a namespace gets its full
# name as context, as tr() looks it up.
# Every folder of the tree is read but those that hold no program text (the build folders, the
# tests, the benchmarks, the build's and the scripts' own files, the third-party sources), so a
# new folder's texts are never left out.
# With --check nothing is written: the extraction runs on copies, and the script fails
# (naming the texts) when the .ts files in the tree lack a text of the sources or keep one
# the sources no longer have. It also looks for translatable texts itself, in every top-level
# folder but the build folders, and fails (naming the folder) when one that holds them is not
# extracted: the texts of a folder left out of the list would be missing from both sides of the
# comparison, so the comparison alone cannot see them. Only the tests and the benchmarks, which
# are never part of the program, may hold texts that are not extracted. For the same reason it
# fails for a text looked up under a context held in a variable (translate(context, "Text")).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=libs/XIMSSManagement/src/Management/Utils/Resources/Translations
files=("$dir/maerlune_de.ts" "$dir/maerlune_ru.ts" "$dir/maerlune_en.ts")
targets=("${files[@]}")
if [[ "${1:-}" == "--check" ]]; then
    copies="$(mktemp -d)"
    trap 'rm -rf "$copies"' EXIT
    cp "${files[@]}" "$copies/"
    targets=("$copies/maerlune_de.ts" "$copies/maerlune_ru.ts" "$copies/maerlune_en.ts")
fi
folders=()
for folder in */; do
    folder="${folder%/}"
    case "$folder" in
    build | build-* | tests | benchmarks | cmake | scripts | third_party) ;;
    *) folders+=("$folder") ;;
    esac
done
if [[ "${1:-}" == "--check" ]]; then
    # A call of tr(), qsTr(), translate() or the QT_TR*_NOOP and QT_TRANSLATE*_NOOP marks, or a
    # text of a form file.
    marks='(\b(tr|qsTr|qsTranslate|translate|trUtf8)[[:space:]]*\(|QT_TR(ANSLATE)?_N?NOOP|<string[ >])'
    left_out=()
    for folder in */; do
        folder="${folder%/}"
        case "$folder" in
        build | build-* | tests | benchmarks) continue ;;
        esac
        [[ " ${folders[*]} " == *" $folder "* ]] && continue
        if grep -rlE --include='*.cpp' --include='*.h' --include='*.ui' --include='*.qml' --include='*.js' \
            "$marks" "$folder" >/dev/null 2>&1; then
            left_out+=("$folder")
        fi
    done
    # A text looked up under a context held in a variable is not extracted either (lupdate reads
    # only a written context): each such call is named.
    hidden="$(grep -rnE --include='*.cpp' --include='*.h' --include='*.qml' --include='*.js' \
        'translate\([[:space:]]*[A-Za-z_][A-Za-z0-9_:.>-]*[[:space:]]*,[[:space:]]*"' "${folders[@]}" 2>/dev/null || true)"
    if [[ -n "$hidden" ]]; then
        echo "$hidden" | sed 's|$|: a text under a context in a variable is not extracted|'
        echo "Texts are looked up under a context the extraction cannot read: write the context out" >&2
        exit 1
    fi
    if [[ ${#left_out[@]} -gt 0 ]]; then
        for folder in "${left_out[@]}"; do
            echo "$folder: holds translatable texts, but its texts are not extracted"
        done
        echo "Folders with translatable texts are left out of scripts/update-translations.sh" >&2
        exit 1
    fi
fi
lupdate -silent -recursive -locations none -no-obsolete -source-language en_US -extensions cpp,h,ui,qml,js \
    -I . -I libs/XIMSSManagement/src/Management -I libs/LibUi/include -I libs \
    "${folders[@]}" \
    -ts "${targets[@]}" 2>&1 |
    grep -v -e "Qualifying with unknown" -e "Ignoring definition of undeclared" -e "lacks Q_OBJECT" >&2 || true
if [[ "${1:-}" == "--check" ]]; then
    changed=""
    for file in "${files[@]}"; do
        name="$(basename "$file")"
        changed+="$(diff -u "$file" "$copies/$name" | grep -E '^[-+] *<(source|name)>' | sed "s|^|$name: |" || true)"
    done
    [[ -z "$changed" ]] && exit 0
    echo "$changed"
    echo "The translation files do not list the texts of the sources: run scripts/update-translations.sh" >&2
    exit 1
fi
