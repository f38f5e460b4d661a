// 5,000 dialogs of an account with a 5,000-contact roster, each dialog with its latest note:
//
//   start-up load:  a fresh DialogsManager reading its Dialogs table and each dialog's latest
//                   note (initialize()), beside the plain SQLite read of the same rows (the
//                   C API: every Dialogs row, then each peer's newest HistoryHotes row and its
//                   rows not yet met in the history file, as the client reads them);
//   list fill:      the talk page's DialogListModel made for the account, under a
//                   DialogProxyModel (active and hidden chats, sorted), every caption read,
//                   beside the plain SQLite read of the dialogs with their contact names;
//   keystroke:      one more letter in the search text of the filled proxy (goal: 50 ms);
//   big directory:  the list fill again once the books also hold a 50,000-entry domain
//                   directory (the names are then looked up by address, not read in a pass),
//                   beside the plain read of the dialogs with their roster or directory names.
//
// Interleaved rounds, medians. bench_dialoglist [dialogs] [rounds]

#include "../BenchStats.h"
#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Chat/Database/DialogsDbProvider.h"
#include "Chat/Database/HistoryNotesDbProvider.h"
#include "Chat/DialogListModel.h"
#include "Chat/DialogProxyModel.h"
#include "Chat/DialogsManager.h"
#include "Contacts/ContactsDatabase.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <memory>

using Kestrune::Environment::XIMSSAgent;
using Kestrune::Messenger::Dialog;
using Kestrune::Messenger::DialogHistoryNote;

namespace {

QSharedPointer<XIMSSConnectionInfo> offlineAccount(const QString& user)
{
    auto info = QSharedPointer<XIMSSConnectionInfo>::create();
    info->setAuthData(QStringLiteral("127.0.0.1"), user, QStringLiteral("pw"), 1);
    info->setUserName(user + QStringLiteral("@example.test"));
    return info;
}

QString person(int number)
{
    return QStringLiteral("person%1@example.test").arg(number);
}

bool fill(DialogsManager* dialogs, ContactsManager* contacts, int count)
{
    QSqlDatabase messenger = dialogs->dbEngine();
    QSqlDatabase book = contacts->getDbEngine();
    messenger.transaction();
    DialogsDbProvider table(messenger);
    HistoryNotesDbProvider notes(messenger);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 1; i <= count; ++i) {
        auto dialog = QSharedPointer<Dialog>::create(ChatType::Chat, person(i), QStringLiteral("Person %1").arg(i));
        auto note = QSharedPointer<DialogHistoryNote>::create();
        note->setPeer(person(i));
        note->setSender(QStringLiteral("Person %1 <%2>").arg(i).arg(person(i)));
        note->setText(QStringLiteral("the latest words with person %1").arg(i));
        note->setDateTime(now.addSecs(-i * 37));
        note->setObjectState(Kestrune::Environment::osSynced);
        if (!table.insert(QVector<QSharedPointer<Dialog>> { dialog }) || !notes.insert(note)) {
            return false;
        }
    }
    messenger.commit();
    book.transaction();
    QSqlQuery roster(book);
    roster.prepare(QStringLiteral("INSERT INTO RosterBook (Peer, DisplayName) VALUES (?, ?)"));
    for (int i = 1; i <= count; ++i) {
        roster.addBindValue(person(i));
        roster.addBindValue(QStringLiteral("Person %1").arg(i));
        if (!roster.exec()) {
            return false;
        }
    }
    book.commit();
    QSqlQuery(messenger).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    QSqlQuery(book).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return true;
}

/// A fresh manager of a copy of the filled database, as at the program's start.
double startUpRound(const QString& user, int expected)
{
    // The account's plug-ins made as the program makes them (the preferences and the contacts
    // before the messenger, which connects to both), on the accounts database as the program's
    // agents are (without it the preference store has no table, and the messenger's start
    // subscribed its settings to an empty store); only the messenger's loading is timed.
    const auto info = offlineAccount(user);
    XIMSSAgent agent(AgentManager::instance()->dbEngine(), info);
    agent.initializeAccountData(info);
    auto* manager = agent.getPlugin<DialogsManager>();
    if (!manager) {
        std::fprintf(stderr, "the account has no messenger\n");
        return -1;
    }
    QElapsedTimer timer;
    timer.start();
    manager->initialize();
    const double elapsed = timer.nsecsElapsed() / 1e9;
    if (manager->dialogs().size() != expected) {
        std::fprintf(stderr, "start-up load gave %d dialogs\n", int(manager->dialogs().size()));
    }
    return elapsed;
}

