#!/usr/bin/env python3
"""Writes colors.json, the client's colour themes, from the table below.

Usage: make_colors.py [output]   (default: colors.json beside this script)

Each theme lists every colour role in role order. A cell is a colour, or a
colour and an opacity separated by a comma. The QML views parse the file
themselves, so its format and the theme names are part of their interface.
"""
import json
import os
import sys

THEMES = ["Light", "Space"]

# role: (Light, Space)
TABLE = """
bg-dark                | #374349      | #16222D
bg-medium              | #F7F7F7      | #1B2832
bg-light               | #FFFFFF      | #212E37
txt-main               | #000000,0.9  | #FFFFFF,0.9
txt-main-50            | #000000,0.5  | #FFFFFF,0.5
txt-main-30            | #000000,0.3  | #FFFFFF,0.3
fg-line                | #000000,0.1  | #FFFFFF,0.1
fg-line-2              | #000000,0.03 | #FFFFFF,0.03
txt-alt                | #5F6D74      | #FFFFFF,0.75
txt-alt-secondary      | #5F6D74,0.75 | #FFFFFF,0.6
txt-alt-tretiary       | #5F6D74,0.5  | #FFFFFF,0.4
txt-alt-30             | #5F6D74,0.3  | #FFFFFF,0.2
txt-alt-20             | #5F6D74,0.2  | #FFFFFF,0.2
txt-alt-10             | #5F6D74,0.1  | #FFFFFF,0.1
fg-selected            | #FFFFFF      | #FFFFFF
fg-selected-75         | #FFFFFF,0.75 | #FFFFFF,0.75
fg-selected-50         | #FFFFFF,0.5  | #FFFFFF,0.5
fg-selected-30         | #FFFFFF,0.3  | #FFFFFF,0.3
fg-selected-20         | #FFFFFF,0.2  | #FFFFFF,0.2
fg-selected-10         | #FFFFFF,0.1  | #FFFFFF,0.1
accent                 | #007AFF      | #0068D9
accent-universal       | #0068D9      | #0068D9
accent-50              | #007AFF,0.5  | #0068D9,0.5
accent-30              | #007AFF,0.3  | #0068D9,0.3
accent-20              | #007AFF,0.2  | #0068D9,0.2
accent-10              | #007AFF,0.1  | #0068D9,0.1
accent-05              | #007AFF,0.05 | #0068D9,0.05
link                   | #007AFF      | #3395FF
link-85                | #007AFF,0.85 | #3395FF,0.85
error                  | #FB3A3A      | #B12626
error-l1               | #FECDCD      | #762F33
error-l2               | #FFEDED      | #784949
error-50               | #A5281F      | #E9726A
warning-10             | #F5B000,0.1  | #F5B000,0.1
warning                | #F5B000      | #F5B000
bg-call                | #131313      | #131313
bg-fill                | #333333      | #333333
focus                  | #979CFF      | #7C80D9
bg-hint                | #3F464A      | #52595E
bg-conf-main           | #0F1012      | #0F1012
bg-acceptance          | #D5ECD2      | #7C9379
bg-acceptance-hover    | #CCE1CA      | #485A4A
bg-acceptance-pressed  | #C0D6BE      | #344336
bg-acceptance-selected | #159921      | #159921
bg-rejection           | #F1E1E1      | #5D3A3A
bg-rejection-hover     | #ECD8D7      | #603939
bg-rejection-pressed   | #E5CACA      | #4E3333
bg-rejection-selected  | #E1645B      | #E1645B
calendar-yellow        | #F5B000,0.1  | #F5B000,0.1
calendar-yellow-line   | #F5B000      | #F5B000
bg-calendar-yellow     | #F5B000,0.3  | #F5B000,0.3
"""


def entry(role, cell):
    parts = [p.strip() for p in cell.split(",")]
    result = {"name": role, "color": parts[0]}
    if len(parts) > 1:
        result["opacity"] = float(parts[1])
    return result


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "colors.json")
    rows = [[c.strip() for c in line.split("|")] for line in TABLE.strip().splitlines()]
    themes = []
    for index, name in enumerate(THEMES):
        themes.append({"name": name, "colors": [entry(row[0], row[1 + index]) for row in rows]})
    with open(out, "w", encoding="utf-8") as f:
        json.dump(themes, f, indent=4)
        f.write("\n")


if __name__ == "__main__":
    main()
