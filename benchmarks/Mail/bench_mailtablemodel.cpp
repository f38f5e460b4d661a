// Fills the mail table with a realistic mix of messages (100,000 by default) and
// measures the message list model as the mail page uses it: the first 100 rows
// after opening the folder, sorting by date and by sender, scrolling to the end
// page by page as a view reads it (the longest wait for one page), and a search;
// then the same queries straight through the SQLite C API as the floor, and the
// process's peak memory. The search and the sort by date also run beside their plain
// queries in interleaved rounds, with the medians and the ratio model / plain query (the plain
// queries are the model's two for a selection: its first page, then its count), each floor
// once on an ordinary connection and once on one that maps the file (as the list's own
// read-only connections do). Last, a
// sync-like burst: new messages stored and announced one
// by one to the open list, until the list has placed them all and shows the first.
//
//     bench_mailtablemodel [messages] [added messages]

#include "../BenchFreshStore.h"
#include "../BenchMemory.h"
#include "../BenchStats.h"
#include "Agent/XIMSSAgent.h"
#include "Database/DatabaseUtils.h"
#include "Database/SqliteCipherDriver.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailManager.h"
#include "Mail/MailTableModel.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace Kestrune::Mail;

namespace {

const char* const kFirstNames[] = { "Anna", "Boris", "Chen", "Dana", "Erik", "Fatima", "Goran", "Hana", "Ivo", "Jana" };
const char* const kSubjects[] = { "Budget review", "Re: Meeting notes", "Fwd: Invoice", "Weekly report", "Travel plans",
    "Re: Re: Contract draft", "Server maintenance", "Lunch?", "Quarterly figures", "New hire" };

QSharedPointer<EMail> realisticMessage(int number, QRandomGenerator& random)
{
    const QString first = QString::fromLatin1(kFirstNames[random.bounded(10)]);
    const int person = random.bounded(500);
    auto email = QSharedPointer<EMail>::create(QStringLiteral("INBOX"),
        Address(QStringLiteral("%1.%2@example.org").arg(first.toLower()).arg(person),
            random.bounded(4) ? QStringLiteral("%1 %2").arg(first).arg(person) : QString()));
    email->setUID(number);
    email->setSubject(QStringLiteral("%1 #%2").arg(QString::fromLatin1(kSubjects[random.bounded(10)])).arg(number));
    email->setDateTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC).addSecs(qint64(number) * 900));
    email->setTo(AddressCollection { Address(QStringLiteral("me@example.org"), QStringLiteral("Me")) });
    email->setSize(2000 + random.bounded(200000));
    email->setFlagsString(random.bounded(5) ? QStringLiteral("Seen") : QString());
    email->setPriority(random.bounded(20) == 0 ? 1 : 0);
    if (random.bounded(5) == 0) {
        email->setContentType(QStringLiteral("multipart/mixed"));
        email->setFiles({ qMakePair(QStringLiteral("file-%1.pdf").arg(number),
            MIME::asFile(QString(), QStringLiteral("file-%1.pdf").arg(number))) });
    } else {
        email->setContentType(QStringLiteral("text/plain"));
    }
    email->setPlainText(QStringLiteral("Hello, this is the preview of message %1 about the usual things.").arg(number));
    email->setObjectState(Kestrune::Environment::osSynced);
    return email;
}

double milliseconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

/// Selects, then reads row 0 and waits for its page; the time of both.
double selectAndFirstPage(MailTableModel& model)
{
    QElapsedTimer timer;
    timer.start();
    QSignalSpy finished(&model, &MailTableModel::selectFinished);
    model.select();
    finished.wait(60000);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    if (model.fetchEmail(model.index(0, 0)).isNull()) {
        changed.wait(60000);
    }
    return milliseconds(timer);
}

double sqliteFloor(sqlite3* db, const char* sql, int* rows = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    int count = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            sqlite3_column_text(statement, column);
        }
        ++count;
    }
    sqlite3_finalize(statement);
    if (rows) {
        *rows = count;
    }
    return milliseconds(timer);
}

