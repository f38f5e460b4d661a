// The schema updates of the chat database on real files: databases of every stored version,
// made here from the update scripts themselves (the current tables without the columns that
// later scripts add), brought up to date in one pass.

#include "ChatDbTestSupport.h"

#include "Forms/ChatV2/Database/AsyncChatDbProvider.h"
#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Forms/ChatV2/Database/ChatDatabaseSchema.h"
#include "Forms/ChatV2/Database/ChatDbProvider.h"
#include "Forms/ChatV2/Database/FileDbProvider.h"
#include "Forms/ChatV2/Database/MessageDbProvider.h"
#include "Forms/ChatV2/Database/SessionSettingsDbProvider.h"
#include "Forms/ChatV2/Database/SyncRangeDbProvider.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>
#include <QVersionNumber>

using namespace ChatDbTest;

namespace {

// Winds a database back to an older version, runs ChatDatabase::Schema::update on it and checks
// the result in the file and in the log. The update scripts serve twice: the update runs them, and
// makeOldDatabase() reads their text to learn what to take away. Log lines gathered by the message
// handler tell which scripts ran and in what order. A new script thus joins the schema test by
// itself, while this constant, the expected lists of scripts and the version limits in the tests
// are kept by hand.
const QString Application = QStringLiteral("4.7.14");

/// The versions of the chat database's scripts, ascending.
QList<QVersionNumber> scriptVersions()
{
    // Anchored at both ends, so that other files in the folder are passed over.
    static const QRegularExpression name(QStringLiteral("^update_messenger_v2-(\\d+\\.\\d+\\.\\d+)\\.sql$"));
    QList<QVersionNumber> versions;
    for (const QString& file : QDir(QStringLiteral(":/dbupdate")).entryList(QDir::Files)) {
        const auto match = name.match(file);
        if (match.hasMatch()) {
            versions << QVersionNumber::fromString(match.captured(1));
        }
    }
    // Sorts by number, not by text: 4.1.10 comes after 4.1.4, where a text sort would put it
    // first.
    std::sort(versions.begin(), versions.end());
    return versions;
}

// Expects a version from scriptVersions(), whose text form leads back to the same file name.
QString scriptText(const QVersionNumber& version)
{
    QFile file(QStringLiteral(":/dbupdate/update_messenger_v2-%1.sql").arg(version.toString()));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// The info messages since the last clear, which init() does before every test and data row.
// ranUpdates() reads them.
QStringList lines;

// Takes the place of Qt's message handler. Messages of other types are neither kept nor passed on.
void record(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtInfoMsg) {
        lines << text;
    }
}

/// The versions the update ran, in order, from its log lines ("4.1.4", "4.1.4 step").
QStringList ranUpdates()
{
    static const QRegularExpression script(QStringLiteral("update_messenger_v2-(\\d+\\.\\d+\\.\\d+)\\.sql"));
    static const QRegularExpression step(
        QStringLiteral("exec update db step \"messenger_v2\" \"(\\d+\\.\\d+\\.\\d+)\""));
    QStringList ran;
    for (const QString& line : qAsConst(lines)) {
        // A line that names the script file gives "4.1.4", a step line gives "4.1.4 step", so the
        // result also shows whether a step came before or after its script.
        if (const auto match = script.match(line); match.hasMatch()) {
            ran << match.captured(1);
        } else if (const auto m = step.match(line); m.hasMatch()) {
            ran << m.captured(1) + QStringLiteral(" step");
        }
    }
    return ran;
}

} // namespace

// Qt Test calls init() and cleanup() around every data row, not just every function, so each row
// works on a new file and an empty log.
class TestChatDbUpdate : public QObject
{
    Q_OBJECT

    Fixture m_f;

    // Asks a separate sqlite3 process, which sees only what has been committed to the file, not
    // the state of this connection.
    QString sql(const QString& statement) { return m_f.sql(statement); }

