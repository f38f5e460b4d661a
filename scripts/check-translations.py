#!/usr/bin/env python3
"""Checks the interface translations (.ts files).

For every finished translation: it is not empty; it keeps the source's placeholders
(%1 … %99 and %n, with or without L; a plural form may spell the count out) and HTML tags;
it keeps a keyboard accelerator ("&x") when the source has one; a plural message has as
many forms as its language has (German and English two, Russian three). Unfinished
messages are counted, not refused: the interface shows their source text. With --complete
an unfinished message is a fault too (for the catalogues that ship a whole translation).

Usage: check-translations.py [--summary] [--complete] FILE.ts ...
Exit code 0 when every file passes, 1 otherwise; each fault is printed as
"file: context: source: what is wrong".
"""

import re
import sys
import xml.etree.ElementTree as ET

PLURAL_FORMS = {"de": 2, "en": 2, "ru": 3}
PLACEHOLDER = re.compile(r"%L?(\d{1,2}|n)")
TAG = re.compile(r"</?([A-Za-z][A-Za-z0-9]*)\b[^<>]*>")
# One "&" before a letter or digit marks an accelerator; "&&" is a literal ampersand and
# "&name;" an entity.
ACCELERATOR = re.compile(r"(?<!&)&(?!&)(?![A-Za-z]+;|#\d+;)(?=\w)")


def placeholders(text):
    return sorted(m.group(1) for m in PLACEHOLDER.finditer(text))


def tags(text):
    return sorted(m.group(0).startswith("</") and "/" + m.group(1).lower() or m.group(1).lower()
                  for m in TAG.finditer(text))


def accelerators(text):
    return len(ACCELERATOR.findall(text))


def language_of(root):
    return (root.get("language") or "").split("_")[0]


def check_form(source, form, numerus):
    faults = []
    if not form.strip():
        return ["empty translation"]
    want = placeholders(source)
    got = placeholders(form)
    if numerus:
        # A plural form may name the count in words ("one message"), so %n may be left out.
        want = [p for p in want if p != "n"]
        got = [p for p in got if p != "n"]
    if want != got:
        faults.append("placeholders %s, translation has %s" % (want, got))
    if tags(source) != tags(form):
        faults.append("tags %s, translation has %s" % (tags(source), tags(form)))
    if accelerators(source) != accelerators(form):
        faults.append("%d accelerator(s), translation has %d" % (accelerators(source), accelerators(form)))
    return faults


def check_file(path, complete=False):
    """Returns (faults, finished, unfinished) of one file."""
    faults = []
    finished = unfinished = 0
    try:
        root = ET.parse(path).getroot()
    except (ET.ParseError, OSError) as error:
        return ["%s: cannot read: %s" % (path, error)], 0, 0
    language = language_of(root)
    forms_wanted = PLURAL_FORMS.get(language)
    for context in root.iter("context"):
        name = context.findtext("name", "")
        for message in context.iter("message"):
            source = message.findtext("source", "")
            translation = message.find("translation")
            where = "%s: %s: %r" % (path, name, source)
            if translation is None:
                faults.append("%s: no translation element" % where)
                continue
            state = translation.get("type")
            if state in ("unfinished", "vanished", "obsolete"):
                unfinished += state == "unfinished"
                if complete and state == "unfinished":
                    faults.append("%s: not translated" % where)
                continue
            finished += 1
            numerus = message.get("numerus") == "yes"
            if numerus:
                forms = [f.text or "" for f in translation.findall("numerusform")]
                if forms_wanted is not None and len(forms) != forms_wanted:
                    faults.append("%s: %d plural forms, %s has %d" % (where, len(forms), language, forms_wanted))
            else:
                forms = [translation.text or ""]
            for form in forms:
                faults.extend("%s: %s" % (where, fault) for fault in check_form(source, form, numerus))
    return faults, finished, unfinished


def main(argv):
    summary = "--summary" in argv
    complete = "--complete" in argv
    paths = [a for a in argv if a not in ("--summary", "--complete")]
    if not paths:
        print(__doc__, file=sys.stderr)
        return 2
    failed = False
    for path in paths:
        faults, finished, unfinished = check_file(path, complete)
        for fault in faults:
            print(fault)
        failed = failed or bool(faults)
        if summary:
            print("%s: %d finished, %d unfinished" % (path, finished, unfinished))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
