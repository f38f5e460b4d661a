// The messenger's data: dialogs and their latest note, the HistoryHotes table with its
// trigger-made order and search window, the history file's records, the settings' values
// and the messenger's requests as they are written.

#include "../../../Support/OnThreads.h"
#include "Chat/ChatHelpers.h"
#include "Chat/ChatSettings.h"
#include "Chat/Database/HistoryNotesDbProvider.h"
#include "Chat/Dialog.h"
#include "Chat/HistoryReader.h"
#include "Chat/Multichat.h"
#include "Chat/Requests/HistoryRequests.h"
#include "Chat/Requests/MessengerRequests.h"
#include "Chat/Requests/RoomRequests.h"
#include "Settings/ApplicationSettings.h"
#include "Utils/DateUtils.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

// Before its first use: the data rows carry the requests.
Q_DECLARE_METATYPE(QSharedPointer<Transaction>)

using Kestrune::Messenger::Dialog;
using Kestrune::Messenger::DialogHistoryNote;
using Kestrune::Messenger::Multichat;

namespace {

// Carries only what Dialog's note tests look at, an IID and a text; peer, time and sender stay at
// their defaults, so such a note is not meant for the table.
QSharedPointer<DialogHistoryNote> note(int iid, const QString& text = QString())
{
    auto made = QSharedPointer<DialogHistoryNote>::create();
    made->setIID(iid);
    made->setText(text);
    return made;
}

// Fills what a row needs but leaves the IID alone: the database gives it, and the test reads it
// back from this same object after the insert. The sender is simply the peer.
QSharedPointer<DialogHistoryNote> stored(const QString& peer, const QDateTime& time, const QString& text)
{
    auto made = QSharedPointer<DialogHistoryNote>::create();
    made->setPeer(peer);
    made->setDateTime(time);
    made->setText(text);
    made->setSender(peer);
    made->setObjectState(Kestrune::Environment::osSynced);
    return made;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls each "_data" slot before
// its partner, once per set of rows. The slots share one database file and one settings object, so
// rows and settings left by one slot are seen by those after it.
class TestMessengerData : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // A handle to the named connection, which counts as a use of it. It has to be emptied before
    // the connection can be removed.
    QSqlDatabase m_db;

private Q_SLOTS:
    // Runs once, before the other slots. Settings and database both live in the temporary
    // directory, so a run neither reads nor changes the user's own.
    void initTestCase()
    {
        // Installed before any note is made, because a note's time is shown in the zone kept under
        // the "TimeZone" setting.
        ApplicationSettings::instance()->installApplicationSettings(
            QSharedPointer<QSettings>::create(m_dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat));
        // The connection has a name and is not the default one, so every QSqlQuery here is given
        // m_db; without it a query would look for the default connection.
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("notes"));
        m_db.setDatabaseName(m_dir.filePath(QStringLiteral("messenger.db")));
        QVERIFY(m_db.open());
    }
    void cleanupTestCase()
    {
        m_db.close();
        // Drops the last handle held here. removeDatabase warns and leaves queries unusable when a
        // connection is still in use, so the order is close, empty, remove.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("notes"));
    }