    /// A database as version @p stored left it: the current tables without the columns that
    /// later scripts add, the columns that 4.1.16 added and 4.3.2 dropped with the table, the
    /// old session table, one chat with a photo and one message. 3.0.0 records no version.
    void makeOldDatabase(const QVersionNumber& stored)
    {
        ChatDatabase::Schema::createCurrentTables(m_f.db);
        // Finds unquoted table and column names, with or without the word COLUMN: "ALTER TABLE
        // Chat ADD COLUMN Photo" gives Chat and Photo. A script that quotes these names would not
        // be wound back.
        static const QRegularExpression addColumn(
            QStringLiteral("ALTER TABLE (\\w+) ADD (?:COLUMN )?(\\w+)"), QRegularExpression::CaseInsensitiveOption);
        // Here the opposite holds: the index name must stand in double quotes and follow IF NOT
        // EXISTS to be found.
        static const QRegularExpression addIndex(
            QStringLiteral("CREATE INDEX IF NOT EXISTS \"(\\w+)\""), QRegularExpression::CaseInsensitiveOption);
        for (const QVersionNumber& version : scriptVersions()) {
            // The stored version's own script has already run, so its columns stay. For 4.2.3,
            // which has no script, everything from 4.2.4 on is taken away.
            if (version <= stored) {
                continue;
            }
            // Indexes go first, because SQLite refuses to drop a column that an index uses.
            auto indexes = addIndex.globalMatch(scriptText(version));
            while (indexes.hasNext()) {
                QSqlQuery(m_f.db).exec(QStringLiteral("DROP INDEX \"%1\";").arg(indexes.next().captured(1)));
            }
            auto matches = addColumn.globalMatch(scriptText(version));
            while (matches.hasNext()) {
                const auto match = matches.next();
                // The result is not checked: a script may name a column that the current tables no
                // longer have, and the statement then fails without effect.
                QSqlQuery(m_f.db).exec(
                    QStringLiteral("ALTER TABLE \"%1\" DROP COLUMN \"%2\";").arg(match.captured(1), match.captured(2)));
            }
        }
        QSqlQuery query(m_f.db);
        if (stored < QVersionNumber(4, 7, 14)) {
            // The messages' index by chat came with 4.7.14's step.
            QVERIFY(query.exec(QStringLiteral("DROP INDEX \"Message_ChatName_Id\";")));
        }
        // The column existed only within this range: a store at 4.2.3 gets it, one at 4.3.2 does
        // not. The current table lacks it, or this ADD would fail.
        if (stored >= QVersionNumber(4, 1, 16) && stored < QVersionNumber(4, 3, 2)) {
            QVERIFY(query.exec(QStringLiteral("ALTER TABLE Message ADD OriginalMessageID INTEGER;")));
        }
        if (stored < QVersionNumber(4, 3, 5)) {
            QVERIFY(query.exec(QStringLiteral("CREATE TABLE SessionData (Data TEXT);")));
        }
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS Version (\"Version\" TEXT NOT NULL);")));
        // For 3.0.0 the Version table exists but stays empty, so the update has to cope with a
        // store that names no version.
        if (stored > QVersionNumber(3, 0, 0)) {
            query.prepare(QStringLiteral("INSERT INTO Version VALUES (?);"));
            query.addBindValue(stored.toString());
            QVERIFY(query.exec());
        }
        // The insert may name Photo only where winding back left that column. For 4.0.9 the column
        // list ends at Hidden and the values at 0; from 4.2.2 on a one-byte photo is added, enough
        // to tell a kept photo from a cleared one.
        const bool hasPhoto = stored >= QVersionNumber(4, 2, 2);
        QVERIFY(
            query.exec(QStringLiteral("INSERT INTO Chat (Name, DisplayName, Type, Hidden%1) VALUES ('team', 'Team', "
                                      "1, 0%2);")
                           .arg(hasPhoto ? QStringLiteral(", Photo") : QString(),
                               hasPhoto ? QStringLiteral(", x'00'") : QString())));
        QVERIFY(
            query.exec(QStringLiteral("INSERT INTO Message (Id, ChatName, UserName, Date) VALUES (1, 'team', 'bob', "
                                      "'2026-12-01T10:00:00');")));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO SyncJournal VALUES ('team', 0, 1, 1);")));
    }

    /// The current columns each table lacks, as "Table.Column" lines; empty when all are there.
    QStringList missingColumns()
    {
        QStringList missing;
        // The providers serve here only as the source of each table's name and its current column
        // list, so an empty chat name will do.
        const std::vector<std::shared_ptr<DbProviderBase>> tables { std::make_shared<ChatDbProvider>(m_f.db),
            std::make_shared<MessageDbProvider>(QString(), m_f.db), std::make_shared<FileDbProvider>(QString(), m_f.db),
            std::make_shared<SyncRangeDbProvider>(m_f.db), std::make_shared<SessionSettingsDbProvider>(m_f.db) };
        for (const auto& table : tables) {
            QSqlQuery info(m_f.db);
            info.exec(QStringLiteral("SELECT lower(name) FROM pragma_table_info('%1');").arg(table->tableName()));
            QStringList present;
            while (info.next()) {
                present << info.value(0).toString();
            }
            if (present.isEmpty()) {
                continue; // dropped: its front makes it anew
            }
            for (const DbProviderData& column : table->composer().columns()) {
                if (!present.contains(column.name().toLower())) {
                    missing << table->tableName() + QLatin1Char('.') + column.name();
                }
            }
        }
        return missing;
    }

