// Completion and the paged contact list on a contacts database of 100,000 contacts (half
// address-book cards, half domain-directory entries). Completion: a three-letter prefix, a
// name and an address searched through the distinct-contacts model with the completion limit
// (30 rows and the status line's one more), from the search's start to its rows in the model.
// The list: its count and first 100 rows without and with a search text, the longest wait for
// a page while scrolling to the end, and the wait for the last row asked right after the first. Each beside the same
// statements run through the plain SQLite C API (the floor), in interleaved rounds. The avatar cache: 1,000 people
// drawn at list size, beside the same pictures painted directly, and how many pictures it keeps. Prints the best and
// the median of each side, the ratio model/plain of the medians (the figure to compare), the goal beside each, and the
// peak memory of the process.
//
//     bench_contactcompletion [contacts] [rounds]

#include "Contacts/Avatars/AvatarStorage.h"
#include "Contacts/ContactsDatabase.h"
#include "Contacts/Models/ContactsPeerModel.h"
#include "Contacts/Models/DistinctContactsPeerModel.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Contacts/Tables/ContactSearchTable.h"
#include "Contacts/Tables/DistinctFullBookDbProvider.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"
#include "Contacts/Tables/FullBookDbProvider.h"
#include "Database/SqliteCipherDriver.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegularExpression>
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
    // In batches, as the books store what they read.
    constexpr int Batch = 500;
    AddressPeerDbProvider::Vector cardBatch;
    DomainPeerDbProvider::Vector domainBatch;
    for (int i = 0; i < contacts; ++i) {
        const QString address = QStringLiteral("user%1@example.test").arg(i);
        if (i % 2 == 0) {
            auto card = QSharedPointer<AddressPeer>::create(address, nameOf(i));
            card->setFolderName(QStringLiteral("Contacts"));
            card->addEmail(ExtendedEMail(ExtendedEMail::Work, QStringLiteral("work%1@corp.test").arg(i)));
            cardBatch << card;
        } else {
            auto entry = QSharedPointer<DomainPeer>::create(address, nameOf(i));
            entry->setFolderName(QStringLiteral("example.test"));
            domainBatch << entry;
        }
        if (cardBatch.size() + domainBatch.size() >= Batch || i + 1 == contacts) {
            if (!cards.insert(cardBatch) || !domain.insert(domainBatch)) {
                return false;
            }
            cardBatch.clear();
            domainBatch.clear();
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

// The paged list: from select() to the first @p rows loaded (the view asks for each row).
qint64 listFirstRows(ContactsPeerModel& model, const QString& text, int rows, int& loaded)
{
    QElapsedTimer timer;
    timer.start();
    model.setFindString(text, false);
    QEventLoop loop;
    auto done = QObject::connect(&model, &ContactsPeerModel::selectFinished, &loop, &QEventLoop::quit);
    model.select();
    loop.exec();
    QObject::disconnect(done);
    const int wanted = std::min(rows, model.rowCount());
    for (int row = 0; row < wanted; ++row) {
        while (!model.index(row, 0).data(BaseContactsPeerModel::isLoadedData).toBool()) {
            model.index(row, 0).data(BaseContactsPeerModel::DisplayName);
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    loaded = wanted;
    return timer.nsecsElapsed();
}

// The paged list: the longest wait for a page, asking for every @p step-th row to the end.
qint64 listScroll(ContactsPeerModel& model, int step, int& pages)
{
    qint64 longest = 0;
    pages = 0;
    for (int row = 0; row < model.rowCount(); row += step) {
        QElapsedTimer timer;
        timer.start();
        while (!model.index(row, 0).data(BaseContactsPeerModel::isLoadedData).toBool()) {
            model.index(row, 0).data(BaseContactsPeerModel::DisplayName);
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        longest = std::max(longest, timer.nsecsElapsed());
        ++pages;
    }
    return longest;
}

// The paged list: the wait for the last page when the view jumps there from the first rows
// (nothing loaded in between).
qint64 listJump(ContactsPeerModel& model)
{
    const int row = model.rowCount() - 1;
    QElapsedTimer timer;
    timer.start();
    while (!model.index(row, 0).data(BaseContactsPeerModel::isLoadedData).toBool()) {
        model.index(row, 0).data(BaseContactsPeerModel::DisplayName);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return timer.nsecsElapsed();
}

// REGEXP for the plain connection, as Qt's driver gives it (the pattern compiled once).
void regexpFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    static QRegularExpression expression;
    const QString pattern = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])));
    if (expression.pattern() != pattern) {
        expression.setPattern(pattern);
    }
    const QString subject = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])));
    sqlite3_result_int(context, expression.match(subject).hasMatch() ? 1 : 0);
}

