// The chat database's message front (AsyncMessageDbProvider) over one chat of 100,000 messages,
// a fifth with a file and a third with a text object: the writes in pages of 100, then the
// newest 50 (selectLast), 20 pages of 50 going back (selectBefore) and a text search. The reads
// run twice: with the chat alone in the file, and again once a second chat of 400,000 messages
// (with higher ids) is stored beside it, since a chat's page and search must cost the same
// whatever the other chats hold. The GUI thread only queues work and chains on the futures; a
// 1 ms timer on it measures its longest stall meanwhile.
//
// Beside each, the floor: the SQLite C API running the same statements on a file of its own
// with the same connection settings and the indexes that the reads need (a message's parts are
// looked up by chat and message id, and a chat's messages by chat and id, so that a page costs
// the same however long the chat is and whatever the other chats hold):
// one transaction per page, the rows, then the parts of the page's messages deleted and written
// again; for a read, the messages, then each message's text objects and files. Rounds interleave the floor and the
// front. Prints the median and the best of each side, the ratio front/floor of the medians, and the goals (writes
// within 3 times the floor, reads within 2 times, the GUI thread's longest stall under 16 ms).
//
//     QT_QPA_PLATFORM=offscreen bench_chatdb [messages] [rounds] [other chat's messages]

#include "../BenchStats.h"

#include "Database/DatabaseUtils.h"
#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Transactions/QtPromise/QPromise.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

const QString Chat = QStringLiteral("team@example.test");
const QString Other = QStringLiteral("archive@example.test");
constexpr int Page = 100;
// The other chat is only there to be beside the measured one: stored in larger pages.
constexpr int OtherPage = 1000;
constexpr int ReadPage = 50;
constexpr int ReadPages = 20;
const QString Search = QStringLiteral("budget 50%");

