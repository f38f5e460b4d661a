// The log archive: ustar entries written here, compressed into one gzip member, read back by
// GNU tar and gzip byte for byte; the header fields, the padding and the CRC-32 against zlib's.

#include "TolvaneRunner/Utils/CRC32Hash.h"
#include "TolvaneRunner/Utils/GZArchiver.h"
#include "TolvaneRunner/Utils/Tar/TarException.h"
#include "TolvaneRunner/Utils/Tar/TarHeader.h"
#include "TolvaneRunner/Utils/Tar/TarWriter.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <zlib.h>

namespace {

// The seed fixes the sequence, so a failing row gets the same bytes on each run. A size of 0 gives
// an empty array, which the first entry of "many files" relies on.
QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator generator(seed);
    // The buffer starts with undefined contents, so the loop has to assign each byte before the
    // array is returned.
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        data[i] = char(generator.bounded(256));
    }
    return data;
}

/// Runs a program; its exit code (-1 when it did not run) and its standard output.
int runProgram(const QString& program, const QStringList& arguments, QByteArray* output = nullptr,
    const QString& folder = QString())
{
    QProcess process;
    if (!folder.isEmpty()) {
        process.setWorkingDirectory(folder);
    }
    process.start(program, arguments);
    // Besides a timeout of 120 seconds, waitForFinished() returns false when the program could not
    // be started. A crash shows up only in exitStatus(). In these cases output stays as the caller
    // passed it.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        return -1;
    }
    if (output) {
        *output = process.readAllStandardOutput();
    }
    return process.exitCode();
}

using Files = QList<QPair<QString, QByteArray>>;

} // namespace

// QtTest runs the private slots on one instance and calls each test once per row of its matching
// _data slot, so the folder and the counter below are shared by all rows. The gzip and tar
// programs must be found on the PATH.
class TestTarArchive : public QObject
{
    Q_OBJECT

private:
    // Deleted with everything in it when the test object is destroyed. Tests share this folder, so
    // each one needs file names of its own.
    QTemporaryDir m_dir;
    // Raised by each writeFiles() call. Tests read it afterwards to name their outputs, so the
    // call must come first: the first round uses in-1, archive ab01cd and out-1.
    int m_round = 0;