    // The third column is not always the first: a word that is not known, such as "Chat" with a
    // capital, becomes Unknown, and Unknown is written back as an empty string.
    void chatTypesAndTheirWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("back");
        QTest::newRow("chat") << "chat" << int(ChatType::Chat) << "chat";
        QTest::newRow("groupchat") << "groupchat" << int(ChatType::GroupChat) << "groupchat";
        QTest::newRow("multichat") << "multichat" << int(ChatType::MultiChat) << "multichat";
        QTest::newRow("case counts") << "Chat" << int(ChatType::Unknown) << "";
        QTest::newRow("empty") << "" << int(ChatType::Unknown) << "";
    }
    void chatTypesAndTheirWords()
    {
        QFETCH(QString, word);
        QFETCH(int, type);
        QFETCH(QString, back);
        QCOMPARE(int(Dialog::chatTypeFromString(word)), type);
        // Starts from the type in the row and not from the result above, so the two directions are
        // checked apart from each other.
        QCOMPARE(Dialog::chatTypeToString(ChatType(type)), back);
    }

    // Covers a dialog's defaults, which note counts as its latest, the unread counter and the
    // queue of notes, then the same kind of basics for a room.
    void aDialogKeepsItsNewestNoteAndItsQueues()
    {
        Dialog dialog;
        QCOMPARE(dialog.getType(), ChatType::Unknown);
        QCOMPARE(dialog.getCurrentPosition(), -1);
        QCOMPARE(dialog.getFileSize(), 0ul);
        QCOMPARE(dialog.getLastMessage(), QString());
        dialog.addNote(note(9, QStringLiteral("nine")));
        // Neither an equal IID (9) nor a larger one (12) may replace the latest note: only a
        // strictly smaller IID does. The null note added after them must be ignored as well, so
        // "nine" stays.
        for (int iid : { 9, 12 }) {
            dialog.addNote(note(iid, QStringLiteral("later")));
        }
        dialog.addNote({});
        QCOMPARE(dialog.getLastMessage(), QStringLiteral("nine"));
        dialog.addNote(note(7, QStringLiteral("seven"))); // a smaller IID is newer
        QCOMPARE(dialog.getLastMessage(), QStringLiteral("seven"));

        // Cleared first, so that the one increment gives exactly 1 whatever the addNote calls
        // above did to the counter.
        dialog.clearUnreadMessages();
        dialog.incUnreadMessage();
        QCOMPARE(dialog.unreadMessages(), 1u);
        const auto first = note(1);
        dialog.pushbackSkipHistoryReaderNote(note(2));
        // Put in front after note 2 was put at the back, so the queue reads 1, 2. The comparison
        // below is by pointer: the queue must hold this very object.
        dialog.pushfontSkipHistoryReaderNote(first);
        QCOMPARE(dialog.getSkipHistoryReaderNotes().first(), first);

        Multichat room;
        QCOMPARE(room.getType(), ChatType::MultiChat);
        QCOMPARE(room.isConnected(), Kestrune::Messenger::ConnectionState::Disconnected);
        auto member = QSharedPointer<Kestrune::Messenger::MultichatPeer>::create(
            QStringLiteral("[?]dave"), QSharedPointer<Peer>::create(QStringLiteral("dave@x"), QString()));
        QVERIFY(!member->accepted());
        room.addParticipants(member);
        // The same member goes in twice and comes out once, and one entry must remain. Dropping
        // duplicates on adding, or taking out every match on removing, would leave 0.
        room.addParticipants(member);
        room.removeParticipant(member);
        QCOMPARE(room.participants().size(), size_t(1));
    }

    // Follows four notes of two peers through the table: the IIDs they get, the reads that rely on
    // those IIDs, the stored time text, the search and the deletion. The exact IIDs and the final
    // count expect a table with no rows from other slots.
    void theTriggerOrdersNotesAndTimesAreStoredInUtc()
    {
        HistoryNotesDbProvider notes(m_db);
        QVERIFY(notes.prepare());
        QVERIFY(notes.prepare()); // twice: no second index or trigger
        QSqlQuery count(m_db);
        // SQLite lists indexes and triggers under the table they belong to. The default order is
        // by bytes, capitals before small letters, which is why "HistoryHotes_unmet" follows the
        // "Peer" names and "insert_not_sync" comes last.
        QVERIFY(count.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE tbl_name = 'HistoryHotes' AND type IN "
                                          "('index', 'trigger') ORDER BY name")));
        QStringList names;
        while (count.next()) {
            names << count.value(0).toString();
        }
        // The time index, the two per-peer indexes (reads and the trigger's lookup), the index of
        // the notes not yet met in a history file (the start-up reads them at once), the trigger.
        QCOMPARE(names,
            (QStringList { "HistoryHotes_DateTime", "HistoryHotes_Peer_DateTime", "HistoryHotes_Peer_IID",
                "HistoryHotes_unmet", "insert_not_sync" }));
        // Each read of one peer's notes goes through a per-peer index, not a walk of the table.
        QVERIFY(count.exec(QStringLiteral(
            "EXPLAIN QUERY PLAN SELECT * FROM HistoryHotes WHERE Peer = 'a@x' AND SyncHistory = 0 ORDER BY IID DESC")));
        QVERIFY(count.next());
        // The fourth column of EXPLAIN QUERY PLAN is the readable detail, which names the index
        // used. Checking for the name only keeps the test free of the rest of that wording.
        QVERIFY2(count.value(3).toString().contains(QLatin1String("HistoryHotes_Peer_IID")),
            qPrintable(count.value(3).toString()));

        // A fixed moment in UTC from which the other times are counted, so the expected values do
        // not depend on the machine's zone.
        const QDateTime noon(QDate(2024, 1, 31), QTime(12, 0), Qt::UTC);
        const auto a1 = stored(QStringLiteral("a@x"), noon, QStringLiteral("first"));
        const auto a2 = stored(QStringLiteral("a@x"), noon.addSecs(-60), QStringLiteral("older"));
        // A note given in another zone is still compared by its moment.
        const auto a3 = stored(
            QStringLiteral("a@x"), noon.addSecs(60).toTimeZone(QTimeZone(10 * 3600)), QStringLiteral("newest"));
        // The order of insertion matters, since a new IID depends on the notes the peer already
        // has: a1 comes first, a2 is older than a1, and a3 is newer than both.
        for (const auto& made : QVector<QSharedPointer<DialogHistoryNote>> { a1, a2, a3 }) {
            QVERIFY(notes.insert(made));
        }
        // A note newer than the peer's others gets a negative IID and an older one a positive IID.
        // Here the number itself grows with each insert: -1, 2, -3. Sorted upwards this reads -3,
        // -1, 2, that is newest, first, older, which is the order Dialog expects too.
        QCOMPARE((QVector<int> { a1->getIID(), a2->getIID(), a3->getIID() }), (QVector<int> { -1, 2, -3 }));
        const auto b = stored(QStringLiteral("b@x"), noon.addDays(-1), QStringLiteral("b"));
        QVERIFY(notes.insert(b));
        // This note is a day older than all notes of a@x and still gets a negative IID, as it is
        // the first of its own peer: times are compared within one peer only.
        QVERIFY(b->getIID() < 0);

        QCOMPARE(notes.selectLastNote(QStringLiteral("a@x"))->getText(), QStringLiteral("newest"));
        // A peer without notes gives a null pointer, which callers have to check before use.
        QVERIFY(!notes.selectLastNote(QStringLiteral("nobody@x")));
        QStringList skipped;
        for (const auto& found : notes.selectSkipedNotes(QStringLiteral("a@x"))) {
            skipped << found->getText();
        }
        // Oldest first, that is by falling IID: 2, -1, -3. The note of b@x must not appear.
        QCOMPARE(skipped, (QStringList { "older", "first", "newest" }));
        QSqlQuery text(m_db);
        QVERIFY(text.exec(QStringLiteral("SELECT DateTime FROM HistoryHotes WHERE Text = 'newest'")));
        QVERIFY(text.next());
        // The note was given as 22:01 in a zone ten hours ahead; the table holds the same moment
        // as 12:01 UTC, with milliseconds and the Z mark.
        QCOMPARE(text.value(0).toString(), QStringLiteral("2024-01-31T12:01:00.000Z"));
        QCOMPARE(notes.selectLastNote(QStringLiteral("a@x"))->getDateTime().toUTC(), noon.addSecs(60));

        // The start value lies below every IID in the table, so the window opens at the smallest
        // one, -3, the newest note.
        QSqlQuery row = notes.selectRow(QStringLiteral("a@x"), QString(), -2147483647, Qt::AscendingOrder);
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toInt(), -3);
        QCOMPARE(row.value(3).toInt(), 2);
        // The search ignores case: "OLD" finds "older" at IID 2, past the notes -3 and -1, whose
        // texts do not match.
        row = notes.selectRow(QStringLiteral("a@x"), QStringLiteral("OLD"), -3, Qt::AscendingOrder);
        QVERIFY(row.next());
        QCOMPARE(row.value(2).toString(), QStringLiteral("older"));
        row = notes.selectRow(QStringLiteral("a@x"), QStringLiteral("nowhere"), -2147483647, Qt::AscendingOrder);
        QVERIFY(!row.next());

        QVERIFY(notes.deleteDialogHistory(QStringLiteral("a@x")));
        // Counts the whole table: four notes went in, the three of a@x are gone, and the one of
        // b@x must survive.
        QCOMPARE(notes.selectCount(), 1);
    }

    // The table's own texts are read by a short path; every text reads as the general reader
    // (no zone mark: UTC) and the user's zone make it, and the kept moment is the time's.
    void storedTimeTextsReadAsTheGeneralReaderReadsThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("written") << QStringLiteral("2024-01-31T12:01:00.250Z");
        QTest::newRow("no milliseconds") << QStringLiteral("2024-01-31T12:01:07Z");
        QTest::newRow("no zone mark") << QStringLiteral("2024-01-31T12:01:00.000");
        QTest::newRow("offset") << QStringLiteral("2024-01-31T12:01:00.000+03:00");
        // This row and the next have the very shape of a written text, so length, separators and
        // digits alone cannot tell them from an ordinary time; the ranges have to be looked at
        // too.
        QTest::newRow("end of day") << QStringLiteral("2024-01-31T24:00:00.000Z");
        QTest::newRow("no such day") << QStringLiteral("2024-02-30T12:00:00.000Z");
        QTest::newRow("not digits") << QStringLiteral("2024-0a-31T12:01:00.000Z");
        // A moment before the epoch has a negative count of milliseconds, which must not be taken
        // for a missing time.
        QTest::newRow("before 1970") << QStringLiteral("1969-07-20T20:18:00.000Z");
    }
    void storedTimeTextsReadAsTheGeneralReaderReadsThem()
    {
        QFETCH(QString, text);
        HistoryNotesDbProvider notes(m_db);
        QVERIFY(notes.prepare());
        // The table keeps the rows of earlier runs of this slot, so each data row gets a peer of
        // its own and selectLastNote can find only the note just written.
        const QString peer = QStringLiteral("time-%1@x").arg(QString::fromLatin1(QTest::currentDataTag()));
        QSqlQuery insert(m_db);
        // Written by plain SQL because the provider's own insert takes a QDateTime and writes it
        // in its own form; most of these texts could not reach the table that way.
        QVERIFY(insert.prepare(QStringLiteral("INSERT INTO HistoryHotes (Peer, DateTime, Text, Sender, Direction, "
                                              "SyncHistory, ObjectState) VALUES (?, ?, 't', 's', 0, 1, 5)")));
        insert.addBindValue(peer);
        insert.addBindValue(text);
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        const auto read = notes.selectLastNote(peer);
        QVERIFY(read);

        QDateTime general = QVariant(text).toDateTime();
        if (general.isValid() && general.timeSpec() == Qt::LocalTime && !text.endsWith(QLatin1Char('Z'))) {
            // setTimeSpec keeps the clock reading and changes only the zone it is read in: 12:01
            // without a mark becomes 12:01 UTC. A text with an offset such as +03:00 is not local
            // time and skips this step.
            general.setTimeSpec(Qt::UTC);
        }
        DialogHistoryNote expected;
        // Passing the general result through a note applies the same change to the user's zone as
        // the note from the table had, so any difference left comes from the reading of the text.
        expected.setDateTime(general);
        const QDateTime got = read->getDateTime();
        QCOMPARE(got.isValid(), expected.getDateTime().isValid());
        // Two QDateTime values are equal when their moments are, even in different zones. Spec,
        // zone and printed form are therefore compared one by one, beside the plain comparison.
        QCOMPARE(got.timeSpec(), expected.getDateTime().timeSpec());
        QCOMPARE(got.timeZone(), expected.getDateTime().timeZone());
        QCOMPARE(got.toString(Qt::ISODateWithMs), expected.getDateTime().toString(Qt::ISODateWithMs));
        QCOMPARE(got, expected.getDateTime());
        QCOMPARE(read->momentMSecs(), got.toMSecsSinceEpoch());
        QCOMPARE(read->getUtcDateTime(), got.toUTC());
        QCOMPARE(read->getUtcDateTime().timeSpec(), got.toUTC().timeSpec());
    }

    // A note's time in the user's zone is made when it is first read, in the zone that was the
    // user's when the time was set; every thread reads the same value.
    void aNoteShowsItsTimeInTheZoneOfWhenItWasSet()
    {
        // A failed QCOMPARE returns from the slot at once, so the zone is removed by a guard and
        // not by a last line; otherwise later slots would run in New York time.
        const auto restore = qScopeGuard([] { ApplicationSettings::instance()->remove(QStringLiteral("TimeZone")); });
        const QDateTime noon(QDate(2024, 1, 31), QTime(12, 0), Qt::UTC);
        ApplicationSettings::instance()->setValue(QStringLiteral("TimeZone"), QByteArray("Asia/Tokyo"));
        DialogHistoryNote note;
        note.setDateTime(noon);
        // Made while Tokyo is still the user's zone; after the next line the same call would give
        // New York time.
        const QDateTime inTokyo = AppUtils::Date::ConvertToLocalTimeZone(noon);
        // The zone changes between setting the time and first reading it. Were the zone looked up
        // only at the read, the note would show 07:00 and not 21:00.
        ApplicationSettings::instance()->setValue(QStringLiteral("TimeZone"), QByteArray("America/New_York"));

        // The note is captured by reference, so all calls share one object whose shown time has
        // not been made yet. The zone's id is added because an offset alone does not name a zone.
        const std::function<QString(int)> read = [&note](int) -> QString {
            const QDateTime shown = note.getDateTime();
            return shown.toString(Qt::ISODateWithMs) + QLatin1Char(' ') + QString::fromLatin1(shown.timeZone().id());
        };
        const QList<QString> seen = ThreadTest::onThreads(8, read);
        // Noon UTC is 21:00 in Tokyo, nine hours ahead. All eight results must be this text,
        // whichever thread read first.
        QCOMPARE(seen, QVector<QString>(8, QStringLiteral("2024-01-31T21:00:00.000+09:00 Asia/Tokyo")).toList());
        QCOMPARE(note.getDateTime(), inTokyo);
        QCOMPARE(note.getDateTime().timeSpec(), inTokyo.timeSpec());
        QCOMPARE(note.momentMSecs(), noon.toMSecsSinceEpoch());
        QCOMPARE(note.getUtcDateTime(), noon);
        QCOMPARE(note.getUtcDateTime().timeSpec(), Qt::UTC);

        // Set again, it follows the zone of now; an invalid time is made at once.
        note.setDateTime(noon);
        // New York is five hours behind UTC in January, so noon now shows as 07:00.
        QCOMPARE(note.getDateTime().time(), QTime(7, 0));
        note.setDateTime(QDateTime());
        QVERIFY(!note.getDateTime().isValid());
        QCOMPARE(note.momentMSecs(), AppUtils::Date::ConvertToLocalTimeZone(QDateTime()).toMSecsSinceEpoch());
    }

    // A record is four fields parted by tabs: time stamp, direction, user name, text. The "\\e" in
    // these literals is a backslash and an "e" in the record, which a quoted text uses for a line
    // break.
    void historyRecordsBecomeNotes_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<bool>("fromMe");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("text");
        QTest::newRow("own, quoted, line break")
            << "20240131T235959\t>\t\t\"Hello\\eworld\"" << true << true << "alice@x"
            << "Hello\nworld";
        // The address inside the angle brackets becomes the sender, not the display name, and the
        // escaped quotes in the text lose their backslashes.
        QTest::newRow("display name and address")
            << "20240131T235959\t<\t\"Bob B\" <bob@x> \t\"say \\\"hi\\\"\"" << true << false << "bob@x"
            << "say \"hi\"";
        QTest::newRow("no user name: the peer") << "20240131T235959\t<\t\tplain" << true << false << "peer@x"
                                                << "plain";
        // The text is what follows the last tab, so "one" ends up in the sender: the split must
        // stay this way for the row to hold.
        QTest::newRow("a tab in the text goes to the user name")
            << "20240131T235959\t<\tbob@x\tone\ttwo" << true << false << "bob@x\tone"
            << "two";
        QTest::newRow("no time stamp") << "yesterday\t<\tbob@x\ttext" << false << false << ""
                                       << "";
    }
    void historyRecordsBecomeNotes()
    {
        QFETCH(QString, record);
        QFETCH(bool, parses);
        QFETCH(bool, fromMe);
        QFETCH(QString, sender);
        QFETCH(QString, text);
        // The second argument is the user's own address, the sender of ">" records; the third is
        // the peer, the sender of "<" records that name nobody.
        const auto made
            = HistoryReader::generateHistoryNote(record, QStringLiteral("alice@x"), QStringLiteral("peer@x"));
        QCOMPARE(!made.isNull(), parses);
        // A record that does not parse gives a null note, so there is nothing more to compare.
        if (!made) {
            return;
        }
        QCOMPARE(made->getFromMe(), fromMe);
        QCOMPARE(made->getSender(), sender);
        QCOMPARE(made->getText(), text);
        // The stamp has no zone mark and is read as UTC: 20240131T235959 is 23:59:59 UTC on 31
        // January.
        QCOMPARE(made->getDateTime().toUTC(), QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59), Qt::UTC));
        // A note made from a history record already counts as met in the history file, so it is
        // not one of the notes still waiting for that.
        QVERIFY(made->isSyncHistoryFile());
        QCOMPARE(made->objectState(), Kestrune::Environment::osSynced);
    }

    void settingsValuesAndHistoryPaths()
    {
        QMap<QString, ChatType> chats { { QStringLiteral("b@x"), ChatType::Chat },
            { QStringLiteral("a@conference.x"), ChatType::MultiChat } };
        QCOMPARE(ChatSettings::activeChatsValue(chats),
            QStringLiteral("<ActiveChats>\n <subKey key=\"a@conference.x\">multichat</subKey>\n <subKey "
                           "key=\"b@x\">chat</subKey>\n</ActiveChats>\n"));
        QCOMPARE(ChatSettings::activeChatsValue({}), QStringLiteral("<ActiveChats/>\n"));
        QCOMPARE(ChatSettings::serversValue({ QStringLiteral("conference.x") }),
            QStringLiteral("<ConferenceServers>\n <subKey key=\"conference.x\"/>\n</ConferenceServers>\n"));
        QCOMPARE(Chat::Helpers::chatLogPath(QStringLiteral("bob@x")), QStringLiteral("private/IM/bob@x.log"));
    }

    // "@ID@" marks where the request's own id belongs, as that is known only once the request
    // exists. The texts are compared character by character, so the order of attributes counts as
    // well.
    void requestsAsTheyAreWritten_data()
    {
        QTest::addColumn<QSharedPointer<Transaction>>("request");
        QTest::addColumn<QString>("xml");
        // Takes over the new request and gives it the exact pointer type of the column: Qt Test
        // stops at a value whose type differs from the column's.
        const auto make = [](Transaction* t) { return QSharedPointer<Transaction>(t); };
        QTest::newRow("message") << make(
            new tran_SendIM(QStringLiteral("b&<@x"), QStringLiteral("1 < 2 & 3"), false, nullptr, {}))
                                 << "<sendIM id=\"@ID@\" peer=\"b&amp;&lt;@x\" type=\"chat\"><body>1 &lt; 2 &amp; "
                                    "3</body></sendIM>";
        QTest::newRow("room message") << make(new tran_SendIM(QStringLiteral("r@c"), QStringLiteral("hi"), true,
            nullptr, {})) << "<sendIM id=\"@ID@\" peer=\"r@c\" type=\"groupchat\"><body>hi</body></sendIM>";
        QTest::newRow("decline") << make(
            new tran_KickNotMember(QStringLiteral("r@c"), QStringLiteral("d@x"), nullptr, {}))
                                 << "<sendIM id=\"@ID@\" peer=\"r@c\" type=\"groupchat\"><body>#cmd: decline "
                                    "&quot;d@x&quot;</body></sendIM>";
        QTest::newRow("typing") << make(new tran_SendIMState(QStringLiteral("b@x"), ImState::Composing, false))
                                << "<sendIM id=\"@ID@\" peer=\"b@x\"><composing/></sendIM>";
        // A state other than composing is written as "paused", shown here with the number 9. The
        // last argument adds the groupchat type; when it is false the type is left out, whereas a
        // plain message says "chat".
        QTest::newRow("other state") << make(new tran_SendIMState(QStringLiteral("b@x"), ImState(9), true))
                                     << "<sendIM id=\"@ID@\" peer=\"b@x\" type=\"groupchat\"><paused/></sendIM>";
        QTest::newRow("subject") << make(new tran_SetChatSubject(QStringLiteral("r@c"), QStringLiteral("Plans"),
            nullptr, {})) << "<sendIM id=\"@ID@\" peer=\"r@c\" type=\"groupchat\"><subject>Plans</subject></sendIM>";
        // One id fills both "id" and "iqid", so the marker stands twice and both places are
        // replaced.
        QTest::newRow("kick") << make(new tran_KickMember(QStringLiteral("r@c"), QStringLiteral("Dave \"D\"")))
                              << "<iqSend id=\"@ID@\" iqid=\"@ID@\" peer=\"r@c\" type=\"set\"><query "
                                 "xmlns=\"http://jabber.org/protocol/muc#admin\"><item nick=\"Dave &quot;D&quot;\" "
                                 "affiliation=\"none\"/></query></iqSend>";
        QTest::newRow("destroy")
            << make(new tran_RemoveServerChats(QStringLiteral("r@c"), nullptr, {}))
            << "<iqSend id=\"@ID@\" peer=\"r@c\" iqid=\"@ID@\" type=\"set\"><query "
               "xmlns=\"http://jabber.org/protocol/muc#owner\"><destroy xmlns=\"\"/></query></iqSend>";
        auto room = QSharedPointer<Multichat>::create(ChatType::MultiChat, QStringLiteral("r@c"), QString());
        // Offline becomes an "unavailable" presence without a child element, while Mobile below is
        // written as "online".
        QTest::newRow("leave presence") << make(new tran_SetChatStatus(room, XIMSS::PeerStatus::Offline, QString(),
            nullptr, {})) << "<presenceSet id=\"@ID@\" peer=\"r@c\" clientID=\"\" type=\"unavailable\"/>";
        QTest::newRow("join presence")
            << make(new tran_SetChatStatus(room, XIMSS::PeerStatus::Mobile, QStringLiteral("A <a@x>"), nullptr, {}))
            << "<presenceSet id=\"@ID@\" peer=\"r@c\" clientID=\"A &lt;a@x&gt;\"><presence>online</"
               "presence></presenceSet>";
        QTest::newRow("invite")
            << make(new tran_InviteToChat(
                   room, QSharedPointer<Peer>::create(QStringLiteral("zoë@x"), QString()), nullptr, {}))
            << "<sendIM id=\"@ID@\" peer=\"r@c\"><x xmlns=\"http://jabber.org/protocol/muc#user\"><invite "
               "to=\"zoë@x\"/></x></sendIM>";
        QTest::newRow("chat list") << make(new tran_ChatList(QStringLiteral("private/IM"), nullptr, {}))
                                   << "<fileList id=\"@ID@\" directory=\"private/IM\"/>";
        QTest::newRow("block") << make(new tran_ReadFile(QStringLiteral("private/IM/b@x.log"), 0, 10240, {}, nullptr,
            {})) << "<fileRead id=\"@ID@\" fileName=\"private/IM/b@x.log\" position=\"0\" limit=\"10240\"/>";
    }
    void requestsAsTheyAreWritten()
    {
        QFETCH(QSharedPointer<Transaction>, request);
        QFETCH(QString, xml);
        const QString id = request->outMessageId();
        // replace changes the string it is called on, so it works on a copy; xml is still needed
        // for the priority check.
        QCOMPARE(request->outMessageText(), QString(xml).replace(QStringLiteral("@ID@"), id));
        // The two requests that list or read files must be Low and all others High, so the
        // expected priority can be told from the start of the text.
        QCOMPARE(request->priority(),
            xml.startsWith(QLatin1String("<fileList")) || xml.startsWith(QLatin1String("<fileRead"))
                ? Transaction::Low
                : Transaction::High);
    }
};

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestMessengerData)
#include "tst_messengerdata.moc"
