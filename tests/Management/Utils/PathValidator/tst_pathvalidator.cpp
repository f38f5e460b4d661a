/*
 * Runs a path validator over a table of paths and compares its verdict, error number, error text
 * and the cleaned-up path. Every row builds a new validator, calls validate() first and then reads
 * the other results. The rows show that the file name is what gets judged and repaired, while the
 * folders before it come back unchanged.
 */
#include "Utils/PathValidator.h"

#include <QtTest>

class PathValidatorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aNewValidatorHasNoError()
    {
        // The path is a valid one, yet the point is the state before validate() has run.
        const PathValidator validator(QStringLiteral("/tmp/a.txt"));
        QCOMPARE(validator.error(), int(PathValidator::NoError));
        QCOMPARE(validator.errorText(), QStringLiteral("No Error"));
        QCOMPARE(validator.localeErrorText(), QStringLiteral("No Error"));
    }

    void validate_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sanitized");

        // Error numbers are written as plain 0, 1 and 3, so renumbering the enum breaks these
        // rows. An empty path still gives a usable name, "_".
        QTest::newRow("empty") << "" << false << 1 << "Path is empty"
                               << "_";
        QTest::newRow("plain absolute path") << "/home/u/Downloads/report.pdf" << true << 0 << "No Error"
                                             << "/home/u/Downloads/report.pdf";
        QTest::newRow("bare name") << "report.pdf" << true << 0 << "No Error"
                                   << "report.pdf";
        QTest::newRow("non-latin name") << "/home/u/Загрузки/отчёт.pdf" << true << 0 << "No Error"
                                        << "/home/u/Загрузки/отчёт.pdf";
        // Only the offending character is replaced, one "_" for the line feed, and the rest of the
        // name survives.
        QTest::newRow("control character in the name")
            << "/home/u/a\nb.txt" << false << 3 << "File path contains illegal symbols"
            << "/home/u/a_b.txt";
        // Both backslashes are replaced, so on a system that takes them as separators the name can
        // no longer climb out of its folder.
        QTest::newRow("backslash in the name")
            << "/home/u/..\\..\\x" << false << 3 << "File path contains illegal symbols"
            << "/home/u/.._.._x";
        // A name made of just two dots means the parent folder, so here the dots themselves are
        // replaced.
        QTest::newRow("parent folder as name") << "/home/u/.." << false << 3 << "File path contains illegal symbols"
                                               << "/home/u/__";
        QTest::newRow("no file name") << "/home/u/" << false << 3 << "File path contains illegal symbols"
                                      << "/home/u/_";
        // The dots stay this time, because the name is more than "..". The lone surrogate becomes
        // U+FFFD, not "_".
        QTest::newRow("unpaired surrogate after a parent folder")
            << QStringLiteral("/tmp/..") + QChar(0xDAC5) << false << 3 << "File path contains illegal symbols"
            << QStringLiteral("/tmp/..") + QChar(QChar::ReplacementCharacter);
        // One character outside the basic plane takes two QChars; a check that looked at each
        // alone would reject this valid name.
        QTest::newRow("surrogate pair kept")
            << QStringLiteral("/tmp/") + QString::fromUcs4(U"\U0001F600.txt") << true << 0 << "No Error"
            << QStringLiteral("/tmp/") + QString::fromUcs4(U"\U0001F600.txt");
        // U+202E turns the display order round: this name would be shown as "aexe.txt" although it
        // ends in ".exe".
        QTest::newRow("right-to-left override") << QStringLiteral("/tmp/a") + QChar(0x202E) + QStringLiteral("txt.exe")
                                                << false << 3 << "File path contains illegal symbols"
                                                << "/tmp/a_txt.exe";
    }

    void validate()
    {
        QFETCH(QString, path);
        QFETCH(bool, valid);
        QFETCH(int, error);
        QFETCH(QString, text);
        QFETCH(QString, sanitized);

        PathValidator validator(path);
        // error() is 0 on a new validator, so the values compared next come from this call.
        QCOMPARE(validator.validate(), valid);
        QCOMPARE(validator.error(), error);
        QCOMPARE(validator.errorText(), text);
        QCOMPARE(validator.localeErrorText(), text); // no translator installed
        QCOMPARE(validator.sanitizedPath(), sanitized);
    }
};

// No window system is needed here, so a core application is enough.
QTEST_GUILESS_MAIN(PathValidatorTest)
#include "tst_pathvalidator.moc"
