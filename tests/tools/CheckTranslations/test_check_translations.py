#!/usr/bin/env python3
"""The translation checker on small made-up .ts files: a sound file passes, and each kind
of fault is found and named."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "..", "scripts", "check-translations.py")

HEAD = '<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n<TS version="2.1" language="%s">\n<context>\n<name>Ctx</name>\n'
TAIL = "</context>\n</TS>\n"


def message(source, translation, state=None, numerus=False):
    attribute = ' type="%s"' % state if state else ""
    if numerus:
        forms = "".join("<numerusform>%s</numerusform>" % f for f in translation)
        return '<message numerus="yes"><source>%s</source><translation%s>%s</translation></message>\n' % (
            source, attribute, forms)
    return "<message><source>%s</source><translation%s>%s</translation></message>\n" % (source, attribute, translation)


class CheckTranslationsTest(unittest.TestCase):
    def run_checker(self, language, *messages, options=()):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "maerlune_%s.ts" % language)
            with open(path, "w", encoding="utf-8") as out:
                out.write(HEAD % language + "".join(messages) + TAIL)
            done = subprocess.run([sys.executable, CHECKER, *options, path], capture_output=True, text=True)
            return done.returncode, done.stdout

    def test_sound_translations_pass(self):
        code, out = self.run_checker(
            "ru_RU",
            message("Delete %1 of %2?", "Удалить %1 из %2?"),
            message("&amp;Save", "&amp;Сохранить"),
            message("Tom &amp;&amp; Jerry", "Том &amp;&amp; Джерри"),
            message("&lt;b&gt;%L1&lt;/b&gt; bytes", "&lt;b&gt;%L1&lt;/b&gt; байт"),
            message("%n message(s)", ["%n сообщение", "%n сообщения", "%n сообщений"], numerus=True),
            message("Not yet translated", "", state="unfinished"))
        self.assertEqual((code, out), (0, ""))

    def test_each_fault_is_found(self):
        cases = [
            ("lost placeholder", "de_DE", message("Delete %1 of %2?", "%1 löschen?"), "placeholders"),
            ("plural form without its %1", "de_DE", message("%1 of %n", ["eins von %n", "%1 von %n"], numerus=True),
             "placeholders"),
            ("empty finished translation", "de_DE", message("Save", ""), "empty translation"),
            ("blank finished translation", "ru_RU", message("Save", "  "), "empty translation"),
            ("lost tag", "de_DE", message("&lt;b&gt;Bold&lt;/b&gt;", "Fett"), "tags"),
            ("lost accelerator", "de_DE", message("&amp;Save", "Speichern"), "accelerator"),
            ("too few Russian plural forms", "ru_RU",
             message("%n files", ["%n файл", "%n файлов"], numerus=True), "plural forms"),
        ]
        for name, language, text, fault in cases:
            with self.subTest(name):
                code, out = self.run_checker(language, text)
                self.assertEqual(code, 1, out)
                self.assertIn(fault, out)

    def test_a_complete_catalogue_has_no_unfinished_message(self):
        unfinished = message("Not yet translated", "", state="unfinished")
        guessed = message("Pin", "Anheften", state="unfinished")
        self.assertEqual(self.run_checker("de_DE", unfinished, guessed)[0], 0)
        code, out = self.run_checker("de_DE", message("Save", "Speichern"), unfinished, guessed,
                                     options=("--complete",))
        self.assertEqual(code, 1)
        self.assertEqual(out.count("not translated"), 2, out)
        self.assertNotIn("'Save'", out)

    def test_an_unreadable_file_fails(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "broken.ts")
            with open(path, "w") as out:
                out.write("<TS><context>")
            done = subprocess.run([sys.executable, CHECKER, path], capture_output=True, text=True)
            self.assertEqual(done.returncode, 1)
            self.assertIn("cannot read", done.stdout)


if __name__ == "__main__":
    unittest.main()
