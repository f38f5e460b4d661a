/*
 * Runs the mail settings against a test server with one signed-in account and checks both
 * directions: preference text turned into typed values, and changed values written back as text.
 * Reading tests push a value into the store with setPref(), which waits until the observers have
 * run, and then ask a getter. Writing tests call a setter and look with stored() at what the
 * server received. The signature tests put a file with a chosen modification time on the server
 * and count the listings and downloads that follow. All of them share one fixture, started once
 * and reset before each row.
 */
#include "../../Support/MailTestSupport.h"

#include "Mail/MailSettings.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Utils/FileSystemUtils.h"

#include <XimssTestServer/Fault.h>

// The column of faults in signatureDownloadsLeaveNoTemporaryFiles_data() keeps its values in Qt's
// meta-type system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(XimssTest::Fault)

using namespace MailTest;
using Kestrune::Mail::MailSettings;
using Kestrune::Mail::MessageTag;

namespace {

// These two tags are the server's default list, put there by initTestCase(). The tag test builds
// its lists from the same objects.
const MessageTag Important(QStringLiteral("Important"), QColor(QStringLiteral("#ff0000")), QStringLiteral("Important"));
const MessageTag Work(QStringLiteral("Work"), QColor(QStringLiteral("#00ff00")), QStringLiteral("Work"));

// The path comes from the settings class, so the file put on the server and the path expected in
// the "fileList" request cannot drift apart.
QString signaturePath()
{
    return MailSettings::signaturePath();
}

} // namespace

class TestMailSettings : public QObject
{
    Q_OBJECT

private:
    // The helpers below reach the agent, the manager and the server through this fixture at each
    // call, so they are for use between initTestCase() and cleanupTestCase().
    Fixture f;

    PrefSettingsManager* store() const { return f.agent->getPlugin<PrefSettingsManager>(); }
    QSharedPointer<MailSettings> settings() const { return f.manager->getSettings(); }

    /// Sets a preference locally and waits until the settings heard of it.
    void setPref(const QString& name, const QString& value)
    {
        store()->setValue(name, value, false);
        // The store (on this thread) tells its observers with a queued call: a call queued
        // after it runs after them.
        bool heard = false;
        // Qt delivers events of equal priority to a thread in the order they were posted, so one
        // flag can stand for all the observers' calls. The store is just the context object that
        // picks the thread.
        QMetaObject::invokeMethod(
            store(), [&heard]() { heard = true; }, Qt::QueuedConnection);
        // The macro runs the event loop while it waits. Without that, neither the observers' calls
        // nor the lambda would be delivered on this thread.
        QTRY_VERIFY(heard);
    }

