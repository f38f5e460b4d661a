/*
 * Checks FileSizeValidator against a temporary folder and the volume that holds it. A validator
 * takes a file path and a size in bytes, validate() gives the verdict, and error() with its texts
 * gives the reason. The rows pin the codes 0 to 4, and the last two tests cover free space and a
 * second validation. The tests do not create x.bin, so the path may name a file yet to be written.
 */
#include "Utils/FileSizeValidator.h"

#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <limits>

class FileSizeValidatorTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void aNewValidatorHasNoError()
    {
        const FileSizeValidator validator(m_dir.filePath(QStringLiteral("x.bin")), 1);
        QCOMPARE(validator.error(), int(FileSizeValidator::NoError));
        QCOMPARE(validator.errorText(), QStringLiteral("No Error"));
    }

    void validate_data()
    {
        QTest::addColumn<QString>("path"); // "@" stands for the test's own folder
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");

        const qint64 huge = std::numeric_limits<qint64>::max();
        QTest::newRow("nothing to store") << "@/x.bin" << qint64(0) << true << 0 << "No Error";
        QTest::newRow("one byte") << "@/x.bin" << qint64(1) << true << 0 << "No Error";
        QTest::newRow("empty path") << "" << qint64(1) << false << 1 << "Path is empty";
        QTest::newRow("negative size") << "@/x.bin" << qint64(-1) << false << 2 << "Available size is less than 0";
        // Size and folder are both wrong here; code 2 shows that the size is checked first.
        QTest::newRow("negative size, missing folder")
            << "/no/such/folder/file.bin" << qint64(-1) << false << 2 << "Available size is less than 0";
        QTest::newRow("missing folder") << "/no/such/folder/file.bin" << qint64(1) << false << 3 << "Path is not valid";
        QTest::newRow("more than any volume holds") << "@/x.bin" << huge << false << 4 << "No space available";
    }

    void validate()
    {
        QFETCH(QString, path);
        QFETCH(qint64, size);
        QFETCH(bool, valid);
        QFETCH(int, error);
        QFETCH(QString, text);
        path.replace(QLatin1Char('@'), m_dir.path());

        FileSizeValidator validator(path, size);
        QCOMPARE(validator.validate(), valid);
        QCOMPARE(validator.error(), error);
        QCOMPARE(validator.errorText(), text);
        // The localized text equals the plain one because the test installs no translator.
        QCOMPARE(validator.localeErrorText(), text);
    }

    void twiceTheFreeSpaceDoesNotFit()
    {
        const qint64 available = QStorageInfo(m_dir.path()).bytesAvailable();
        QVERIFY(available > 0);
        // Doubling leaves a margin for space that other programs free between this reading and the
        // validation.
        FileSizeValidator validator(m_dir.filePath(QStringLiteral("x.bin")), available * 2);
        QVERIFY(!validator.validate());
        QCOMPARE(validator.error(), int(FileSizeValidator::NoSpace));
    }

    void aLaterPassKeepsTheLastError()
    {
        const QString folder = m_dir.filePath(QStringLiteral("later"));
        FileSizeValidator validator(folder + QStringLiteral("/x.bin"), 1);
        // The folder is still missing, so this pass sets InvalidPath. After mkpath() the second
        // pass returns true, yet error() keeps the old code: the return value tells whether the
        // last pass succeeded, not error().
        QVERIFY(!validator.validate());
        QCOMPARE(validator.error(), int(FileSizeValidator::InvalidPath));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(validator.validate());
        QCOMPARE(validator.error(), int(FileSizeValidator::InvalidPath));
    }
};

QTEST_GUILESS_MAIN(FileSizeValidatorTest)
#include "tst_filesizevalidator.moc"
