#!/usr/bin/env python3
"""Finds the waits of the tests and benchmarks that do not grow with the machine's load.

Every wait for a condition goes through the scaled helpers of tests/Support/ScaledTimeouts.h
(MaerluneTest::waitFor, the QTRY_* macros, QSignalSpy::wait) or tests/Support/WindowWaits.h:
Qt's own QTest::qWaitFor and QTest::qWaitForWindowExposed/Active wait a fixed time, which a
busy machine can take, and so does a loop that polls a QDeadlineTimer made from a bare time
(it is made from MaerluneTest::scaledTimeout), and the test server's waitSettled() given a
bare time or none. The server's isSettled() is not waited for by a QTRY_* macro: the macro
looks at its condition again after it held, and a session that settled can be busy again by
then (the client sends what the last answer asked for); waitSettled() looks once. Each finding is printed as "file:line: text"; the exit code is 1 when
there is one.

Usage: scripts/check-waits.py [ROOT]   (ROOT: the tree, by default this script's own)
"""

import pathlib
import re
import sys

FOLDERS = ("tests", "benchmarks")
SUFFIXES = {".cpp", ".h", ".hpp"}
# The helpers that scale Qt's waits call them themselves.
ALLOWED = {"tests/Support/ScaledTimeouts.h", "tests/Support/WindowWaits.h"}
UNSCALED = re.compile(r"\bQTest\s*::\s*(qWaitFor|qWaitForWindowExposed|qWaitForWindowActive)\s*\(")
# A deadline made from anything but a scaled time-out.
DEADLINE = re.compile(r"\bQDeadlineTimer\s+\w+\s*[({](?!\s*MaerluneTest\s*::\s*scaledTimeout\s*\()\s*[^)}\s]")

# The test server's settle wait with a time-out that is not a scaled one (or the default).
SETTLE = re.compile(r"\bwaitSettled\s*\((?![\s]*MaerluneTest\s*::\s*scaledTimeout\s*\()")
SETTLED_IN_QTRY = re.compile(r"\bQTRY_\w+\s*\(.*\bisSettled\s*\(")


def findings(root: pathlib.Path):
    for folder in FOLDERS:
        base = root / folder
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix not in SUFFIXES or not path.is_file():
                continue
            relative = path.relative_to(root).as_posix()
            if relative in ALLOWED:
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for number, line in enumerate(text.splitlines(), start=1):
                if line.lstrip().startswith("//"):
                    continue
                match = UNSCALED.search(line)
                if match:
                    yield relative, number, match.group(1), line.strip()
                elif DEADLINE.search(line):
                    yield relative, number, "QDeadlineTimer", line.strip()
                elif SETTLED_IN_QTRY.search(line):
                    yield relative, number, "isSettled", line.strip()
            # A call's arguments can run over lines.
            lines = text.splitlines()
            for match in SETTLE.finditer(text):
                number = text.count("\n", 0, match.start()) + 1
                line = lines[number - 1]
                if not line.lstrip().startswith("//") and "bool waitSettled" not in line:
                    yield relative, number, "waitSettled", line.strip()


def main(argv):
    root = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    found = list(findings(root))
    for relative, number, name, line in found:
        if name == "waitSettled":
            print(f"{relative}:{number}: waitSettled() waits a fixed time; MaerluneTest::scaledTimeout scales it: {line}")
            continue
        if name == "isSettled":
            print(f"{relative}:{number}: a QTRY_* macro looks at isSettled() again after it held; waitSettled() looks once: {line}")
            continue
        if name == "QDeadlineTimer":
            print(f"{relative}:{number}: a QDeadlineTimer of a fixed time; MaerluneTest::scaledTimeout scales it: {line}")
            continue
        helper = "MaerluneTest::waitFor" if name == "qWaitFor" else "MaerluneTest::" + name[1].lower() + name[2:]
        print(f"{relative}:{number}: QTest::{name} waits a fixed time; {helper} scales it: {line}")
    if found:
        print(f"check-waits: {len(found)} wait(s) that do not grow with the machine's load", file=sys.stderr)
        return 1
    print("check-waits: every wait of the tests grows with the machine's load")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