    /// The text the last "prefsStore" sent for @p name.
    QString stored(const QString& name) const
    {
        // The marker differs from an empty text, so a preference sent empty can be told from one
        // never sent.
        QString value = QStringLiteral("<not sent>");
        // Nothing leaves the loops early: a later match overwrites an earlier one, and the last
        // one wins.
        for (const auto& request : f.server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == QLatin1String("prefsStore")) {
                    for (const auto& child : element.children()) {
                        if (child.name() == name) {
                            // A tag list is nested XML, not plain text. The whole element is
                            // returned, so that a test can search it for a word such as "Mine".
                            value = child.toXml().contains("<MessageTags") ? QString::fromUtf8(child.toXml())
                                                                           : child.text();
                        }
                    }
                }
            }
        }
        return value;
    }

    // Changes the server's side alone: the settings notice the file when something makes them list
    // it again. The account "alice" must already exist.
    void serverSignature(const QByteArray& html, const QDateTime& modified)
    {
        f.server.server.withState([&](XimssTest::ServerState& state) {
            state.findAccount(QStringLiteral("alice"))->files.insert(signaturePath(), { html, modified });
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The default tags go into the server's state through the set-up callback of start(),
        // since the settings take their default list from the server and not from a local value.
        QVERIFY(f.start([](XimssTest::ServerState& state) {
            const QString tags = MessageTag::messageTagsToXml({ Important, Work }, false);
            state.defaultPrefs.insert(QStringLiteral("MessageTags"), XimssTest::XmlElement::parse(tags));
        }));
        // The defaults may arrive after start() has returned. Waiting for both tags here means
        // that later look-ups by name find a filled list.
        QTRY_COMPARE(settings()->defaultMessageTags().size(), 2);
    }
    // Qt Test calls this before each data row, not once per function. The signature tests compare
    // absolute request counts, so they rely on starting with none recorded.
    void init() { f.reset(); }
    void cleanupTestCase() { f.stop(); }

    // Qt Test runs the slots in the order of their declaration, so LimitAttachSize is read here
    // before preferencesAreConverted() gives it other values.
    void missingDefaultsAreFilledAfterTheFirstReading()
    {
        // The custom preferences were read when alice signed in; the attachment limit was unknown.
        QCOMPARE(store()->value(QStringLiteral("LimitAttachSize")), QStringLiteral("-1"));
    }

    void aFreshObjectHasItsInitialValues()
    {
        // With a null agent there is no store to read from, so the getters show what the
        // constructor sets.
        MailSettings fresh(nullptr);
        QCOMPARE(fresh.getInboxViewName(), QStringLiteral("INBOX"));
        QVERIFY(fresh.forwardInline());
        // In these numbers -1 stands for "not set", which is why hasAutoSavePeriod() has to be
        // false further down.
        QCOMPARE(fresh.maxAttachmentSize(), -1);
        QCOMPARE(fresh.markAsReadTimeout(), -1);
        QCOMPARE(fresh.autoSavePeriod(), -1);
        QVERIFY(!fresh.hasAutoSavePeriod());
        // A server that names no special folders gets the default ones.
        QCOMPARE(QStringList({ fresh.getSentboxName(), fresh.getDraftsboxName(), fresh.getTrashboxName(),
                     fresh.getJunkboxName() }),
            QStringList({ "Sent", "Drafts", "Trash", "Junk" }));
    }

    void specialFolderNamesFallBackToTheDefaults_data()
    {
        QTest::addColumn<QString>("preference");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("folder");
        QTest::newRow("Sent named") << "SentBox"
                                    << "Sent Items"
                                    << "Sent Items";
        QTest::newRow("Sent empty") << "SentBox"
                                    << ""
                                    << "Sent";
        // Qt Test reads a plain literal for a QString column as UTF-8, so this row also covers a
        // name outside ASCII.
        QTest::newRow("Drafts named") << "DraftsBox"
                                      << "Entwürfe"
                                      << "Entwürfe";
        QTest::newRow("Drafts empty") << "DraftsBox"
                                      << ""
                                      << "Drafts";
        QTest::newRow("Trash named") << "TrashBox"
                                     << "Deleted"
                                     << "Deleted";
        QTest::newRow("Trash empty") << "TrashBox"
                                     << ""
                                     << "Trash";
        QTest::newRow("Junk empty") << "JunkBox"
                                    << ""
                                    << "Junk";
    }
    void specialFolderNamesFallBackToTheDefaults()
    {
        QFETCH(QString, preference);
        QFETCH(QString, value);
        QFETCH(QString, folder);
        // The store is shared with the tests that follow, so the value in force is kept and put
        // back below.
        const QString kept = store()->value(preference);
        setPref(preference, value);
        const auto s = settings();
        // The names are read before the old value returns, because the getters would show the
        // restored name afterwards. The comparison waits until after that, since a failing
        // QCOMPARE leaves the function at once and would skip the restoring.
        const QMap<QString, QString> names { { QStringLiteral("SentBox"), s->getSentboxName() },
            { QStringLiteral("DraftsBox"), s->getDraftsboxName() },
            { QStringLiteral("TrashBox"), s->getTrashboxName() }, { QStringLiteral("JunkBox"), s->getJunkboxName() } };
        setPref(preference, kept);
        QCOMPARE(names.value(preference), folder);
        // InboxDisplay has no default folder name, so the answer is an empty string.
        QCOMPARE(MailSettings::defaultFolderName(QStringLiteral("InboxDisplay")), QString());
    }

    void periodsInSeconds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("seconds");
        const QString timeout = QStringLiteral("MarkAsReadTimeout");
        const QString autoSave = QStringLiteral("AutoSavePeriod");
        QTest::newRow("time-out -1") << timeout << "-1" << -1;
        // The same empty text is read by the preference's name: two seconds for the time-out, but
        // -1 for the auto-save period below.
        QTest::newRow("time-out empty") << timeout << "" << 2;
        QTest::newRow("time-out 45s") << timeout << "45s" << 45;
        // A whole number with "s" or "m" is accepted: "2m" is 2 * 60 = 120. Another unit or a
        // fraction gives -1 as a whole; "1.5m" is not cut down to one minute.
        QTest::newRow("time-out 2m") << timeout << "2m" << 120;
        QTest::newRow("time-out 2x") << timeout << "2x" << -1;
        QTest::newRow("time-out 5h") << timeout << "5h" << -1;
        QTest::newRow("time-out 1.5m") << timeout << "1.5m" << -1;
        QTest::newRow("auto-save empty") << autoSave << "" << -1;
        QTest::newRow("auto-save default") << autoSave << "default" << -1;
        QTest::newRow("auto-save 1m") << autoSave << "1m" << 60;
        // The text alone would be valid, as "45s" is above. The name makes the result -1.
        QTest::newRow("another name") << "Other"
                                      << "30s" << -1;
    }
    void periodsInSeconds()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(int, seconds);
        QCOMPARE(MailSettings::secondsFrom(name, value, -1), seconds);
    }

    void preferencesAreConverted_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        // A key and a number: the first word picks the getter and the number is what it must
        // return. "limit 25" means that maxAttachmentSize() gives 25.
        QTest::addColumn<QString>("reading");
        using S = MailSettings;
        QTest::addColumn<int>("unused");
        QTest::newRow("inline in capitals") << "ForwardMessagesInline"
                                            << "YES"
                                            << "forward 1" << 0;
        // The comparison respects case: "yes" does not count as "YES".
        QTest::newRow("inline in lower case is false") << "ForwardMessagesInline"
                                                       << "yes"
                                                       << "forward 0" << 0;
        QTest::newRow("attachment limit") << "LimitAttachSize"
                                          << "25"
                                          << "limit 25" << 0;
        QTest::newRow("attachment limit not a number") << "LimitAttachSize"
                                                       << "many"
                                                       << "limit -1" << 0;
        QTest::newRow("delete mode mark") << "DeleteMode"
                                          << "Mark" << QStringLiteral("delete %1").arg(S::Mark) << 0;
        QTest::newRow("delete mode to trash")
            << "DeleteMode"
            << "Move To Trash" << QStringLiteral("delete %1").arg(S::MoveToTrash) << 0;
        // An unknown mode falls back to moving to the trash, the same result as the row above.
        QTest::newRow("delete mode unknown") << "DeleteMode"
                                             << "Shred" << QStringLiteral("delete %1").arg(S::MoveToTrash) << 0;
        QTest::newRow("download interval") << "EmailDownloadInterval"
                                           << "3"
                                           << "interval 3" << 0;
        // Text that is not a number gives 0 here, while the attachment limit falls back to -1.
        QTest::newRow("download interval not a number") << "EmailDownloadInterval"
                                                        << "x"
                                                        << "interval 0" << 0;
        QTest::newRow("time-out") << "MarkAsReadTimeout"
                                  << "2m"
                                  << "timeout 120" << 0;
    }
    void preferencesAreConverted()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, reading);
        // The expected warning must be announced before setPref() causes it. It is limited to this
        // row because Qt Test fails a test whose announced message never comes.
        if (name == QLatin1String("LimitAttachSize") && value == QLatin1String("many")) {
            QTest::ignoreMessage(
                QtWarningMsg, "Pref 'LimitAttachSize': conversion of value 'many' to 'int' has failed!");
        }
        setPref(name, value);
        const auto s = settings();
        const QString key = reading.section(QLatin1Char(' '), 0, 0);
        QString actual;
        if (key == QLatin1String("forward")) {
            // The bool is written as a number, so true becomes "forward 1" and false "forward 0".
            actual = QStringLiteral("forward %1").arg(s->forwardInline());
        } else if (key == QLatin1String("limit")) {
            actual = QStringLiteral("limit %1").arg(s->maxAttachmentSize());
        } else if (key == QLatin1String("delete")) {
            actual = QStringLiteral("delete %1").arg(s->deleteMethod());
        } else if (key == QLatin1String("interval")) {
            actual = QStringLiteral("interval %1").arg(s->downloadInterval());
        } else {
            actual = QStringLiteral("timeout %1").arg(s->markAsReadTimeout());
        }
        QCOMPARE(actual, reading);
    }

    void autoSavePeriodIsWrittenInWholeMinutes_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0 << "default";
        // Whole minutes only: 150 / 60 gives 2, and the remaining 30 seconds are dropped from the
        // text.
        QTest::newRow("150 s") << 150 << "2m";
        QTest::newRow("unset") << -1 << "default";
        // Less than a minute stays in seconds, since dividing would leave "0m".
        QTest::newRow("30 s") << 30 << "30s";
    }
    void autoSavePeriodIsWrittenInWholeMinutes()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QSignalSpy changed(settings().data(), &MailSettings::autoSavePeriodChanged);
        settings()->setAutoSavePeriod(seconds);
        // The store has the text as soon as the setter returns. The request to the server follows
        // later, so only the next comparison waits.
        QCOMPARE(store()->value(QStringLiteral("AutoSavePeriod")), text);
        QTRY_COMPARE(stored(QStringLiteral("AutoSavePeriod")), text);
        QVERIFY(!changed.isEmpty());
        // The first signal carries the seconds as they were given: 150, not the 120 that "2m"
        // stands for. Further signals are allowed.
        QCOMPARE(changed.first().first().toInt(), seconds);
    }

    void markAsReadTimeoutComesBackThroughTheStore()
    {
        settings()->setMarkAsReadTimeout(-1);
        // The setter adds "s" to a negative number too, so "-1s" has to be read back as -1.
        QCOMPARE(store()->value(QStringLiteral("MarkAsReadTimeout")), QStringLiteral("-1s"));
        // The getter may lag behind the setter, because the value comes back with the store's
        // notice.
        QTRY_COMPARE(settings()->markAsReadTimeout(), -1);
        settings()->setMarkAsReadTimeout(30);
        QTRY_COMPARE(settings()->markAsReadTimeout(), 30);
        QVERIFY(settings()->hasMarkAsReadEnabled());
        QTRY_COMPARE(stored(QStringLiteral("MarkAsReadTimeout")), QStringLiteral("30s"));
    }

    void tagsLookUpDefaultsFirstIgnoringCase()
    {
        QCOMPARE(settings()->messageTagBy(QStringLiteral("IMPORTANT")).title(), QStringLiteral("Important"));
        QVERIFY(settings()->messageTagBy(QString()).isNull());
        // Has the name of a default tag but another colour and the text "Mine", so a look-up that
        // preferred custom tags would show.
        const MessageTag mine(QStringLiteral("Important"), QColor(QStringLiteral("#0000ff")), QStringLiteral("Mine"));
        const MessageTag later(QStringLiteral("Later"), QColor(QStringLiteral("#0000ff")), QStringLiteral("Later"));
        QSignalSpy custom(settings().data(), &MailSettings::customMessageTagsChanged);
        // The empty tag at the end is dropped: three go in, two are kept, and the signal is sent
        // once for the whole list.
        settings()->setCustomMessageTags({ mine, later, MessageTag() });
        QCOMPARE(settings()->customMessageTags(), (QVector<MessageTag> { mine, later }));
        QCOMPARE(custom.count(), 1);
        // A custom tag named like a default one is never found by name.
        QCOMPARE(settings()->messageTagBy(QStringLiteral("important")).title(), QStringLiteral("Important"));
        QCOMPARE(settings()->messageTagBy(QStringLiteral("later")).title(), QStringLiteral("Later"));
        // Two defaults and two custom tags. The shared name "Important" does not merge them.
        QCOMPARE(settings()->allMessageTags().size(), 4);
        // "Mine" occurs in the custom list alone, so finding it proves that this list was sent.
        QTRY_VERIFY(stored(QStringLiteral("MessageTags")).contains(QStringLiteral("Mine")));

        // The store's value equal to the server default leaves the custom list alone.
        setPref(QStringLiteral("MessageTags"), MessageTag::messageTagsToXml({ Important, Work }, false));
        QCOMPARE(settings()->customMessageTags(), (QVector<MessageTag> { mine, later }));

        // Work is a default tag and not in the custom list, so removing it is refused with this
        // warning. The tag "later" from the same call must still go.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^Failed to remove custom message tag! ")));
        settings()->removeCustomMessageTags({ later, Work });
        QCOMPARE(settings()->customMessageTags(), QVector<MessageTag> { mine });
    }

    void signaturesFallBackOnEachOther()
    {
        setPref(QStringLiteral("Signature"), QStringLiteral("Alice\nExample"));
        // The HTML signature is emptied so that the getter has to build one from the plain text,
        // turning the line break into <br/>. Below, the roles are swapped and the markup is
        // stripped.
        setPref(QStringLiteral("HTMLSignatureData"), QString());
        QCOMPARE(settings()->htmlSignature(), QStringLiteral("Alice<br/>Example"));
        setPref(QStringLiteral("Signature"), QString());
        setPref(QStringLiteral("HTMLSignatureData"), QStringLiteral("<p>Alice <b>E</b></p>"));
        QCOMPARE(settings()->plainSignature(), QStringLiteral("Alice E"));
    }

    void htmlSignatureIsDownloadedOnlyWhenNewer()
    {
        const QDateTime first = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
        serverSignature("<p>First</p>", first);
        // With no time remembered, the server's file counts as newer. There is no load call here:
        // setting these preferences must lead to the single listing checked below.
        setPref(QStringLiteral("LastModifiedHTMLSignature"), QString());
        setPref(QStringLiteral("UseHTMLCompose"), QStringLiteral("YES"));
        QTRY_COMPARE(settings()->htmlSignature(), QStringLiteral("<p>First</p>"));
        QCOMPARE(store()->value(QStringLiteral("HTMLSignatureData")), QStringLiteral("<p>First</p>"));
        // The server's time is kept as text, day first: 1 March 2026, 9:00 UTC. Later listings are
        // compared with it.
        QCOMPARE(store()->value(QStringLiteral("LastModifiedHTMLSignature")), QStringLiteral("01.03.2026 09:00:00"));
        QCOMPARE(f.requests(QStringLiteral("fileList")), QStringList { "fileList fileName=" + signaturePath() });
        QCOMPARE(f.server.server.requests(XimssTest::Endpoint::SessionResource).size(), 1);

        // The same time on the server: listed, not fetched again.
        settings()->loadHTMLSignatureAtributes();
        QTRY_COMPARE(f.requests(QStringLiteral("fileList")).size(), 2);
        QTest::qWait(100); // proves that the file is not fetched again
        QCOMPARE(f.server.server.requests(XimssTest::Endpoint::SessionResource).size(), 1);

        // A newer file is fetched.
        serverSignature("<p>Second</p>", first.addDays(1));
        // The file is now dated 2 March, one day after the remembered time, so this listing must
        // lead to a download.
        settings()->loadHTMLSignatureAtributes();
        QTRY_COMPARE(settings()->htmlSignature(), QStringLiteral("<p>Second</p>"));
        // UseHTMLCompose is still "YES" from above, so signature() gives the HTML form.
        QCOMPARE(settings()->signature(), QStringLiteral("<p>Second</p>"));
    }

    // The signature's download keeps no file in the temporary folder, however it ends: refused
    // by the server, cut off, or never answered while the settings go away.
    void signatureDownloadsLeaveNoTemporaryFiles_data()
    {
        QTest::addColumn<XimssTest::Fault>("fault");
        QTest::addColumn<bool>("settingsGo");
        QTest::newRow("refused") << XimssTest::Fault::status(404) << false;
        QTest::newRow("cut off") << XimssTest::Fault::closeMidReply() << false;
        QTest::newRow("the settings go first") << XimssTest::Fault::noAnswer() << true;
    }
    void signatureDownloadsLeaveNoTemporaryFiles()
    {
        QFETCH(XimssTest::Fault, fault);
        QFETCH(bool, settingsGo);
        const QString folder = AppUtils::FileSystem::getTemporaryDirectory();
        const auto signatureFiles
            = [&folder]() { return QDir(folder).entryList({ QStringLiteral("signature-*") }, QDir::Files); };
        // Other files with this pattern may already be in the folder, so the test compares with
        // the list at the start instead of expecting none.
        const QStringList before = signatureFiles();
        // The fault holds for each download until clearScriptsAndFaults(), so both ways out of
        // this test call it.
        f.server.server.injectFault(fault.on(XimssTest::Endpoint::SessionResource).always());
        // Each row's file is newer than the last one's, so that it is fetched.
        static int round = 0;
        // The counter is static and keeps rising over the rows, which gives 2, 3 and 4 January
        // 2027. All are later than the dates in the test above. The body has 50000 * 11 = 550000
        // bytes.
        serverSignature(QByteArray("<p>Long</p>").repeated(50000),
            QDateTime(QDate(2027, 1, 1), QTime(9, 0), Qt::UTC).addDays(++round));
        if (settingsGo) {
            // Settings of their own for the account, which go while their download waits.
            auto own = std::make_unique<MailSettings>(f.agent.get());
            own->loadHTMLSignatureAtributes();
            // The reserved name and the part file, while the answer does not come.
            QTRY_COMPARE(signatureFiles().size(), before.size() + 2);
            // Destroying the settings must remove both files at once: the comparison that follows
            // does not wait.
            own.reset();
            QCOMPARE(signatureFiles(), before);
            f.server.server.clearScriptsAndFaults();
            return;
        }
        settings()->loadHTMLSignatureAtributes();
        // Waiting for the request comes first. Before the download starts the folder also looks as
        // it did, and the next check could pass too early.
        QTRY_COMPARE(f.server.server.requests(XimssTest::Endpoint::SessionResource).size(), 1);
        QTRY_COMPARE(signatureFiles(), before);
        f.server.server.clearScriptsAndFaults();
    }
};

// The class with Q_OBJECT is declared in a source file, so the generated moc code has to be
// included after it.
QTEST_MAIN(TestMailSettings)
#include "tst_mailsettings.moc"