// Binds @p values in order: numbers as integers, everything else as text.
void bindValues(sqlite3_stmt* statement, const QList<QVariant>& values)
{
    for (int i = 0; i < values.size(); ++i) {
        if (values.at(i).type() == QVariant::Int) {
            sqlite3_bind_int(statement, i + 1, values.at(i).toInt());
        } else {
            const QByteArray text = values.at(i).toString().toUtf8();
            sqlite3_bind_text(statement, i + 1, text.constData(), text.size(), SQLITE_TRANSIENT);
        }
    }
}

qint64 plainRun(sqlite3* db, const QString& sql, const QList<QVariant>& values, int& rows)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    sqlite3_prepare_v2(db, text.constData(), -1, &statement, nullptr);
    bindValues(statement, values);
    rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        ++rows;
    }
    sqlite3_finalize(statement);
    return timer.nsecsElapsed();
}

// The list's condition for a search text, as the list builds it (without a text: none).
QString listCondition(const QString& text, QList<QVariant>& values)
{
    values.clear();
    if (text.isEmpty()) {
        return QString();
    }
    QString condition;
    if (ContactSearchTable::narrows(text)) {
        condition = ContactSearchTable::viewCondition() + QStringLiteral(" AND ");
        values << likeContains(text);
    }
    values << likeContains(text) << likeContains(text) << likeContains(text)
           << QStringLiteral("\"email\":\\s\".*%1.*\"").arg(QRegularExpression::escape(text));
    return condition
        + QStringLiteral("(\"Peer\" LIKE ? ESCAPE '/' OR \"DisplayName\" LIKE ? ESCAPE '/' OR "
                         "(CAST(\"Email\" AS TEXT) LIKE ? ESCAPE '/' AND \"Email\" REGEXP ?))");
}

// The floor of the list: the count and the first rows of the same condition, through the
// statements the list runs (its page statement once, for all the rows).
qint64 plainFirstRows(sqlite3* db, const QString& text, int limit, int& rows)
{
    QList<QVariant> values;
    const QString condition = listCondition(text, values);
    QList<QVariant> counted;
    const QString count = FullBookDbProvider::countQuery(condition, values, counted);
    QList<QVariant> bound;
    const QString page = FullBookDbProvider::pageByNameQuery(condition, values, limit, 0, bound);
    int counts = 0;
    qint64 ns = plainRun(db, count, counted, counts);
    ns += plainRun(db, page, bound, rows);
    return ns;
}

// The floor of the scroll: the longest of the same pages read directly, each, as the list
// reads it, from the last row of the page before.
qint64 plainScroll(sqlite3* db, int total, int step)
{
    qint64 longest = 0;
    FullBookDbProvider::RowKey after;
    int afterRow = -1;
    for (int row = 0; row < total; row += step) {
        QList<QVariant> bound;
        const int limit = std::min(20, total - row);
        const QString sql = FullBookDbProvider::pageByNameQuery(
            {}, {}, limit, after.isValid() ? row - afterRow - 1 : row, bound, after);
        QElapsedTimer timer;
        timer.start();
        sqlite3_stmt* statement = nullptr;
        const QByteArray text = sql.toUtf8();
        sqlite3_prepare_v2(db, text.constData(), -1, &statement, nullptr);
        bindValues(statement, bound);
        int read = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            after = { QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 2))),
                sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 4) };
            ++read;
        }
        sqlite3_finalize(statement);
        longest = std::max(longest, timer.nsecsElapsed());
        afterRow = row + read - 1;
    }
    return longest;
}

