// Replays every committed fuzz input (seed corpora and the reproducers of
// faults once found) through the entry points of the fuzz targets. An entry
// point aborts on a broken invariant, so a failing row crashes this test and
// QtTest names the row: "<target>/<corpus or reproducers>/<file>".

#include "FuzzEntryPoints.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest/QtTest>

#include <functional>

namespace {

using EntryPoint = std::function<void(const std::uint8_t*, std::size_t)>;

// The name of an entry is also its folder name under corpus/ and reproducers/, and its position is
// the number that replay_data() stores in a row, so renaming an entry means renaming its folders.
const QList<QPair<QString, EntryPoint>>& targets()
{
    // Built on the first call and constant afterwards, so an index taken in replay_data() still
    // means the same entry in replay().
    static const QList<QPair<QString, EntryPoint>> list {
        { QStringLiteral("xml"), FuzzEntry::xmlLayer },
        { QStringLiteral("incoming"), FuzzEntry::incomingMessages },
        { QStringLiteral("text"), FuzzEntry::textHelpers },
        { QStringLiteral("date"), FuzzEntry::dateHelpers },
        { QStringLiteral("http"), FuzzEntry::httpParser },
        { QStringLiteral("sanitizer"), FuzzEntry::htmlSanitizer },
        { QStringLiteral("linkify"), FuzzEntry::linkRewriter },
        { QStringLiteral("mailto"), FuzzEntry::mailtoLinks },
        { QStringLiteral("eml"), FuzzEntry::emlParser },
        { QStringLiteral("sdp"), FuzzEntry::sdpReader },
        { QStringLiteral("callevents"), FuzzEntry::callEvents },
        { QStringLiteral("rtp"), FuzzEntry::rtpHeaders },
        { QStringLiteral("vp8depack"), FuzzEntry::vp8Depacker },
        { QStringLiteral("rtcp"), FuzzEntry::rtcpReader },
        { QStringLiteral("jitter"), FuzzEntry::jitterBuffer },
        { QStringLiteral("ical"), FuzzEntry::icalReader },
        { QStringLiteral("vtodo"), FuzzEntry::taskXml },
        { QStringLiteral("event"), FuzzEntry::eventXml },
        { QStringLiteral("vcard"), FuzzEntry::vcardReader },
        { QStringLiteral("rule"), FuzzEntry::ruleReader },
        { QStringLiteral("chat"), FuzzEntry::chatJson },
        { QStringLiteral("chatrender"), FuzzEntry::chatRender },
        { QStringLiteral("listing"), FuzzEntry::storageListing },
    };
    return list;
}

} // namespace

class TestFuzzCorpus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyTargetHasSeeds_data();
    void everyTargetHasSeeds();
    void replay_data();
    void replay();
};

void TestFuzzCorpus::everyTargetHasSeeds_data()
{
    QTest::addColumn<QString>("target");
    for (const auto& target : targets()) {
        QTest::newRow(qPrintable(target.first)) << target.first;
    }
}

void TestFuzzCorpus::everyTargetHasSeeds()
{
    // replay_data() makes no rows for a folder that is absent or misspelt, which would leave that
    // target untested without a failure. This test turns the silence into a failed row: an absent
    // folder lists no files, just like an empty one.
    QFETCH(QString, target);
    const QDir seeds(QStringLiteral(MAERLUNE_TEST_DATA_DIR "/corpus/") + target);
    QVERIFY2(!seeds.entryList(QDir::Files).isEmpty(), qPrintable(seeds.path()));
}

void TestFuzzCorpus::replay_data()
{
    // The row carries an index into targets() because int already works as a test data column,
    // while a std::function would need registering as a metatype.
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("path");
    for (int i = 0; i < targets().size(); ++i) {
        for (const char* kind : { "corpus", "reproducers" }) {
            const QString folder
                = QStringLiteral(MAERLUNE_TEST_DATA_DIR "/%1/%2").arg(QLatin1String(kind), targets().at(i).first);
            QStringList files;
            // Reads the folder's own files without descending into subfolders; a folder that does
            // not exist yields nothing.
            QDirIterator it(folder, QDir::Files);
            while (it.hasNext()) {
                files.append(it.next());
            }
            // QDirIterator promises no order, so sorting keeps the rows in the same sequence from
            // run to run.
            files.sort();
            for (const QString& file : files) {
                const QString row = targets().at(i).first + QLatin1Char('/') + QLatin1String(kind) + QLatin1Char('/')
                    + QFileInfo(file).fileName();
                QTest::newRow(qPrintable(row)) << i << file;
            }
        }
    }
}

void TestFuzzCorpus::replay()
{
    QFETCH(int, target);
    QFETCH(QString, path);
    QFile file(path);
    // Without this check an unreadable file would be replayed as empty input and pass.
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Must stay alive during the call below, which gets a bare pointer into it. An empty file
    // gives a valid pointer with size 0.
    const QByteArray input = file.readAll();
    targets().at(target).second(
        reinterpret_cast<const std::uint8_t*>(input.constData()), static_cast<std::size_t>(input.size()));
}

int main(int argc, char** argv)
{
    // Runs before QtTest sees the arguments, with the same call as LLVMFuzzerInitialize, so the
    // entry points meet the set-up they have under the fuzzer.
    FuzzEntry::initialise(&argc, &argv);
    TestFuzzCorpus test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fuzzcorpus.moc"