double startUpFloor(const QString& file)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* rows = nullptr;
    sqlite3_stmt* last = nullptr;
    sqlite3_prepare_v2(
        db, "SELECT Peer, DisplayName, Type, Position, FileSize, UnreadMessages FROM Dialogs", -1, &rows, nullptr);
    sqlite3_prepare_v2(db, "SELECT * FROM HistoryHotes WHERE Peer = ? ORDER BY IID LIMIT 1", -1, &last, nullptr);
    // The client reads each dialog's notes not yet met in its history file as well.
    sqlite3_stmt* skipped = nullptr;
    sqlite3_prepare_v2(
        db, "SELECT * FROM HistoryHotes WHERE Peer = ? AND SyncHistory = 0 ORDER BY IID DESC", -1, &skipped, nullptr);
    qint64 bytes = 0;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        const QString peer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)));
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, 1)));
        bytes += peer.size() + name.size() + sqlite3_column_int(rows, 2) + sqlite3_column_int(rows, 5);
        const QByteArray key = peer.toUtf8();
        sqlite3_bind_text(last, 1, key.constData(), key.size(), SQLITE_TRANSIENT);
        while (sqlite3_step(last) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(last); ++column) {
                bytes += sqlite3_column_bytes(last, column);
            }
        }
        sqlite3_reset(last);
        sqlite3_bind_text(skipped, 1, key.constData(), key.size(), SQLITE_TRANSIENT);
        while (sqlite3_step(skipped) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(skipped); ++column) {
                bytes += sqlite3_column_bytes(skipped, column);
            }
        }
        sqlite3_reset(skipped);
    }
    sqlite3_finalize(rows);
    sqlite3_finalize(last);
    sqlite3_finalize(skipped);
    const double elapsed = timer.nsecsElapsed() / 1e9;
    sqlite3_close(db);
    return bytes > 0 ? elapsed : -1;
}

double listRound(XIMSSAgent* agent, int expected, double* keystroke)
{
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<DialogListModel> model(DialogListModel::createDialogListModel(agent, nullptr));
    DialogProxyModel proxy;
    proxy.setFilterType(DialogProxyModel::Filter(DialogProxyModel::ActiveChats | DialogProxyModel::HiddenChats));
    proxy.setSourceModel(model.get());
    proxy.sort(0, Qt::AscendingOrder);
    qint64 seen = 0;
    for (int row = 0; row < proxy.rowCount(); ++row) {
        seen += proxy.index(row, 0).data(DialogListModel::NameRole).toString().size();
    }
    const double elapsed = timer.nsecsElapsed() / 1e9;
    if (proxy.rowCount() != expected || seen == 0) {
        std::fprintf(stderr, "the list shows %d rows\n", proxy.rowCount());
    }
    proxy.setFilterValue(QStringLiteral("person 49"));
    (void)proxy.rowCount();
    timer.restart();
    // The keystroke, and what the view then reads: the rows left and their captions.
    proxy.setFilterValue(QStringLiteral("person 499"));
    for (int row = 0; row < proxy.rowCount(); ++row) {
        seen += proxy.index(row, 0).data(DialogListModel::NameRole).toString().size();
    }
    *keystroke = timer.nsecsElapsed() / 1e9;
    return elapsed;
}

/// The floor's one read: the dialogs' captions through @p sql over the messenger's file with
/// the contacts' attached as "book", timed from the statement's preparation; -1 for no rows.
double captionsFloor(const QString& messenger, const QString& contacts, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(messenger.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray attach = "ATTACH DATABASE '" + contacts.toUtf8() + "' AS book";
    sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr);
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &rows, nullptr);
    QStringList captions;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        captions << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, 1)));
    }
    sqlite3_finalize(rows);
    const double elapsed = timer.nsecsElapsed() / 1e9;
    sqlite3_close(db);
    return captions.isEmpty() ? -1 : elapsed;
}

