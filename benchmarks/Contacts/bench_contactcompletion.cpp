// Address completion on a contacts database of 100,000 contacts (half address-book cards,
// half domain-directory entries): a three-letter prefix, a name and an address searched
// through the distinct-contacts model with the completion limit (30 rows and the status
// line's one more), from the search's start to its rows in the model, beside the same
// statement run through the plain SQLite C API and its rows copied into records (the
// floor), in interleaved rounds. Prints the best and the median of each side, the ratio
// model/plain of the medians (the figure to compare), the goal beside each, and the peak
// memory of the process.
//
//     bench_contactcompletion [contacts] [rounds]

#include "Contacts/ContactsDatabase.h"
#include "Contacts/Models/DistinctContactsPeerModel.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"
#include "Database/SqliteCipherDriver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Limit = 31;

const char* const Syllables[] = { "an", "bo", "ca", "de", "el", "fi", "go", "ha", "in", "jo", "ka", "li", "mo", "na",
    "ol", "pe", "ri", "sa", "te", "ul" };

QString nameOf(int i)
{
    QString name;
    for (int n = i, k = 0; k < 3; ++k, n /= 20) {
        name += QLatin1String(Syllables[n % 20]);
    }
    name[0] = name[0].toUpper();
    return name + QStringLiteral(" %1").arg(i);
}

bool fill(const QSqlDatabase& db, int contacts)
{
    QSqlDatabase writer = db;
    if (!ContactsDatabase::prepareAccountDatabase(db) || !writer.transaction()) {
        return false;
    }
    AddressPeerDbProvider cards(db);
    DomainPeerDbProvider domain(db);
    for (int i = 0; i < contacts; ++i) {
        const QString address = QStringLiteral("user%1@example.test").arg(i);
        bool ok = false;
        if (i % 2 == 0) {
            auto card = QSharedPointer<AddressPeer>::create(address, nameOf(i));
            card->setFolderName(QStringLiteral("Contacts"));
            card->addEmail(ExtendedEMail(ExtendedEMail::Work, QStringLiteral("work%1@corp.test").arg(i)));
            ok = cards.insert(card);
        } else {
            auto entry = QSharedPointer<DomainPeer>::create(address, nameOf(i));
            entry->setFolderName(QStringLiteral("example.test"));
            ok = domain.insert(entry);
        }
        if (!ok) {
            return false;
        }
    }
    return writer.commit();
}

QString likeContains(const QString& text)
{
    return QLatin1Char('%') + text + QLatin1Char('%');
}

// The model: from select() to the rows in the model.
qint64 viaModel(DistinctContactsPeerModel& model, const QString& text, int& rows)
{
    QEventLoop loop;
    const auto done = QObject::connect(&model, &DistinctContactsPeerModel::selectFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    model.select(text);
    loop.exec();
    const qint64 ns = timer.nsecsElapsed();
    QObject::disconnect(done);
    rows = model.rowCount();
    return ns;
}

// The floor: the same statement through the C API, each row copied into a record.
qint64 viaPlain(sqlite3* db, const QString& text, int& rows)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db,
        "SELECT PeerEmail, DisplayName FROM \"v_DistinctFullBook\" WHERE (\"PeerEmail\" LIKE ? ESCAPE '/' OR "
        "\"DisplayName\" LIKE ? ESCAPE '/') ORDER BY \"DisplayName\" LIMIT ? OFFSET ?;",
        -1, &statement, nullptr);
    const QByteArray pattern = likeContains(text).toUtf8();
    sqlite3_bind_text(statement, 1, pattern.constData(), pattern.size(), SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, pattern.constData(), pattern.size(), SQLITE_TRANSIENT);
    sqlite3_bind_int(statement, 3, Limit);
    sqlite3_bind_int(statement, 4, 0);
    QVector<QSharedPointer<Peer>> records;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        records << QSharedPointer<Peer>::create(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))),
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1))));
    }
    sqlite3_finalize(statement);
    rows = records.size();
    return timer.nsecsElapsed();
}

struct Figures
{
    double best;
    double median;
};

Figures figures(QVector<qint64> ns)
{
    std::sort(ns.begin(), ns.end());
    const auto ms = [](qint64 v) { return double(v) / 1e6; };
    const int n = ns.size();
    return { ms(ns.first()), n % 2 ? ms(ns[n / 2]) : (ms(ns[n / 2 - 1]) + ms(ns[n / 2])) / 2 };
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int contacts = std::max(2, argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000);
    const int rounds = std::max(1, argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 7);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench_contacts.db"));
    SqliteCipherDriver::registerDriver();
    QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(SqliteCipherDriver::DriverName));
    db.setDatabaseName(path);
    if (!db.open() || !fill(db, contacts)) {
        std::fprintf(stderr, "cannot build the contacts database\n");
        return 1;
    }
    sqlite3* plain = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &plain, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return 1;
    }

    struct Case
    {
        const char* name;
        QString text;
        double goalMs;
        QVector<qint64> model;
        QVector<qint64> plain;
        int modelRows = 0;
        int plainRows = 0;
    };
    QVector<Case> cases { { "prefix", QStringLiteral("bok"), 50, {}, {} },
        { "name", QStringLiteral("Kaanol 4"), 200, {}, {} }, { "address", QStringLiteral("user4242@"), 200, {}, {} } };
    {
        DistinctContactsPeerModel model(db);
        model.setLimit(Limit);
        for (int round = 0; round < rounds; ++round) {
            for (Case& c : cases) {
                c.model << viaModel(model, c.text, c.modelRows);
                c.plain << viaPlain(plain, c.text, c.plainRows);
            }
        }
    }
    sqlite3_close(plain);

    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("contacts: %d, limit %d rows, %d interleaved rounds\n", contacts, Limit, rounds);
    std::printf("floor: the same statement through the plain SQLite C API, measured in the same rounds\n");
    std::printf("%-8s %6s %6s %11s %11s %11s %11s %8s %8s\n", "search", "rows", "floor", "model best", "model med",
        "plain best", "plain med", "ratio", "goal ms");
    for (const Case& c : cases) {
        const Figures m = figures(c.model);
        const Figures p = figures(c.plain);
        std::printf("%-8s %6d %6d %11.1f %11.1f %11.1f %11.1f %8.2f %8.0f\n", c.name, c.modelRows, c.plainRows, m.best,
            m.median, p.best, p.median, m.median / p.median, c.goalMs);
    }
    std::printf(
        "(times in ms; the ratio to compare is model/plain of the medians; the goal is for the model's median)\n");
    std::printf("peak memory: %.1f MB (goal: under 200 MB)\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}