    /// Writes @p files into a fresh folder; their infos in order.
    QList<QFileInfo> writeFiles(const Files& files, QString* folder)
    {
        *folder = m_dir.filePath(QStringLiteral("in-%1").arg(++m_round));
        QDir().mkpath(*folder);
        QList<QFileInfo> infos;
        for (const auto& file : files) {
            QFile out(*folder + QLatin1Char('/') + file.first);
            if (!out.open(QIODevice::WriteOnly) || out.write(file.second) != file.second.size()) {
                // An empty list signals that a file could not be opened or was written short;
                // archiveReadBackByGnuTar() notices through its size comparison.
                return {};
            }
            // Closing flushes the buffered bytes, so the QFileInfo made next describes the
            // complete file on disk.
            out.close();
            infos.append(QFileInfo(out.fileName()));
        }
        return infos;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // GNU tar lists and extracts every entry with its bytes; gzip accepts the member's trailer.
    void archiveReadBackByGnuTar_data()
    {
        QTest::addColumn<Files>("files");
        QTest::newRow("empty file") << Files { { QStringLiteral("empty.log"), QByteArray() } };
        QTest::newRow("1 byte") << Files { { QStringLiteral("one.log"), QByteArray("x") } };
        // This row and the next two surround the block size: 511 bytes need 1 byte of padding, 512
        // need none, and 513 spill into a second block that needs 511.
        QTest::newRow("511 bytes") << Files { { QStringLiteral("a.log"), randomBytes(511, 1) } };
        QTest::newRow("512 bytes") << Files { { QStringLiteral("a.log"), randomBytes(512, 2) } };
        QTest::newRow("513 bytes") << Files { { QStringLiteral("a.log"), randomBytes(513, 3) } };
        QTest::newRow("several sizes in a row") << Files { { QStringLiteral("one.log"), QByteArray("y") },
            { QStringLiteral("empty.log"), QByteArray() }, { QStringLiteral("big.log"), randomBytes(700000, 4) },
            { QStringLiteral("odd.log"), randomBytes(1000, 5) } };
        // 4,000,000 bytes in all: the random part hardly shrinks, while the run of one letter
        // shrinks to almost nothing, so both kinds of deflate output occur in one member.
        QTest::newRow("larger than one compression piece")
            << Files { { QStringLiteral("network.log"), randomBytes(1500000, 8) + QByteArray(2500000, 'L') } };
        // 96 letters plus ".log" fill the 100-byte name field completely, leaving no room for a
        // terminating zero.
        QTest::newRow("name of 100 characters")
            << Files { { QString(96, QLatin1Char('n')) + QStringLiteral(".log"), randomBytes(77, 6) } };
        // Each é takes two bytes in UTF-8, so 48 * 2 + 4 = 100 bytes although the name has only 52
        // characters.
        QTest::newRow("name of 100 bytes in UTF-8")
            << Files { { QString(48, QChar(0x00E9)) + QStringLiteral(".log"), randomBytes(10, 7) } };
        Files many;
        // Sizes run from 0 to 2093 in steps of 7, so the padding differs from entry to entry and a
        // misplaced header would disturb the entries after it.
        for (int i = 0; i < 300; ++i) {
            many.append({ QStringLiteral("file-%1.log").arg(i), randomBytes(i * 7, quint32(100 + i)) });
        }
        QTest::newRow("many files") << many;
    }
    void archiveReadBackByGnuTar()
    {
        QFETCH(Files, files);
        QString folder;
        const QList<QFileInfo> infos = writeFiles(files, &folder);
        QCOMPARE(infos.size(), files.size());
        // The round number is joined without a dot because a further dot before "tar.gz" makes the
        // archiver refuse the name, as destinationSuffix() shows.
        const QString archive
            = m_dir.filePath(QStringLiteral("logs--ab%1cd.tar.gz").arg(m_round, 2, 10, QLatin1Char('0')));
        QVERIFY(GZArchiver::tryCompress(infos, archive, -1));

        // With -t gzip unpacks without writing output and compares the data with the CRC-32 and
        // length in the trailer.
        QCOMPARE(runProgram(QStringLiteral("gzip"), { QStringLiteral("-t"), archive }), 0);
        QByteArray tar;
        QCOMPARE(runProgram(QStringLiteral("gzip"), { QStringLiteral("-dc"), archive }, &tar), 0);
        QCOMPARE(tar.size() % 10240 == 0 || tar.size() % 512 == 0, true);
        QCOMPARE(tar.size() % 512, 0);

        QByteArray listing;
        QCOMPARE(runProgram(QStringLiteral("tar"), { QStringLiteral("tzf"), archive }, &listing), 0);
        QStringList names;
        for (const auto& file : files) {
            names << file.first;
        }
        // tar lists entries in archive order, so this also checks that the order of the input list
        // is kept. The é row needs a UTF-8 locale, since GNU tar otherwise prints such bytes as
        // octal escapes.
        QCOMPARE(QString::fromUtf8(listing).split(QLatin1Char('\n'), Qt::SkipEmptyParts), names);

        const QString out = m_dir.filePath(QStringLiteral("out-%1").arg(m_round));
        // tar does not create the folder given with -C, so it must exist before extraction.
        QDir().mkpath(out);
        QCOMPARE(runProgram(QStringLiteral("tar"), { QStringLiteral("xzf"), archive, QStringLiteral("-C"), out }), 0);
        for (const auto& file : files) {
            QFile extracted(out + QLatin1Char('/') + file.first);
            QVERIFY2(extracted.open(QIODevice::ReadOnly), qPrintable(file.first));
            QCOMPARE(extracted.readAll(), file.second);
        }
    }

    // The layout of one entry: header, content, zeros to the next 512, and a 1024-byte footer;
    // a one-byte file is padded like any other.
    void entryLayoutAndPadding_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("padding");
        // Padding is the distance to the next multiple of 512: 1000 bytes reach 1024 after 24
        // more, while 0 and 512 already lie on a boundary.
        QTest::newRow("1 byte") << 1 << 511;
        QTest::newRow("1000 bytes") << 1000 << 24;
        QTest::newRow("512 bytes") << 512 << 0;
        QTest::newRow("empty") << 0 << 0;
    }
    void entryLayoutAndPadding()
    {
        QFETCH(int, size);
        QFETCH(int, padding);
        QString folder;
        const QList<QFileInfo> infos = writeFiles({ { QStringLiteral("f.log"), QByteArray(size, 'a') } }, &folder);
        const QString path = m_dir.filePath(QStringLiteral("layout-%1.tar").arg(m_round));
        {
            // The inner scope destroys the writer before the file is read, so anything its
            // destructor appended would show up in the size comparison.
            Tar::TarWriter writer;
            writer.open(path);
            writer.writeFile(infos.first(), QStringLiteral("f.log"));
            writer.close();
        } // the destructor after close() adds nothing
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // For 1000 bytes this is 512 + 1000 + 24 + 1024 = 2560, five whole blocks.
        QCOMPARE(bytes.size(), 512 + size + padding + 1024);
        Tar::TarHeader header;
        std::memcpy(header.bytes.data(), bytes.constData(), 512);
        QCOMPARE(Tar::getFileSize(header), quint64(size));
        // ustar sums the header with the checksum field itself counted as spaces, so recalculating
        // over the finished header must give the stored number.
        QCOMPARE(Tar::getChecksum(header), Tar::calculateChecksum(header));
        // Magic and version lie side by side at offset 257. The literal is split because "\000"
        // would be read as a single octal escape, and the length is given because the text
        // contains a zero byte.
        QCOMPARE(bytes.mid(257, 8),
            QByteArray("ustar\0"
                       "00",
                8));
        // Offset 156 holds the entry type; '0' marks a regular file.
        QCOMPARE(bytes.at(156), '0');
        QCOMPARE(bytes.mid(512 + size), QByteArray(padding + 1024, '\0'));
    }