// The floor of the jump: the same statement, the last row read after the first page's last.
qint64 plainJump(sqlite3* db, int total)
{
    int rows = 0;
    QList<QVariant> bound;
    const QString first = FullBookDbProvider::pageByNameQuery({}, {}, 20, 0, bound);
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = first.toUtf8();
    sqlite3_prepare_v2(db, text.constData(), -1, &statement, nullptr);
    bindValues(statement, bound);
    FullBookDbProvider::RowKey after;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        after = { QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 2))),
            sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 4) };
        ++rows;
    }
    sqlite3_finalize(statement);
    const QString last = FullBookDbProvider::pageByNameQuery({}, {}, 1, total - 1 - rows, bound, after);
    return plainRun(db, last, bound, rows);
}

// The floor: the statement the search runs, through the C API, each row copied into a record.
qint64 viaPlain(sqlite3* db, const QString& text, int& rows)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* statement = nullptr;
    QList<QVariant> values;
    const QByteArray sql
        = DistinctFullBookDbProvider::searchQuery(likeContains(text), Limit, values, ContactSearchTable::narrows(text))
              .toUtf8();
    sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
    bindValues(statement, values);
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

// The avatar cache: @p people contacts drawn at list size, half with generated pictures and
// half with photos, the way the lists ask for them.
qint64 avatarsViaCache(int people, int round, const QPixmap& photo)
{
    AvatarStorage* cache = AvatarStorage::instance();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < people; ++i) {
        const QString id = QStringLiteral("r%1-person%2@example.test").arg(round).arg(i);
        if (i % 2) {
            cache->setUserAvatar(id, photo);
        }
        const QPixmap drawn = cache->userAvatar(id, nameOf(i), QSize(32, 32));
        Q_UNUSED(drawn);
    }
    return timer.nsecsElapsed();
}