double listFloor(const QString& messenger, const QString& contacts)
{
    // Sorted, as the list is (by the caption here: the floor has no note times in memory; an
    // order by the primary key would be no sort at all).
    return captionsFloor(messenger, contacts,
        "SELECT d.Peer, r.DisplayName FROM Dialogs d LEFT JOIN book.RosterBook r ON r.Peer = d.Peer ORDER BY "
        "r.DisplayName, d.Peer");
}

/// A domain directory of @p entries other addresses, so that the books are far bigger than
/// the dialog list.
bool addDirectory(ContactsManager* contacts, int entries)
{
    QSqlDatabase book = contacts->getDbEngine();
    book.transaction();
    QSqlQuery insert(book);
    insert.prepare(QStringLiteral("INSERT INTO DomainBook (Peer, DisplayName, Folder) VALUES (?, ?, ?)"));
    for (int i = 1; i <= entries; ++i) {
        insert.addBindValue(QStringLiteral("staff%1@example.test").arg(i));
        insert.addBindValue(QStringLiteral("Staff %1").arg(i));
        insert.addBindValue(QStringLiteral("example.test"));
        if (!insert.exec()) {
            return false;
        }
    }
    book.commit();
    QSqlQuery(book).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return true;
}

double bigBookFloor(const QString& messenger, const QString& contacts)
{
    return captionsFloor(messenger, contacts,
        "SELECT d.Peer, coalesce(r.DisplayName, m.DisplayName) FROM Dialogs d LEFT JOIN book.RosterBook r ON r.Peer = "
        "d.Peer LEFT JOIN book.DomainBook m ON m.Peer = d.Peer ORDER BY 2, d.Peer");
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    QTemporaryDir home;
    ContactsDatabase::registerAccountPreparation();
    DialogsManager::registerPlugin();
    if (!AgentManager::instance()->init(home.filePath(QStringLiteral("data")), false)) {
        return 1;
    }
    XIMSSAgent* agent = AgentManager::instance()->createNewAgent(offlineAccount(QStringLiteral("load")));
    Q_EMIT agent->authorized();
    AgentManager::instance()->setCurrentAgentPeer(agent->peer());
    auto* dialogs = agent->getPlugin<DialogsManager>();
    auto* contacts = agent->getPlugin<ContactsManager>();
    if (!dialogs || !dialogs->isEnabled() || !contacts || !fill(dialogs, contacts, count)) {
        std::fprintf(stderr, "cannot fill the account\n");
        return 1;
    }
    // The account's own manager reads what was filled, as at a start.
    dialogs->initialize();
    const QString messengerFile = dialogs->dbEngine().databaseName();
    const QString contactsFile = contacts->getDbEngine().databaseName();
    std::vector<double> startUp, startUpFloors, list, listFloors, keystrokes;
    for (int round = 0; round < rounds; ++round) {
        const QString copy = QStringLiteral("copy%1").arg(round);
        const QString copyFile = home.filePath(QStringLiteral("data/%1@example.test_messenger.db").arg(copy));
        QFile::remove(copyFile);
        QFile::copy(messengerFile, copyFile);
        startUp.push_back(startUpRound(copy, count));
        startUpFloors.push_back(startUpFloor(messengerFile));
        double keystroke = 0;
        list.push_back(listRound(agent, count, &keystroke));
        keystrokes.push_back(keystroke);
        listFloors.push_back(listFloor(messengerFile, contactsFile));
    }
    std::printf("%d dialogs, %d roster contacts, %d rounds, load %s\n", count, count, rounds, loadAverage().c_str());
    reportBesideFloor("start-up load (DialogsManager::initialize)", startUp, startUpFloors, 3);
    reportBesideFloor("list filled, sorted, captions read", list, listFloors, 3);
    std::printf("%-44s median %8.1f ms (goal: under 50 ms)\n", "filter keystroke", median(keystrokes) * 1000);

    const int directory = 10 * count;
    if (!addDirectory(contacts, directory)) {
        std::fprintf(stderr, "cannot fill the directory\n");
        return 1;
    }
    std::vector<double> bigList, bigFloors;
    for (int round = 0; round < rounds; ++round) {
        double keystroke = 0;
        bigList.push_back(listRound(agent, count, &keystroke));
        bigFloors.push_back(bigBookFloor(messengerFile, contactsFile));
    }
    std::printf("with a %d-entry domain directory, load %s\n", directory, loadAverage().c_str());
    reportBesideFloor("list filled, names looked up", bigList, bigFloors, 3);
    return 0;
}