    // Numbers that do not fit their octal fields are written as 0 and never past the field.
    void numbersOutOfRangeAreZero_data()
    {
        QTest::addColumn<quint64>("value");
        QTest::addColumn<QByteArray>("uid");
        QTest::addColumn<QByteArray>("size");
        // The leading 0 makes these literals octal, so their digits match the expected text. A
        // field of 8 bytes holds seven digits and a zero byte, a field of 12 holds eleven digits
        // and a zero byte.
        QTest::newRow("fits") << quint64(01234567) << QByteArray("1234567\0", 8) << QByteArray("00001234567\0", 12);
        QTest::newRow("largest uid") << quint64(07777777) << QByteArray("7777777\0", 8)
                                     << QByteArray("00007777777\0", 12);
        // Eight octal digits are one too many for the owner ID but still fit the size, so only the
        // first becomes zero.
        QTest::newRow("uid too large") << quint64(010000000) << QByteArray("0000000\0", 8)
                                       << QByteArray("00010000000\0", 12);
        QTest::newRow("size too large") << quint64(0100000000000) << QByteArray("0000000\0", 8)
                                        << QByteArray("00000000000\0", 12);
    }
    void numbersOutOfRangeAreZero()
    {
        QFETCH(quint64, value);
        QFETCH(QByteArray, uid);
        QFETCH(QByteArray, size);
        Tar::TarHeader header;
        Tar::TarHeaderWriter writer(header);
        // The value is capped before narrowing. The last row is 2 to the power of 33, whose low 32
        // bits are all zero, so a plain cast would pass 0 and never test the range check.
        writer.writeOwnerID(unsigned(qMin<quint64>(value, 0xFFFFFFFFu)));
        writer.writeFileSize(value);
        // In ustar the owner ID starts at 108 and the size at 124. The fields at 116 and 136
        // follow them directly, so a digit too many would land there.
        QCOMPARE(QByteArray(header.bytes.data() + 108, 8), uid);
        QCOMPARE(QByteArray(header.bytes.data() + 124, 12), size);
        // The neighbouring fields stay zero.
        QCOMPARE(QByteArray(header.bytes.data() + 116, 8), QByteArray(8, '\0'));
        QCOMPARE(QByteArray(header.bytes.data() + 136, 12), QByteArray(12, '\0'));
    }