long peakMemoryKiB()
{
    return statusKiB("VmHWM:");
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir home;
    // MAERLUNE_BENCH_KEEP=1 keeps the filled database for a look at its query plans.
    home.setAutoRemove(qEnvironmentVariableIsEmpty("MAERLUNE_BENCH_KEEP"));
    qputenv("HOME", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const int addedCount = argc > 2 ? QByteArray(argv[2]).toInt() : 2000;

    SqliteCipherDriver::registerDriver();
    QSqlDatabase db
        = QSqlDatabase::addDatabase(QString::fromLatin1(SqliteCipherDriver::DriverName), QStringLiteral("mail"));
    db.setDatabaseName(home.filePath(QStringLiteral("mail.db")));
    db.setConnectOptions(QStringLiteral("QSQLITE_ENABLE_REGEXP"));
    if (!db.open()) {
        std::fprintf(stderr, "cannot open the database\n");
        return 1;
    }
    if (!makeFreshStore(db, QStringLiteral("mail"))) {
        std::fprintf(stderr, "cannot record the store's version\n");
        return 1;
    }
    {
        MailDbProvider table(db);
        table.prepare();
        QRandomGenerator random(19);
        MailDbProvider::Mails mails;
        mails.reserve(count);
        for (int number = 1; number <= count; ++number) {
            mails << realisticMessage(number, random);
        }
        QElapsedTimer timer;
        timer.start();
        if (!table.insert(mails)) {
            std::fprintf(stderr, "insert failed\n");
            return 1;
        }
        std::printf("filled %d messages in %.0f ms\n", count, milliseconds(timer));
    }
    EmailLocalStorageSystem::instance()->database();
    const long fillPeak = peakMemoryKiB();
    // The peak of the model's part alone: the fill's messages are gone now, and the heap
    // they took goes back to the system first (glibc keeps freed memory resident, which
    // would count the fill twice).
#ifdef __GLIBC__
    // MAERLUNE_BENCH_NO_TRIM=1 measures as earlier runs did, for comparison with them.
    if (qEnvironmentVariableIsEmpty("MAERLUNE_BENCH_NO_TRIM")) {
        malloc_trim(0);
    }
#endif
    const bool peakReset = resetPeak();
    const long residentAtStart = statusKiB("VmRSS:");

    Kestrune::Environment::XIMSSAgent agent(QSharedPointer<XIMSSConnectionInfo>::create());
    agent.attachPlugin(new MailManager(&agent));
    agent.getPlugin<MailManager>()->setDbEngine(db);

    // Opening: the model counts as it is made; the view then reads row 0.
    QElapsedTimer opening;
    opening.start();
    MailTableModel* model = MailTableModel::createMailTableModel(&agent, nullptr);
    {
        QSignalSpy finished(model, &MailTableModel::selectFinished);
        finished.wait(60000);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        if (model->fetchEmail(model->index(0, 0)).isNull()) {
            changed.wait(60000);
        }
    }
    const double firstRows = milliseconds(opening);
    model->setMailboxFilter(QStringLiteral("INBOX"));
    model->setSort(MailTableModel::Date, Qt::DescendingOrder);
    const double byDate = selectAndFirstPage(*model);
    model->setSort(MailTableModel::From, Qt::AscendingOrder);
    const double bySender = selectAndFirstPage(*model);

    // Scroll to the end as a view does: read the visible rows, wait when one is empty.
    model->setSort(MailTableModel::Date, Qt::DescendingOrder);
    selectAndFirstPage(*model);
    QElapsedTimer scrolling;
    scrolling.start();
    double longestWait = 0;
    int pages = 0;
    for (int row = 0; row < model->rowCount(); row += 30) {
        const QModelIndex index = model->index(row, 0);
        if (!model->fetchEmail(index).isNull()) {
            continue;
        }
        QElapsedTimer wait;
        wait.start();
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        while (model->fetchEmail(index).isNull() && changed.wait(60000)) { }
        longestWait = qMax(longestWait, milliseconds(wait));
        ++pages;
    }
    const double scrollTotal = milliseconds(scrolling);
    const long residentAfterScroll = statusKiB("VmRSS:");
    // Jumping to the end, as dragging the scroll bar does.
    model->select();
    QSignalSpy jumped(model, &MailTableModel::selectFinished);
    jumped.wait(60000);
    QElapsedTimer jump;
    jump.start();
    {
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        const QModelIndex last = model->index(model->rowCount() - 1, 0);
        while (model->fetchEmail(last).isNull() && changed.wait(60000)) { }
    }
    const double jumpToEnd = milliseconds(jump);

    // Search, sorting by date and sorting by sender beside their plain queries, in interleaved
    // rounds whose order alternates, so that neither side always runs on a warm cache.
    sqlite3* raw = nullptr;
    sqlite3_open_v2(home.filePath(QStringLiteral("mail.db")).toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // The same floor on a connection that maps the file, as the list's read-only connections do.
    sqlite3* mapped = nullptr;
    sqlite3_open_v2(
        home.filePath(QStringLiteral("mail.db")).toUtf8().constData(), &mapped, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(mapped, "PRAGMA mmap_size = 268435456;", nullptr, nullptr, nullptr);
    struct Pair
    {
        const char* name;
        std::function<double()> model;
        /// The statements the model runs for it: its first page, then its count.
        std::vector<const char*> floorSql;
        std::vector<double> modelRounds;
        std::vector<double> floorRounds;
        std::vector<double> mappedRounds;
    };
    int found = 0;
    Pair pairs[] = {
        { "search subject",
            [&]() {
                model->setFindString(QStringLiteral("Budget"), MailTableModel::FindSubject);
                const double time = selectAndFirstPage(*model);
                found = model->rowCount();
                model->setFindString(QString(), {});
                return time;
            },
            { "SELECT * FROM Mails WHERE Mailbox = 'INBOX' AND Subject LIKE '%Budget%' ORDER BY Date DESC, IID "
              "LIMIT 100;",
                "SELECT count() FROM Mails WHERE Mailbox = 'INBOX' AND Subject LIKE '%Budget%';" },
            {}, {}, {} },
        { "sort by date",
            [&]() {
                model->setSort(MailTableModel::Date, Qt::DescendingOrder);
                return selectAndFirstPage(*model);
            },
            { "SELECT * FROM Mails WHERE Mailbox = 'INBOX' ORDER BY Date DESC, IID LIMIT 100;",
                "SELECT count() FROM Mails WHERE Mailbox = 'INBOX';" },
            {}, {}, {} },
    };
    const auto floorOn = [](sqlite3* db, const Pair& pair) {
        double time = 0;
        for (const char* sql : pair.floorSql) {
            time += sqliteFloor(db, sql);
        }
        return time;
    };
    const int pairRounds = 7;
    for (int round = 0; round < pairRounds; ++round) {
        for (Pair& pair : pairs) {
            if (round % 2 == 0) {
                pair.modelRounds.push_back(pair.model());
                pair.floorRounds.push_back(floorOn(raw, pair));
                pair.mappedRounds.push_back(floorOn(mapped, pair));
            } else {
                pair.mappedRounds.push_back(floorOn(mapped, pair));
                pair.floorRounds.push_back(floorOn(raw, pair));
                pair.modelRounds.push_back(pair.model());
            }
        }
    }
    const double search = median(pairs[0].modelRounds);

    // A sync adds messages one by one to the open folder: each is stored, then announced.
    model->setFindString(QString(), {});
    model->setSort(MailTableModel::Date, Qt::DescendingOrder);
    selectAndFirstPage(*model);
    MailDbProvider::Mails added;
    {
        QRandomGenerator random(23);
        for (int number = count + 1; number <= count + addedCount; ++number) {
            added << realisticMessage(number, random);
        }
        MailDbProvider table(db);
        if (!table.insert(added)) {
            std::fprintf(stderr, "insert failed\n");
            return 1;
        }
    }
    const int listed = model->rowCount();
    QElapsedTimer adding;
    adding.start();
    double announced = 0;
    {
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        for (const QSharedPointer<EMail>& email : qAsConst(added)) {
            Q_EMIT agent.getPlugin<MailManager>()->emailAdded(email);
        }
        announced = milliseconds(adding);
        while (model->rowCount() < listed + addedCount && inserted.wait(60000)) { }
    }
    const double placed = milliseconds(adding);
    {
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        while (model->fetchEmail(model->index(0, 0)).isNull() && changed.wait(60000)) { }
    }
    const double shown = milliseconds(adding);
    const QSharedPointer<EMail> top = model->fetchEmail(model->index(0, 0));
    const bool newestFirst = top && top->uid() == count + addedCount;

    // The same burst into a list sorted oldest first: the new messages go to its end, the
    // farthest place from the top.
    model->setSort(MailTableModel::Date, Qt::AscendingOrder);
    selectAndFirstPage(*model);
    MailDbProvider::Mails appended;
    {
        QRandomGenerator random(29);
        for (int number = count + addedCount + 1; number <= count + 2 * addedCount; ++number) {
            appended << realisticMessage(number, random);
        }
        MailDbProvider table(db);
        if (!table.insert(appended)) {
            std::fprintf(stderr, "insert failed\n");
            return 1;
        }
    }
    const int listedBefore = model->rowCount();
    QElapsedTimer appending;
    appending.start();
    {
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        for (const QSharedPointer<EMail>& email : qAsConst(appended)) {
            Q_EMIT agent.getPlugin<MailManager>()->emailAdded(email);
        }
        while (model->rowCount() < listedBefore + addedCount && inserted.wait(60000)) { }
    }
    const double placedAtEnd = milliseconds(appending);

    std::printf("message list model, %d messages:\n", count);
    std::printf("  first 100 rows after opening:   %8.1f ms\n", firstRows);
    std::printf("  sort by date, first rows:       %8.1f ms\n", byDate);
    std::printf("  sort by sender, first rows:     %8.1f ms\n", bySender);
    std::printf(
        "  scroll to end: %d pages, %.0f ms in all, longest page wait %.1f ms\n", pages, scrollTotal, longestWait);
    std::printf("  jump to the last row:           %8.1f ms\n", jumpToEnd);
    std::printf("  search subject (%d found):      %8.1f ms\n", found, search);
    std::printf("interleaved with the plain queries (first page + count), medians of %d rounds (load average %s):\n",
        pairRounds, loadAverage().c_str());
    for (const Pair& pair : pairs) {
        const double modelTime = median(pair.modelRounds);
        const double floorTime = median(pair.floorRounds);
        const double mappedTime = median(pair.mappedRounds);
        std::printf("  %-16s model %8.1f ms, plain query (floor) %8.1f ms, ratio model / floor %.2f; floor on a mapped "
                    "file %.1f ms, ratio %.2f\n",
            pair.name, modelTime, floorTime, modelTime / floorTime, mappedTime, modelTime / mappedTime);
    }
    std::printf("  sync adds %d messages one by one: all placed %.1f ms (%.1f ms of it announcing them), first row "
                "shown %.1f ms%s (goal: placed under 100 ms)\n",
        addedCount, placed, announced, shown, newestFirst ? "" : " (WRONG ROW ON TOP)");
    std::printf("  the same into the list oldest first (placed at its end): all placed %.1f ms\n", placedAtEnd);

    const double floorCount = sqliteFloor(raw, "SELECT count() FROM Mails WHERE Mailbox = 'INBOX';");
    const double floorFirst
        = sqliteFloor(raw, "SELECT * FROM Mails WHERE Mailbox = 'INBOX' ORDER BY Date ASC, IID LIMIT 100;");
    const double floorDate
        = sqliteFloor(raw, "SELECT * FROM Mails WHERE Mailbox = 'INBOX' ORDER BY Date DESC, IID LIMIT 100;");
    const double floorSender = sqliteFloor(raw,
        "SELECT * FROM Mails WHERE Mailbox = 'INBOX' ORDER BY "
        "(coalesce(\"FromReal\", '') || ' ' || coalesce(\"From\", '')), IID LIMIT 100;");
    const double floorLastByOffset = sqliteFloor(raw,
        "SELECT * FROM Mails WHERE Mailbox = 'INBOX' ORDER BY Date DESC, IID "
        "LIMIT 100 OFFSET 99900;");
    // The best plain way to the same rows: the list read from its end.
    const double floorLast
        = sqliteFloor(raw, "SELECT * FROM Mails WHERE Mailbox = 'INBOX' ORDER BY Date ASC, IID DESC LIMIT 100;");
    const double floorSearch
        = sqliteFloor(raw, "SELECT count() FROM Mails WHERE Mailbox = 'INBOX' AND Subject LIKE '%Budget%';");
    sqlite3_close(raw);
    sqlite3_close(mapped);
    std::printf("SQLite C API floor (one table, no view):\n");
    std::printf("  count %.1f ms, first page %.1f ms, by date %.1f ms, by sender %.1f ms, last page %.1f ms (%.1f ms "
                "by OFFSET), search %.1f ms\n",
        floorCount, floorFirst, floorDate, floorSender, floorLast, floorLastByOffset, floorSearch);
    std::printf("peak memory: %ld MiB while filling, %ld MiB %s\n", fillPeak / 1024, peakMemoryKiB() / 1024,
        peakReset ? "from the model on" : "in all (the peak could not be reset)");
    std::printf("resident: %ld MiB when the model was made, %ld MiB after the scroll to the end: the list's rows "
                "%+ld MiB (goal: flat in the folder's size)\n",
        residentAtStart / 1024, residentAfterScroll / 1024, (residentAfterScroll - residentAtStart) / 1024);
    delete model;
    return 0;
}