private Q_SLOTS:
    // Qt Test runs this before any _data function, so the resource is registered by the time
    // scriptVersions() builds data rows. The application version must be set too, as the tests
    // expect the update to record it.
    void initTestCase()
    {
        Q_INIT_RESOURCE(messenger);
        QCoreApplication::setApplicationVersion(Application);
        qInstallMessageHandler(record);
    }

    void init()
    {
        lines.clear();
        m_f.init();
        QVERIFY(m_f.db.open());
    }

    void cleanup()
    {
        // The connection is closed while this handle still refers to it; the fixture's cleanup
        // replaces the handle with an empty one and removes the connection.
        m_f.db.close();
        m_f.cleanup();
    }

    void aNewDatabaseGetsOneVersionRowAndNoScript()
    {
        QVERIFY(ChatDatabase::Schema::update(m_f.db));
        // group_concat also reveals surplus rows: two would read "4.7.14,4.7.14".
        QCOMPARE(sql("SELECT group_concat(Version) FROM Version;"), Application);
        // The update creates no chat tables in an empty file; those are left to the fronts.
        QCOMPARE(sql("SELECT group_concat(name) FROM sqlite_master;"), QStringLiteral("Version"));
        QVERIFY(ranUpdates().isEmpty());
    }

    void everyStoredVersionEndsWithTheCurrentSchemaInOnePass_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("3.0.0") << "3.0.0";
        for (const QVersionNumber& version : scriptVersions()) {
            QTest::newRow(qPrintable(version.toString())) << version.toString();
        }
        // Two versions without a script of their own: 4.0.9 lies between 4.0.8 and 4.1.1, 4.2.3
        // between 4.2.2 and 4.2.4.
        QTest::newRow("4.0.9") << "4.0.9";
        QTest::newRow("4.2.3") << "4.2.3";
    }

    void everyStoredVersionEndsWithTheCurrentSchemaInOnePass()
    {
        QFETCH(QString, stored);
        const QVersionNumber version = QVersionNumber::fromString(stored);
        makeOldDatabase(version);
        QVERIFY(ChatDatabase::Schema::update(m_f.db));
        QCOMPARE(sql("SELECT group_concat(Version) FROM Version;"), Application);
        QCOMPARE(missingColumns(), QStringList());
        QCOMPARE(sql("SELECT count() FROM sqlite_master WHERE name IN ('SessionData', 'FirstGenerationMarker_3_6_3');"),
            QStringLiteral("0"));

        // What survives: chats from 4.1.4 on (their photos cleared), messages from 4.3.2 on.
        const bool chatsKept = version >= QVersionNumber(4, 1, 4);
        // Traced for three stores: 4.2.3 keeps its chat but loses photo and message table, 4.3.2
        // keeps chat and messages without the photo, 4.4.4 keeps all three.
        const bool messagesKept = version >= QVersionNumber(4, 3, 2);
        QCOMPARE(sql("SELECT count() FROM Chat;"), chatsKept ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(sql("SELECT count() FROM Chat WHERE Photo IS NOT NULL;"),
            version >= QVersionNumber(4, 4, 4) ? QStringLiteral("1") : QStringLiteral("0"));
        // Counts the table, not its rows: below 4.3.2 it is gone altogether, which is why
        // missingColumns() skips absent tables.
        QCOMPARE(sql("SELECT count() FROM sqlite_master WHERE name = 'Message';"),
            messagesKept ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(sql("SELECT count() FROM sqlite_master WHERE name = 'SyncJournal';"),
            version >= QVersionNumber(4, 3, 2) ? QStringLiteral("1") : QStringLiteral("0"));
        // A chat's reads go through the indexes by chat, on every table still there.
        QCOMPARE(sql("SELECT group_concat(tbl_name || ':' || name, ' ') FROM (SELECT * FROM sqlite_master WHERE type = "
                     "'index' AND name NOT LIKE 'sqlite_%' AND tbl_name IN ('Message', 'TextObject') ORDER BY name);"),
            messagesKept ? QStringLiteral("Message:Message_ChatName_Id TextObject:TextObject_ChatName_MessageId")
                         : QStringLiteral("TextObject:TextObject_ChatName_MessageId"));

        // The fronts write every current column (a chat write names Role) and read back.
        m_f.db.close();
        auto pool = newPool();
        {
            // The block ends both fronts before the pool is waited for and the connection is
            // opened again for cleanup().
            AsyncChatDbProvider chats(m_f.db, pool.get());
            AsyncMessageDbProvider messages(m_f.db, QStringLiteral("team"), pool.get());
            ChatV2::ChatInfo chat;
            chat.setChatName(QStringLiteral("team"));
            chat.setChatType(ChatV2::ChatType::Group);
            chat.setRole(ChatV2::MemberRole::Owner);
            // Covers both ways of writing: stores from 4.1.4 on still hold the row "team", so it
            // is updated, while older ones get it anew.
            QVERIFY(resultOf(chats.upsert(chat)));
            ChatV2::Message message;
            message.chatName = QStringLiteral("team");
            // Id 1 may have survived the update and has no file. With id 2 as the newest, the
            // single file found below shows that the new message was read.
            message.id = 2;
            message.sender = ChatV2::User(QStringLiteral("bob"));
            message.date = QDateTime::currentDateTimeUtc();
            message.files
                = { ChatV2::Attachment { QStringLiteral("a"), 1, QStringLiteral("f"), QStringLiteral("text/plain") } };
            QVERIFY(resultOf(messages.upsert(message)));
            QCOMPARE(resultOf(chats.select()).value(0).role(), ChatV2::MemberRole::Owner);
            QCOMPARE(resultOf(messages.selectLast()).files.size(), 1);
        }
        pool->waitForDone();
        QVERIFY(m_f.db.open());
    }

    void scriptsRunInVersionOrderFromAfterTheStoredVersion_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("ran");
        // Each list starts after the stored version, and a step directly follows its own script. A
        // new script has to be added to all three lists, in number order.
        QTest::newRow("4.0.9") << "4.0.9"
                               << QStringList { "4.1.1", "4.1.2", "4.1.4", "4.1.4 step", "4.1.10", "4.1.12", "4.1.16",
                                      "4.2.2", "4.2.4", "4.3.2", "4.3.5", "4.3.9", "4.4.3", "4.4.4", "4.4.5", "4.7.14",
                                      "4.7.14 step" };
        QTest::newRow("4.4.4") << "4.4.4" << QStringList { "4.4.5", "4.7.14", "4.7.14 step" };
        QTest::newRow("3.0.0") << "3.0.0"
                               << QStringList { "4.0.8", "4.0.8 step", "4.1.1", "4.1.2", "4.1.4", "4.1.4 step",
                                      "4.1.10", "4.1.12", "4.1.16", "4.2.2", "4.2.4", "4.3.2", "4.3.5", "4.3.9",
                                      "4.4.3", "4.4.4", "4.4.5", "4.7.14", "4.7.14 step" };
    }

    void scriptsRunInVersionOrderFromAfterTheStoredVersion()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, ran);
        makeOldDatabase(QVersionNumber::fromString(stored));
        QVERIFY(ChatDatabase::Schema::update(m_f.db));
        // Comparing whole lists catches a script that is left out, run twice or run out of turn.
        QCOMPARE(ranUpdates(), ran);
        QCOMPARE(
            sql("SELECT count() FROM sqlite_master WHERE name LIKE 'FirstGenerationMarker%';"), QStringLiteral("0"));
    }

    void aDatabaseAtTheApplicationsVersionIsLeftUntouched()
    {
        makeOldDatabase(QVersionNumber::fromString(Application));
        // Leaves a visible gap: if the update touched the tables of a store already at the current
        // version, the schema text compared below could change.
        QSqlQuery(m_f.db).exec(QStringLiteral("ALTER TABLE Chat DROP COLUMN Muted;"));
        const QString before = sql(".schema");
        QVERIFY(ChatDatabase::Schema::update(m_f.db));
        QCOMPARE(sql(".schema"), before);
        QCOMPARE(sql("SELECT group_concat(Version) FROM Version;"), Application);
        QVERIFY(ranUpdates().isEmpty());
    }

    void aStoreAtTheApplicationsVersionGetsTheChatIndexWithItsFirstMessageFront()
    {
        // Given a store that this version made before the message table had its index by chat
        makeOldDatabase(QVersionNumber::fromString(Application));
        QVERIFY(QSqlQuery(m_f.db).exec(QStringLiteral("DROP INDEX \"Message_ChatName_Id\";")));
        QVERIFY(ChatDatabase::Schema::update(m_f.db));
        // Still absent after the update, so the index found at the end can come only from the
        // message front.
        QCOMPARE(sql("SELECT count() FROM sqlite_master WHERE name = 'Message_ChatName_Id';"), QStringLiteral("0"));

        // when a chat's messages are first read, the index is there, and the rows are kept
        m_f.db.close();
        auto pool = newPool();
        {
            AsyncMessageDbProvider messages(m_f.db, QStringLiteral("team"), pool.get());
            // This is the row that makeOldDatabase() wrote; a table dropped and made anew would
            // not hold it.
            QCOMPARE(resultOf(messages.selectLast()).id, qint64(1));
        }
        pool->waitForDone();
        QVERIFY(m_f.db.open());
        QCOMPARE(sql("SELECT count() FROM sqlite_master WHERE name = 'Message_ChatName_Id';"), QStringLiteral("1"));
    }

    void aSecondStartFindsTheVersionCurrentAndRunsNothing()
    {
        makeOldDatabase(QVersionNumber(4, 2, 3));
        QVERIFY(ChatDatabase::Schema::update(m_f.db));
        // Forgets the scripts of the first run, 4.2.4 and later, so that ranUpdates() speaks for
        // the second run alone.
        lines.clear();
        const QString before = sql(".schema");
        QVERIFY(ChatDatabase::Schema::update(m_f.db));
        QVERIFY(ranUpdates().isEmpty());
        QCOMPARE(sql(".schema"), before);
    }
};

QTEST_MAIN(TestChatDbUpdate)
#include "tst_chatdbupdate.moc"