// The floor of the avatars: the same pictures painted directly at that size, without a cache
// (a coloured circle with the initials, or the photo cut round).
qint64 avatarsPlain(int people, const QPixmap& photo)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < people; ++i) {
        QPixmap picture(32, 32);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath circle;
        circle.addEllipse(0, 0, 32, 32);
        if (i % 2) {
            painter.setClipPath(circle);
            painter.drawPixmap(0, 0, photo.scaled(32, 32, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
        } else {
            painter.fillPath(circle, QColor::fromHsv((i * 37) % 360, 160, 200));
            painter.setPen(Qt::white);
            painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, nameOf(i).left(2).toUpper());
        }
    }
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
    // The avatars are pictures: a GUI application, on the offscreen platform unless told.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const int contacts = std::max(2, argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000);
    const int rounds = std::max(1, argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 7);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench_contacts.db"));
    SqliteCipherDriver::registerDriver();
    QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(SqliteCipherDriver::DriverName));
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_ENABLE_REGEXP"));
    QElapsedTimer filling;
    filling.start();
    if (!db.open() || !fill(db, contacts)) {
        std::fprintf(stderr, "cannot build the contacts database\n");
        return 1;
    }
    const qint64 fillNs = filling.nsecsElapsed();
    sqlite3* plain = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &plain, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return 1;
    }
    sqlite3_create_function(plain, "regexp", 2, SQLITE_UTF8, nullptr, regexpFunction, nullptr, nullptr);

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
        { "name", nameOf(contacts / 3), 200, {}, {} },
        { "address", QStringLiteral("user%1@").arg(contacts / 3), 200, {}, {} } };
    QVector<Case> lists { { "first", QString(), 100, {}, {} }, { "name", nameOf(contacts / 3).left(6), 200, {}, {} },
        { "address", QStringLiteral("user%1").arg(contacts / 3), 200, {}, {} } };
    QVector<qint64> avatarModel;
    QVector<qint64> avatarPlain;
    constexpr int People = 1000;
    QPixmap photo(400, 300);
    photo.fill(QColor(70, 110, 160));
    int avatarsKept = 0;
    QVector<qint64> scrollModel;
    QVector<qint64> scrollPlain;
    QVector<qint64> jumpModel;
    QVector<qint64> jumpPlain;
    int scrollPages = 0;
    const int step = std::max(20, contacts / 100);
    {
        DistinctContactsPeerModel model(db);
        model.setLimit(Limit);
        ContactsPeerModel list(nullptr, db);
        for (int round = 0; round < rounds; ++round) {
            for (Case& c : cases) {
                c.model << viaModel(model, c.text, c.modelRows);
                c.plain << viaPlain(plain, c.text, c.plainRows);
            }
            for (Case& c : lists) {
                c.model << listFirstRows(list, c.text, 100, c.modelRows);
                c.plain << plainFirstRows(plain, c.text, 100, c.plainRows);
            }
            int loaded = 0;
            listFirstRows(list, QString(), 1, loaded);
            jumpModel << listJump(list);
            jumpPlain << plainJump(plain, list.rowCount());
            listFirstRows(list, QString(), 1, loaded);
            scrollModel << listScroll(list, step, scrollPages);
            scrollPlain << plainScroll(plain, list.rowCount(), step);
            avatarModel << avatarsViaCache(People, round, photo);
            avatarPlain << avatarsPlain(People, photo);
            avatarsKept = std::max(avatarsKept, AvatarStorage::instance()->cachedCount());
        }
    }
    sqlite3_close(plain);

    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("contacts: %d, limit %d rows, %d interleaved rounds\n", contacts, Limit, rounds);
    std::printf(
        "(stored through the tables, their indexes and the search table's triggers in %.1f s)\n", double(fillNs) / 1e9);
    std::printf("floor: the same statement through the plain SQLite C API, measured in the same rounds\n");
    std::printf("%-8s %6s %6s %11s %11s %11s %11s %8s %8s\n", "search", "rows", "plain", "model best", "model med",
        "plain best", "plain med", "ratio", "goal ms");
    for (const Case& c : cases) {
        const Figures m = figures(c.model);
        const Figures p = figures(c.plain);
        std::printf("%-8s %6d %6d %11.1f %11.1f %11.1f %11.1f %8.2f %8.0f\n", c.name, c.modelRows, c.plainRows, m.best,
            m.median, p.best, p.median, m.median / p.median, c.goalMs);
    }
    std::printf("paged list: count and the first 100 rows loaded, beside the count and one read of those rows\n");
    for (const Case& c : lists) {
        const Figures m = figures(c.model);
        const Figures p = figures(c.plain);
        std::printf("%-8s %6d %6d %11.1f %11.1f %11.1f %11.1f %8.2f %8.0f\n", c.name, c.modelRows, c.plainRows, m.best,
            m.median, p.best, p.median, m.median / p.median, c.goalMs);
    }
    {
        const Figures m = figures(scrollModel);
        const Figures p = figures(scrollPlain);
        std::printf("%-8s %6d %6s %11.1f %11.1f %11.1f %11.1f %8.2f %8.0f\n", "page", scrollPages, "-", m.best,
            m.median, p.best, p.median, m.median / p.median, 100.0);
        std::printf("(page: the longest wait for one page of 20 rows, every %d-th row to the end)\n", step);
        const Figures jm = figures(jumpModel);
        const Figures jp = figures(jumpPlain);
        std::printf("%-8s %6d %6s %11.1f %11.1f %11.1f %11.1f %8.2f %8.0f\n", "jump", 1, "-", jm.best, jm.median,
            jp.best, jp.median, jm.median / jp.median, 100.0);
        std::printf("(jump: the wait for the last row asked right after the first rows)\n");
    }
    {
        const Figures m = figures(avatarModel);
        const Figures p = figures(avatarPlain);
        std::printf("%-8s %6d %6d %11.1f %11.1f %11.1f %11.1f %8.2f %8.0f\n", "avatars", People, People, m.best,
            m.median, p.best, p.median, m.median / p.median, 1000.0);
        std::printf(
            "(avatars: %d people drawn at 32 px through the avatar cache, half generated and half photos, beside\n"
            " the same pictures painted directly; at most %d kept by the cache, goal at most %d)\n",
            People, avatarsKept, AvatarStorage::Capacity);
    }
    std::printf(
        "(times in ms; the ratio to compare is model/plain of the medians; the goal is for the model's median)\n");
    std::printf("peak memory: %.1f MB (goal: under 200 MB)\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}
