#!/usr/bin/env python3
"""The extraction check of scripts/update-translations.sh on a small made-up tree: catalogues
that list every text pass, and a text or a whole folder of texts left out is found and named."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "..", "scripts", "update-translations.sh")

CATALOGUES = os.path.join("libs", "XIMSSManagement", "src", "Management", "Utils", "Resources", "Translations")


def source(class_name, *texts):
    calls = "".join('    QString text%d() const { return tr("%s"); }\n' % (i, t) for i, t in enumerate(texts))
    return ("#include <QObject>\nclass %s : public QObject\n{\n    Q_OBJECT\npublic:\n%s};\n" % (class_name, calls))


class UpdateTranslationsCheckTest(unittest.TestCase):
    def setUp(self):
        self.tree = tempfile.mkdtemp()
        os.makedirs(os.path.join(self.tree, "scripts"))
        os.makedirs(os.path.join(self.tree, CATALOGUES))
        shutil.copy(SCRIPT, os.path.join(self.tree, "scripts", "update-translations.sh"))
        self.write("Forms/Mail/MailPage.h", source("MailPage", "Inbox", "Compose"))
        self.write("libs/Core/Status.h", source("Status", "Offline"))

    def tearDown(self):
        shutil.rmtree(self.tree)

    def write(self, path, text):
        full = os.path.join(self.tree, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)

    def leave_out_of_the_list(self, folder):
        """Edits the tree's script as a change that drops @p folder from extraction would."""
        path = os.path.join(self.tree, "scripts", "update-translations.sh")
        with open(path, encoding="utf-8") as handle:
            script = handle.read()
        edited = re.sub(r"build \| build-\* \| tests", "build | build-* | %s | tests" % folder, script, count=1)
        self.assertNotEqual(edited, script)
        with open(path, "w", encoding="utf-8") as out:
            out.write(edited)

    def run_script(self, *options):
        done = subprocess.run(["bash", os.path.join(self.tree, "scripts", "update-translations.sh"), *options],
                              capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr

    def extract(self):
        code, out = self.run_script()
        self.assertEqual(code, 0, out)
        with open(os.path.join(self.tree, CATALOGUES, "maerlune_de.ts"), encoding="utf-8") as handle:
            return handle.read()

    def test_catalogues_listing_every_text_pass(self):
        catalogue = self.extract()
        for text in ("Inbox", "Compose", "Offline"):
            self.assertIn("<source>%s</source>" % text, catalogue)
        code, out = self.run_script("--check")
        self.assertEqual(code, 0, out)

    def test_a_text_added_without_extraction_is_named(self):
        self.extract()
        self.write("libs/Core/Presence.h", source("Presence", "Do Not Disturb"))
        code, out = self.run_script("--check")
        self.assertEqual(code, 1, out)
        self.assertIn("Do Not Disturb", out)

    def test_a_folder_left_out_of_extraction_is_named(self):
        # The catalogues are made without the folder, so both sides of the comparison lack its
        # texts alike.
        self.leave_out_of_the_list("Forms")
        catalogue = self.extract()
        self.assertNotIn("Inbox", catalogue)
        code, out = self.run_script("--check")
        self.assertEqual(code, 1, out)
        self.assertIn("Forms: holds translatable texts", out)
        self.assertNotIn("libs:", out)

    def test_texts_in_a_folder_that_should_hold_none_are_named(self):
        self.extract()
        self.write("cmake/Probe.cpp", source("Probe", "Left out"))
        code, out = self.run_script("--check")
        self.assertEqual(code, 1, out)
        self.assertIn("cmake: holds translatable texts", out)

    def test_a_text_under_a_context_in_a_variable_is_named(self):
        self.write("Forms/Mail/Redirect.cpp",
                   '#include <QCoreApplication>\n'
                   'const char* const context = "Redirect";\n'
                   'QString title() { return QCoreApplication::translate(context, "Redirect Email"); }\n'
                   'QString done() { return QCoreApplication::translate("Redirect", "Done"); }\n')
        self.extract()
        code, out = self.run_script("--check")
        self.assertEqual(code, 1, out)
        self.assertIn("Redirect.cpp:3:", out)
        self.assertNotIn("Redirect.cpp:4:", out)

    def test_texts_of_the_tests_and_benchmarks_are_not_the_programs(self):
        self.write("tests/Mail/tst_mailpage.cpp", source("MailPageTest", "Test text"))
        self.write("benchmarks/Mail/bench_mail.cpp", source("MailBench", "Bench text"))
        catalogue = self.extract()
        self.assertNotIn("Test text", catalogue)
        code, out = self.run_script("--check")
        self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main()