    // Names that do not fit are refused with the field's message.
    void refusedArguments_data()
    {
        // Selects the writer method in refusedArguments(): 0 is the file name, 1 the owner, 2 the
        // group, and any other value the version.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty name") << 0 << QString() << "value is empty!";
        QTest::newRow("name of 101 characters") << 0 << QString(101, QLatin1Char('n')) << "Invalid file name length!";
        // 50 * 2 + 1 = 101 bytes in only 51 characters, so a limit counted in characters would let
        // this name through.
        QTest::newRow("name of 101 UTF-8 bytes")
            << 0 << QString(50, QChar(0x00E9)) + QStringLiteral("x") << "Invalid file name length!";
        QTest::newRow("owner of 32") << 1 << QString(32, QLatin1Char('o')) << "Invalid owner string length!";
        QTest::newRow("group of 32") << 2 << QString(32, QLatin1Char('g')) << "Invalid group name string length!";
        QTest::newRow("version of 3") << 3 << QStringLiteral("001") << "Invalid version length!";
    }
    void refusedArguments()
    {
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        Tar::TarHeader header;
        Tar::TarHeaderWriter writer(header);
        try {
            switch (field) {
            case 0:
                writer.writeFileName(value);
                break;
            case 1:
                writer.writeOwner(value);
                break;
            case 2:
                writer.writeGroup(value);
                break;
            default:
                writer.writeVersion(value);
                break;
            }
            QFAIL("no exception");
        } catch (const Tar::TarException& error) {
            // The text also carries a prefix and the failed condition, so the message is searched
            // for inside it rather than compared whole.
            QVERIFY2(error.text().contains(message + QStringLiteral(" (condition: ")), qPrintable(error.text()));
            QVERIFY(error.text().startsWith(QStringLiteral("[TarException] Text: ")));
            QCOMPARE(QString::fromUtf8(error.what()), error.text());
        }
        // The largest accepted values.
        writer.writeFileName(QString(100, QLatin1Char('n')));
        // The writer is used again after the refusal, and all 100 bytes must be letters, with no
        // terminator.
        QCOMPARE(QByteArray(header.bytes.data(), 100), QByteArray(100, 'n'));
        // One character below the refused 32. Success means that nothing is thrown, as this call
        // stands outside the try block.
        writer.writeOwner(QString(31, QLatin1Char('o')));
    }

