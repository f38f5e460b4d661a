#!/usr/bin/env python3
"""Merges a Russian and an English Hunspell dictionary into one "rueng" pair with numeric flags.

Usage: make-rueng-dictionary.py RU.aff RU.dic EN.aff EN.dic OUT.aff OUT.dic

Both sources use single-character flags. Each source gets its own range of numbers (Russian
first), so an affix class of one language never applies to the words of the other. Affix
classes, continuation flags, flag-valued options and compound rules are renumbered; counted
tables (REP, ICONV, MAP, ...) are joined with their counts added; TRY and WORDCHARS are joined
without repeating characters. Options that are not per-flag (REP, ICONV, WORDCHARS,
COMPOUNDMIN) then apply to both languages, which is where the merge differs from using the two
dictionaries one after the other.
"""
import sys

# Options whose value is one flag.
FLAG_OPTIONS = {
    "NOSUGGEST", "ONLYINCOMPOUND", "KEEPCASE", "NEEDAFFIX", "FORBIDDENWORD", "CIRCUMFIX",
    "COMPOUNDFLAG", "COMPOUNDBEGIN", "COMPOUNDMIDDLE", "COMPOUNDEND", "COMPOUNDPERMITFLAG",
    "COMPOUNDFORBIDFLAG", "COMPOUNDROOT", "SUBSTANDARD", "WARN", "FORCEUCASE", "LEMMA_PRESENT",
    "PSEUDOROOT", "NOSPLITSUGS",
}
# Tables whose first line is "NAME count".
COUNTED_TABLES = {"REP", "ICONV", "OCONV", "MAP", "BREAK", "PHONE", "COMPOUNDRULE"}
# Options that hold a set of characters.
CHARACTER_SETS = {"TRY", "WORDCHARS"}


class Source:
    def __init__(self, aff_path, dic_path, first_number):
        self.aff_path = aff_path
        self.dic_path = dic_path
        self.flags = {}
        self.next_number = first_number

    def number(self, flag):
        if flag not in self.flags:
            self.flags[flag] = self.next_number
            self.next_number += 1
        return self.flags[flag]

    def numbers(self, flags):
        return ",".join(str(self.number(flag)) for flag in flags)


def read_lines(path):
    with open(path, encoding="utf-8") as source:
        return source.read().splitlines()


def merge_characters(old, new):
    return old + "".join(c for c in dict.fromkeys(new) if c not in old)


def convert_affixes(source, options, tables, affixes):
    lines = read_lines(source.aff_path)
    pending = {}  # affix class name -> remaining rule lines
    for line in lines:
        stripped = line.strip()
        if not stripped or stripped.startswith("#"):
            continue
        fields = stripped.split()
        name = fields[0]
        if name in ("SET", "FLAG"):
            continue
        if name in ("PFX", "SFX"):
            if len(fields) == 4 and fields[2] in ("Y", "N") and (name, fields[1]) not in pending:
                number = source.number(fields[1])
                pending[(name, fields[1])] = int(fields[3])
                affixes.append(f"{name} {number} {fields[2]} {fields[3]}")
                continue
            key = (name, fields[1])
            if key not in pending or pending[key] <= 0:
                raise SystemExit(f"{source.aff_path}: rule outside its class: {line}")
            pending[key] -= 1
            if pending[key] == 0:
                del pending[key]
            affix = fields[3]
            if "/" in affix:
                text, continuation = affix.split("/", 1)
                affix = f"{text}/{source.numbers(continuation)}"
            rest = " ".join(fields[4:])
            affixes.append(f"{name} {source.number(fields[1])} {fields[2]} {affix} {rest}".rstrip())
            continue
        if name in CHARACTER_SETS:
            options[name] = merge_characters(options.get(name, ""), fields[1] if len(fields) > 1 else "")
            continue
        if name in FLAG_OPTIONS:
            options[name] = str(source.number(fields[1]))
            continue
        if name in COUNTED_TABLES:
            if len(fields) == 2 and fields[1].isdigit() and name not in tables.get("_open", set()):
                tables.setdefault("_open", set()).add(name)
                tables.setdefault(name, [])
                tables[f"_left_{name}"] = int(fields[1])
                continue
            tables[f"_left_{name}"] -= 1
            if tables[f"_left_{name}"] == 0:
                tables["_open"].discard(name)
            if name == "COMPOUNDRULE":
                rule = "".join(c if c in "*?" else f"({source.number(c)})" for c in fields[1])
                tables[name].append(f"COMPOUNDRULE {rule}")
            else:
                tables[name].append(stripped)
            continue
        # Any other option (COMPOUNDMIN, LANG, ...): the first value wins.
        options.setdefault(name, " ".join(fields[1:]))
    if pending:
        raise SystemExit(f"{source.aff_path}: affix classes with missing rules: {sorted(pending)}")


def convert_words(source, entries):
    lines = read_lines(source.dic_path)
    for line in lines[1:]:
        if not line.strip():
            continue
        word, flags, rest = line, "", ""
        if "\t" in word:
            word, rest = word.split("\t", 1)
            rest = "\t" + rest
        # The flags follow the first slash that is not escaped.
        position = 0
        while True:
            slash = word.find("/", position)
            if slash <= 0 or word[slash - 1] != "\\":
                break
            position = slash + 1
        if slash > 0:
            word, flags = word[:slash], word[slash + 1 :]
        entries.append(f"{word}/{source.numbers(flags)}{rest}" if flags else f"{word}{rest}")


def main(argv):
    if len(argv) != 7:
        raise SystemExit(__doc__)
    russian = Source(argv[1], argv[2], 1)
    options, tables, affixes, entries = {}, {}, [], []
    convert_affixes(russian, options, tables, affixes)
    convert_words(russian, entries)
    english = Source(argv[3], argv[4], russian.next_number + 100)
    convert_affixes(english, options, tables, affixes)
    convert_words(english, entries)

    out = ["SET UTF-8", "FLAG num"]
    out += [f"{name} {value}" for name, value in options.items()]
    for name in sorted(n for n in tables if not n.startswith("_")):
        out.append(f"{name} {len(tables[name])}")
        out += tables[name]
    out += affixes
    with open(argv[5], "w", encoding="utf-8") as aff:
        aff.write("\n".join(out) + "\n")
    with open(argv[6], "w", encoding="utf-8") as dic:
        dic.write(f"{len(entries)}\n")
        dic.write("\n".join(entries) + "\n")


if __name__ == "__main__":
    main(sys.argv)