/// The messages of @p chat with the ids from @p firstId on.
QList<ChatV2::Message> makeMessages(const QString& chat, qint64 firstId, int count)
{
    QList<ChatV2::Message> messages;
    const QDateTime start(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
    for (qint64 i = firstId; i < firstId + count; ++i) {
        ChatV2::Message m;
        m.chatName = chat;
        m.id = i;
        m.sender = ChatV2::User(i % 2 ? QStringLiteral("bob@example.test") : QStringLiteral("alice@example.test"),
            i % 2 ? QStringLiteral("Bob") : QStringLiteral("Alice"));
        m.date = start.addSecs(i * 30);
        m.body = QStringLiteral("message %1 about the %2 of the quarter")
                     .arg(i)
                     .arg(i % 97 == 0 ? QStringLiteral("budget 50% cut") : QStringLiteral("plan"));
        if (i % 5 == 0) {
            m.files = { ChatV2::Attachment { QStringLiteral("report-%1.pdf").arg(i), 12345 + i,
                QStringLiteral("file-%1").arg(i), QStringLiteral("application/pdf") } };
        }
        if (i % 3 == 0) {
            m.objects = { ChatV2::TextObject {
                ChatV2::TextObject::link, QStringLiteral("https://example.test/%1").arg(i), 0, 7 } };
        }
        messages << m;
    }
    return messages;
}

double msSince(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// The floor ---------------------------------------------------------------

class Floor
{
public:
    explicit Floor(const QString& path)
    {
        sqlite3_open(path.toUtf8().constData(), &m_db);
        exec("PRAGMA cache_size = -32000; PRAGMA synchronous = NORMAL; PRAGMA journal_mode = WAL; PRAGMA temp_store = "
             "MEMORY; PRAGMA foreign_keys = ON;");
        exec(
            R"(CREATE TABLE IF NOT EXISTS "Message" ("Id" INTEGER NOT NULL, "ChatName" TEXT NOT NULL, "UserName" TEXT NOT NULL, "RealName" TEXT, "Date" DATETIME NOT NULL, "EditDate" DATETIME, "ReplyId" TEXT, "ForwardUserName" TEXT, "ForwardRealName" TEXT, "Body" TEXT, "ServiceOperation" TEXT, "IsDeleted" INTEGER, "IsPinned" INTEGER, "ForwardChatName" TEXT, "ForwardMessageID" INTEGER, UNIQUE (Id,ChatName,UserName));
CREATE TABLE IF NOT EXISTS "File" ("ChatName" TEXT NOT NULL, "MessageId" INTEGER NOT NULL, "Name" TEXT NOT NULL, "Size" INTEGER NOT NULL, "Id" TEXT NOT NULL, "MimeType" TEXT NOT NULL, "AudioMessage" INTEGER, "Width" INTEGER, "Height" INTEGER, "ThumbnailSource" TEXT, "ThumbnailType" TEXT, UNIQUE (ChatName,MessageId,Id));
CREATE TABLE IF NOT EXISTS "TextObject" ("ChatName" TEXT NOT NULL, "MessageId" INTEGER NOT NULL, "Type" INTEGER NOT NULL, "Value" TEXT, "Offset" INTEGER NOT NULL, "Length" INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS "TextObject_ChatName_MessageId" ON "TextObject" ("ChatName","MessageId");
CREATE INDEX IF NOT EXISTS "Message_ChatName_Id" ON "Message" ("ChatName","Id");)");
        m_insertMessage = prepare("INSERT OR REPLACE INTO \"Message\" VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);");
        m_insertFile = prepare("INSERT OR REPLACE INTO \"File\" VALUES (?,?,?,?,?,?,?,?,?,?,?);");
        m_insertObject = prepare("INSERT OR REPLACE INTO \"TextObject\" VALUES (?,?,?,?,?,?);");
        m_selectFiles = prepare(
            "SELECT * FROM \"File\" WHERE \"ChatName\" = ? AND \"MessageId\" = ? ORDER BY \"MessageId\" DESC, rowid;");
        m_selectObjects = prepare("SELECT * FROM \"TextObject\" WHERE \"ChatName\" = ? AND \"MessageId\" = ? ORDER BY "
                                  "\"MessageId\" DESC, rowid;");
    }
    ~Floor()
    {
        for (sqlite3_stmt* statement :
            { m_insertMessage, m_insertFile, m_insertObject, m_selectFiles, m_selectObjects }) {
            sqlite3_finalize(statement);
        }
        sqlite3_close(m_db);
    }

    void writePage(const QList<ChatV2::Message>& page)
    {
        exec("BEGIN;");
        const QByteArray chat = page.first().chatName.toUtf8();
        QByteArray idList;
        for (const auto& m : page) {
            const QByteArray user = m.sender.userName().toUtf8();
            const QByteArray real = m.sender.realName().toUtf8();
            const QByteArray date = m.date.toString(Qt::ISODateWithMs).toUtf8();
            const QByteArray body = m.body.toUtf8();
            sqlite3_bind_int64(m_insertMessage, 1, m.id);
            sqlite3_bind_text(m_insertMessage, 2, chat.constData(), chat.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(m_insertMessage, 3, user.constData(), user.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(m_insertMessage, 4, real.constData(), real.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(m_insertMessage, 5, date.constData(), date.size(), SQLITE_TRANSIENT);
            for (int column = 6; column <= 9; ++column) {
                sqlite3_bind_null(m_insertMessage, column);
            }
            sqlite3_bind_text(m_insertMessage, 10, body.constData(), body.size(), SQLITE_TRANSIENT);
            sqlite3_bind_null(m_insertMessage, 11);
            sqlite3_bind_int(m_insertMessage, 12, 0);
            sqlite3_bind_int(m_insertMessage, 13, 0);
            sqlite3_bind_null(m_insertMessage, 14);
            sqlite3_bind_null(m_insertMessage, 15);
            step(m_insertMessage);
            idList += (idList.isEmpty() ? "" : ",") + QByteArray::number(m.id);
        }
        exec(QByteArray(
            "DELETE FROM \"File\" WHERE \"ChatName\" = '" + chat + "' AND \"MessageId\" IN (" + idList + ");")
                 .constData());
        for (const auto& m : page) {
            for (const auto& file : m.files) {
                const QByteArray name = file.name.toUtf8();
                const QByteArray id = file.fileId.toUtf8();
                const QByteArray type = file.type.toUtf8();
                sqlite3_bind_text(m_insertFile, 1, chat.constData(), chat.size(), SQLITE_TRANSIENT);
                sqlite3_bind_int64(m_insertFile, 2, m.id);
                sqlite3_bind_text(m_insertFile, 3, name.constData(), name.size(), SQLITE_TRANSIENT);
                sqlite3_bind_int64(m_insertFile, 4, file.size);
                sqlite3_bind_text(m_insertFile, 5, id.constData(), id.size(), SQLITE_TRANSIENT);
                sqlite3_bind_text(m_insertFile, 6, type.constData(), type.size(), SQLITE_TRANSIENT);
                for (int column = 7; column <= 11; ++column) {
                    sqlite3_bind_null(m_insertFile, column);
                }
                step(m_insertFile);
            }
        }
        exec(QByteArray(
            "DELETE FROM \"TextObject\" WHERE \"ChatName\" = '" + chat + "' AND \"MessageId\" IN (" + idList + ");")
                 .constData());
        for (const auto& m : page) {
            for (const auto& object : m.objects) {
                const QByteArray value = object.src.toUtf8();
                sqlite3_bind_text(m_insertObject, 1, chat.constData(), chat.size(), SQLITE_TRANSIENT);
                sqlite3_bind_int64(m_insertObject, 2, m.id);
                sqlite3_bind_int(m_insertObject, 3, object.type);
                sqlite3_bind_text(m_insertObject, 4, value.constData(), value.size(), SQLITE_TRANSIENT);
                sqlite3_bind_int64(m_insertObject, 5, object.offset);
                sqlite3_bind_int64(m_insertObject, 6, object.length);
                step(m_insertObject);
            }
        }
        exec("COMMIT;");
    }

    /// The messages of @p sql (bound: the chat, then @p bound values) with their parts; the row count.
    int read(const char* sql, const QList<qint64>& bound, const QByteArray& pattern = QByteArray())
    {
        sqlite3_stmt* statement = prepare(sql);
        const QByteArray chat = Chat.toUtf8();
        int index = 1;
        if (!pattern.isEmpty()) {
            sqlite3_bind_text(statement, index++, pattern.constData(), pattern.size(), SQLITE_TRANSIENT);
        }
        sqlite3_bind_text(statement, index++, chat.constData(), chat.size(), SQLITE_TRANSIENT);
        for (const qint64 value : bound) {
            sqlite3_bind_int64(statement, index++, value);
        }
        QList<qint64> ids;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ids << sqlite3_column_int64(statement, 0);
            for (int column = 1; column < sqlite3_column_count(statement); ++column) {
                sqlite3_column_text(statement, column);
            }
        }
        sqlite3_finalize(statement);
        for (sqlite3_stmt* parts : { m_selectObjects, m_selectFiles }) {
            for (const qint64 id : ids) {
                sqlite3_bind_text(parts, 1, chat.constData(), chat.size(), SQLITE_TRANSIENT);
                sqlite3_bind_int64(parts, 2, id);
                while (sqlite3_step(parts) == SQLITE_ROW) {
                    for (int column = 0; column < sqlite3_column_count(parts); ++column) {
                        sqlite3_column_text(parts, column);
                    }
                }
                sqlite3_reset(parts);
            }
        }
        return ids.size();
    }

private:
    void exec(const char* sql) { sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
        return statement;
    }
    static void step(sqlite3_stmt* statement)
    {
        sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insertMessage = nullptr;
    sqlite3_stmt* m_insertFile = nullptr;
    sqlite3_stmt* m_insertObject = nullptr;
    sqlite3_stmt* m_selectFiles = nullptr;
    sqlite3_stmt* m_selectObjects = nullptr;
};

/// The reads of the measured chat, in ms.
struct Reads
{
    double last = 0;
    double back = 0;
    double search = 0;
};

struct Figures
{
    double write = 0;
    Reads alone; // the chat alone in the file
    Reads beside; // the same reads with the other chat stored too
    double stall = 0;
};

Reads readFloor(Floor& floor, int count)
{
    Reads reads;
    QElapsedTimer timer;
    timer.start();
    floor.read("SELECT * FROM \"Message\" WHERE \"ChatName\" = ? ORDER BY \"Id\" DESC LIMIT ?;", { ReadPage });
    reads.last = msSince(timer);
    timer.restart();
    qint64 below = count + 1 - ReadPage;
    for (int page = 0; page < ReadPages; ++page, below -= ReadPage) {
        floor.read("SELECT * FROM \"Message\" WHERE \"ChatName\" = ? AND \"Id\" < ? ORDER BY \"Id\" DESC LIMIT ?;",
            { below, ReadPage });
    }
    reads.back = msSince(timer);
    timer.restart();
    floor.read(
        "SELECT * FROM \"Message\" WHERE like(?, \"Body\", '/') AND \"ServiceOperation\" IS NULL AND \"ChatName\" = ?;",
        {}, "%budget 50/% cut%");
    reads.search = msSince(timer);
    return reads;
}

Figures runFloor(const QString& path, const QList<ChatV2::Message>& messages, const QList<ChatV2::Message>& others)
{
    Figures figures;
    Floor floor(path);
    QElapsedTimer timer;
    timer.start();
    for (int at = 0; at < messages.size(); at += Page) {
        floor.writePage(messages.mid(at, Page));
    }
    figures.write = msSince(timer);
    figures.alone = readFloor(floor, messages.size());
    for (int at = 0; at < others.size(); at += OtherPage) {
        floor.writePage(others.mid(at, OtherPage));
    }
    figures.beside = readFloor(floor, messages.size());
    return figures;
}

// The front ---------------------------------------------------------------

/// Runs @p step (which queues work and calls its argument when that is answered) in the event
/// loop and returns its time in ms.
double timed(const std::function<void(std::function<void()>)>& step)
{
    QEventLoop loop;
    QElapsedTimer timer;
    timer.start();
    step([&loop]() { loop.quit(); });
    loop.exec();
    return msSince(timer);
}

/// Stores @p messages through @p front in pages of @p pageSize, two pages in flight: the GUI
/// thread queues the next page while the worker writes one. Returns the time in ms.
double writeThrough(AsyncMessageDbProvider& front, const QList<ChatV2::Message>& messages, int pageSize)
{
    return timed([&](std::function<void()> done) {
        const int pages = (messages.size() + pageSize - 1) / pageSize;
        if (pages == 0) {
            done();
            return;
        }
        auto queued = std::make_shared<int>(0);
        auto answered = std::make_shared<int>(0);
        auto next = std::make_shared<std::function<void()>>();
        *next = [&front, &messages, pageSize, pages, queued, answered, next, done]() {
            if (*queued >= pages) {
                return;
            }
            const QList<ChatV2::Message> page = messages.mid(*queued * pageSize, pageSize);
            ++*queued;
            QtPromise::resolve(front.upsert(page)).then([pages, answered, next, done](bool) {
                if (++*answered == pages) {
                    // Breaks the cycle through the captured pointer to itself.
                    *next = nullptr;
                    done();
                } else {
                    (*next)();
                }
            });
        };
        auto first = *next;
        first();
        first();
    });
}

Reads readFront(AsyncMessageDbProvider& front, int count)
{
    Reads reads;
    reads.last = timed([&front](std::function<void()> done) {
        QtPromise::resolve(front.selectLast(ReadPage)).then([done](const QList<ChatV2::Message>&) { done(); });
    });
    reads.back = timed([&front, count](std::function<void()> done) {
        QVector<QtPromise::QPromise<QList<ChatV2::Message>>> pages;
        qint64 below = count + 1 - ReadPage;
        for (int page = 0; page < ReadPages; ++page, below -= ReadPage) {
            pages << QtPromise::resolve(front.selectBefore(below, ReadPage));
        }
        QtPromise::all(pages).then([done](const QVector<QList<ChatV2::Message>>&) { done(); });
    });
    reads.search = timed([&front](std::function<void()> done) {
        QtPromise::resolve(front.selectByFilter(QStringLiteral("budget 50% cut")))
            .then([done](const QList<ChatV2::Message>&) { done(); });
    });
    return reads;
}

Figures runFront(
    const QString& path, const QList<ChatV2::Message>& messages, const QList<ChatV2::Message>& others, int round)
{
    Figures figures;
    const QString name = QStringLiteral("bench%1_messenger_v2").arg(round);
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("SQLITECIPHER"), name);
    database.setDatabaseName(path);
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    pool.setExpiryTimeout(-1);

    // The GUI thread's longest gap between two ticks of a 1 ms timer while the front works.
    QElapsedTimer ticks;
    ticks.start();
    qint64 lastTick = 0;
    qint64 longest = 0;
    QTimer stall;
    stall.setInterval(1);
    QObject::connect(&stall, &QTimer::timeout, [&]() {
        const qint64 now = ticks.nsecsElapsed();
        longest = std::max(longest, now - lastTick);
        lastTick = now;
    });
    {
        AsyncMessageDbProvider front(database, Chat, &pool);
        timed([&front](std::function<void()> done) {
            QtPromise::resolve(front.selectLast()).then([done](const ChatV2::Message&) { done(); });
        });
        lastTick = ticks.nsecsElapsed();
        stall.start();
        figures.write = writeThrough(front, messages, Page);
        figures.alone = readFront(front, messages.size());
        {
            AsyncMessageDbProvider other(database, Other, &pool);
            writeThrough(other, others, OtherPage);
        }
        figures.beside = readFront(front, messages.size());
        stall.stop();
        figures.stall = longest / 1e6;
    }
    pool.waitForDone();
    database = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    return figures;
}

void report(const char* what, std::vector<double> front, std::vector<double> floor, double goal)
{
    const double m = median(front);
    const double f = median(floor);
    std::printf("%-30s front %9.2f ms (best %9.2f)  floor %9.2f ms (best %9.2f)  ratio %5.2f  goal <= %.0fx: %s\n",
        what, m, *std::min_element(front.begin(), front.end()), f, *std::min_element(floor.begin(), floor.end()), m / f,
        goal, m <= goal * f ? "met" : "MISSED");
}

} // namespace

/// The rounds' figures of one side.
struct Series
{
    std::vector<double> write, last, back, search, lastBeside, backBeside, searchBeside;

    void add(const Figures& f)
    {
        write.push_back(f.write);
        last.push_back(f.alone.last);
        back.push_back(f.alone.back);
        search.push_back(f.alone.search);
        lastBeside.push_back(f.beside.last);
        backBeside.push_back(f.beside.back);
        searchBeside.push_back(f.beside.search);
    }
};

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    const int otherCount = argc > 3 ? std::atoi(argv[3]) : 400000;
    const QList<ChatV2::Message> messages = makeMessages(Chat, 1, count);
    // The other chat's ids lie above every id of the measured one.
    const QList<ChatV2::Message> others = makeMessages(Other, count + 1, otherCount);
    QTemporaryDir dir;

    Series front;
    Series floor;
    std::vector<double> stalls;
    for (int round = 0; round < rounds; ++round) {
        // Interleaved, and the side that goes first alternates.
        for (int side = 0; side < 2; ++side) {
            const bool isFront = (side + round) % 2 == 0;
            const QString path = dir.filePath(QStringLiteral("%1-%2.db").arg(isFront ? "front" : "floor").arg(round));
            if (isFront) {
                const Figures f = runFront(path, messages, others, round);
                front.add(f);
                stalls.push_back(f.stall);
            } else {
                floor.add(runFloor(path, messages, others));
            }
            QFile::remove(path);
        }
    }
    std::printf("chat database, %d messages of one chat in pages of %d, then a second chat of %d; %d rounds, load %s\n",
        count, Page, otherCount, rounds, loadAverage().c_str());
    report("write", front.write, floor.write, 3);
    report("selectLast(50), alone", front.last, floor.last, 2);
    report("selectLast(50), beside", front.lastBeside, floor.lastBeside, 2);
    report("20 x selectBefore(50), alone", front.back, floor.back, 2);
    report("20 x selectBefore(50), beside", front.backBeside, floor.backBeside, 2);
    report("search, alone", front.search, floor.search, 2);
    report("search, beside", front.searchBeside, floor.searchBeside, 2);
    // Compare across chat lengths and beside the other chat: a page should grow with neither.
    std::printf("one page of %d going back: front %.2f ms alone, %.2f ms beside; floor %.2f ms alone, %.2f ms beside\n",
        ReadPage, median(front.back) / ReadPages, median(front.backBeside) / ReadPages, median(floor.back) / ReadPages,
        median(floor.backBeside) / ReadPages);
    std::printf("newest page of %d: front %.2f ms alone, %.2f ms beside; floor %.2f ms alone, %.2f ms beside\n",
        ReadPage, median(front.last), median(front.lastBeside), median(floor.last), median(floor.lastBeside));
    std::printf("search in one chat: front %.2f ms alone, %.2f ms beside; floor %.2f ms alone, %.2f ms beside\n",
        median(front.search), median(front.searchBeside), median(floor.search), median(floor.searchBeside));
    const double stall = *std::max_element(stalls.begin(), stalls.end());
    std::printf("GUI thread's longest stall %.1f ms (goal < 16 ms: %s)\n", stall, stall < 16 ? "met" : "MISSED");
    return 0;
}