    // The CRC-32 equals zlib's for any input; the check value of "123456789" is cbf43926.
    void crcMatchesZlib_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("check value") << QByteArray("123456789");
        QTest::newRow("one zero byte") << QByteArray(1, '\0');
        QTest::newRow("random 100000") << randomBytes(100000, 9);
        QTest::newRow("leading zero in hex") << QByteArray("\x00\x01\x02\x10", 4);
    }
    void crcMatchesZlib()
    {
        QFETCH(QByteArray, data);
        // The inner call with Z_NULL returns zlib's starting value, which the outer call continues
        // from.
        const uLong expected
            = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
        // number() writes lower-case hex without leading zeros, so hash() must not pad to eight
        // digits either: 0x0a1b2c3d has to come out as "a1b2c3d".
        QCOMPARE(CRC32Hash::hash(data), QByteArray::number(quint32(expected), 16));
        // Fed in pieces, the same.
        CRC32Hash pieces;
        pieces.addData(data.left(3));
        // left(3) already covers shorter input such as the single zero byte; feeding the empty
        // rest would log the warning that crcOfNothing() expects.
        if (data.size() > 3) {
            pieces.addData(data.mid(3));
        }
        QCOMPARE(pieces.result(), CRC32Hash::hash(data));
        QCOMPARE(CRC32Hash::hash("123456789"), QByteArray("cbf43926"));
    }

    void crcOfNothing()
    {
        QCOMPARE(CRC32Hash().result(), QByteArray("0"));
        CRC32Hash crc;
        // Must be announced before the call that logs it; the test fails if the warning does not
        // arrive. The empty input then leaves the result at "0".
        QTest::ignoreMessage(QtWarningMsg, "Input argument ' length ' equal zero!");
        crc.addData(QByteArray());
        QCOMPARE(crc.result(), QByteArray("0"));
    }

    // The gzip member: header bytes, the operating-system byte 11, and a trailer gzip accepts.
    void compressWritesGzipMember()
    {
        const QByteArray data = randomBytes(5000, 11) + QByteArray(5000, 'a');
        const QByteArray member = GZArchiver::compress(data, -1);
        // The first two bytes identify gzip, 08 stands for deflate, and the zero flags byte says
        // that no optional fields such as a file name follow the header.
        QCOMPARE(member.left(4), QByteArray("\x1f\x8b\x08\x00", 4));
        QCOMPARE(member.at(9), char(11));
        const QString path = m_dir.filePath(QStringLiteral("data.gz"));
        QVERIFY(GZArchiver::tryWriteData(path, member));
        QByteArray back;
        QCOMPARE(runProgram(QStringLiteral("gzip"), { QStringLiteral("-dc"), path }, &back), 0);
        QCOMPARE(back, data);
    }

    // Destinations without the exact suffix "tar.gz" are refused before anything is written.
    void destinationSuffix_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("archive name") << "logs--Ab12Cd.tar.gz" << true;
        QTest::newRow("capitals") << "logs.TAR.GZ" << false;
        // Everything after the first dot counts, so the suffix here is "1.tar.gz".
        QTest::newRow("further dot") << "logs.1.tar.gz" << false;
        QTest::newRow("tgz") << "logs.tgz" << false;
    }
    void destinationSuffix()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QString folder;
        const QList<QFileInfo> infos = writeFiles({ { QStringLiteral("a.log"), QByteArray("abc") } }, &folder);
        // The folder is new for each row, so the existence check below cannot be misled by an
        // archive from an earlier row.
        const QString path = folder + QLatin1Char('/') + name;
        // Only refused rows may expect the message, because an expected message that never arrives
        // fails the test.
        if (!accepted) {
            QTest::ignoreMessage(
                QtCriticalMsg, "Input argument 'destinationFilePath' has not valid suffix! Valid suffix is 'tar.gz'!");
        }
        QCOMPARE(GZArchiver::tryCompress(infos, path, -1), accepted);
        QCOMPARE(QFileInfo::exists(path), accepted);
    }

    // A file that is gone makes packing fail with the writer's message.
    void missingFileFailsPacking()
    {
        QString folder;
        QList<QFileInfo> infos = writeFiles({ { QStringLiteral("a.log"), QByteArray("abc") } }, &folder);
        // This file is never created. It follows a readable one, so the failure comes from an
        // entry later in the list.
        infos.append(QFileInfo(folder + QStringLiteral("/gone.log")));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("This is't file!")));
        QVERIFY(!GZArchiver::tryCompress(infos, folder + QStringLiteral("/x.tar.gz"), -1));
        // An empty list is a separate refusal, logged as a warning rather than a critical message,
        // and also returns false.
        QTest::ignoreMessage(QtWarningMsg, "Input argument ' files ' is empty!");
        QVERIFY(!GZArchiver::tryCompress({}, folder + QStringLiteral("/x.tar.gz"), -1));
    }
};

QTEST_GUILESS_MAIN(TestTarArchive)
#include "tst_tararchive.moc"
