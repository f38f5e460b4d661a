#!/usr/bin/env python3
"""The wait check on small made-up trees: a fixed wait found, the scaled ones let be."""

import pathlib
import subprocess
import sys
import tempfile


def run(script, files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = pathlib.Path(root) / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
        done = subprocess.run([sys.executable, script, root], capture_output=True, text=True)
        return done.returncode, done.stdout


def main():
    script = sys.argv[1]
    failures = []
    cases = [
        ("a fixed wait for a condition", {"tests/A/tst_a.cpp": "QVERIFY(QTest::qWaitFor([] { return x; }, 10000));\n"},
         1, "tests/A/tst_a.cpp:1: QTest::qWaitFor"),
        ("a fixed wait for a window in a benchmark",
         {"benchmarks/b.cpp": "\n  QTest::qWaitForWindowExposed(&w);\n"}, 1, "benchmarks/b.cpp:2: QTest::qWaitForWindowExposed"),
        ("the scaled waits", {"tests/A/tst_a.cpp": "QVERIFY(MaerluneTest::waitFor([] { return x; }, 10000));\n"
                              "QTRY_VERIFY_WITH_TIMEOUT(x, 5000);\nQTest::qWait(100);\n"}, 0, ""),
        ("the helpers themselves", {"tests/Support/ScaledTimeouts.h": "return QTest::qWaitFor(p, t);\n",
                                    "tests/Support/WindowWaits.h": "return QTest::qWaitForWindowExposed(w, t);\n"},
         0, ""),
        ("a comment that names the wait", {"tests/A/tst_a.cpp": "// QTest::qWaitFor(...) waited a fixed time\n"}, 0, ""),
    ]
    for name, files, code, text in cases:
        got_code, out = run(script, files)
        if got_code != code or text not in out:
            failures.append(f"{name}: exit {got_code}, output {out!r}")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
