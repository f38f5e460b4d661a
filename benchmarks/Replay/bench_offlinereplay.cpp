// The replay of 1,000 changes queued offline across three modules, through the real client
// path: a signed-in account agent with its mail, calendars and contacts managers against the
// loopback test server (in a child process), on a database folder of its own per round.
//
// Each round, on a server of its own started from the same fixture (an inbox of messages, a
// calendar of events, an address book of contacts) and unused until then:
//
//   set-up (not timed): a first sign-in reads every folder, so that the client holds the
//                       objects; then, with the account not signed in, the changes are made
//                       in the user's order, interleaved across the modules (mail: a flag
//                       set or cleared, a move to another folder; calendar: an event's
//                       summary changed; contacts: a contact's name changed and saved), each
//                       going into its module's journal ("…_OfflineChanges");
//   timed:              the sign-in, until every journal of the account is empty (the tables
//                       polled on read-only connections of the benchmark's own);
//   floor:              the XIMSS packages the client sent in that interval, as the server
//                       recorded them, posted in the same order as plain keep-alive HTTP,
//                       one package at a time, on a session of their own of the round's
//                       second server (the same fixture, unused until then), which first
//                       gets the set-up's packages on another session (not timed), as the
//                       replaying server did. Its sign-in is not timed.
//
// The rounds interleave replay and floor. It prints, per round and as the median of the
// rounds, the replay's wall time, the floor's, changes per second, the packages and XIMSS
// requests sent (by tag) and the ratio
//
//     median replay wall time / median floor
//
// whose goal is 1.5 or less. Each round also gives when the agent was signed in and when each
// module's journals were empty (from the sign-in on), and the error answers the server gave to
// the replay and to the floor (the same number when the floor did the same work). The client
// logs at warning level, so that its lines stay out of the figures.
//
// Run it from an optimised build:
//
//     bench_offlinereplay [changes] [rounds]
//
// To profile the timed sign-ins alone, give perf's control FIFO in PERF_CTL:
//
//     mkfifo ctl; PERF_CTL=ctl perf record -D -1 --control=fifo:ctl -g bench_offlinereplay

#include "../BenchProcess.h"
#include "../BenchSession.h"
#include "../BenchStats.h"
#include "../PlainHttpClient.h"
#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Calendar/CalendarsManager.h"
#include "Calendar/Commands/EventCommands.h"
#include "Calendar/Database/CalendarEventDbProvider.h"
#include "Contacts/Books/AddressBook.h"
#include "Contacts/Books/AddressBookReader.h"
#include "Contacts/Commands/AddressBookCommands.h"
#include "Contacts/ContactsDatabase.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Database/SqliteCipherDriver.h"
#include "Logging/LoggerRegistry.h"
#include "Mail/EmailCommandMark.h"
#include "Mail/EmailFolderCommands.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailManager.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Contacts/AddressPeer.h"
#include "XimssTestServer/XimssTestServer.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QSocketNotifier>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::Mailbox;

namespace {

const QString Inbox = QStringLiteral("INBOX");
const QString Archive = QStringLiteral("Archive");
const QString CalendarName = QStringLiteral("Calendar");
const QString Book = QStringLiteral("Contacts");
const QString UserName = QStringLiteral("load@example.test");
const int SetUpTimeoutMs = 5 * 60 * 1000;
const int ReplayTimeoutMs = 10 * 60 * 1000;
const int ServerAnswerTimeoutMs = 60 * 1000;

double ms(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

/// How many changes of each module: the changes go mail, calendar, contacts, mail, … in turn.
struct Split
{
    explicit Split(int changes)
        : mail((changes + 2) / 3)
        , calendar((changes + 1) / 3)
        , contacts(changes / 3)
    {
    }
    int mail;
    int calendar;
    int contacts;
};

/// The account "load": an inbox with a message for each mail change, the folder the moves go
/// to, a calendar with twice as many events as calendar changes (a quarter of the generated
/// ones recur; the changes go to those that do not) and an address book of a contact for each
/// contact change.
QByteArray fixture(const Split& split)
{
    QJsonArray cards;
    for (int i = 0; i < split.contacts; ++i) {
        cards.append(QStringLiteral("<vCard><FN><VALUE>Contact %1</VALUE></FN><EMAIL><INTERNET/><WORK/>"
                                    "<VALUE>contact%1@partner.example</VALUE></EMAIL></vCard>")
                         .arg(i));
    }
    QJsonArray mailboxes;
    mailboxes.append(QJsonObject { { "name", Inbox }, { "generate", QJsonObject { { "count", split.mail } } } });
    for (const char* name : { "Drafts", "Sent", "Trash", "Junk", "Archive" }) {
        mailboxes.append(QJsonObject { { "name", QString::fromLatin1(name) } });
    }
    mailboxes.append(QJsonObject { { "name", CalendarName }, { "class", "IPF.Appointment" },
        { "generate", QJsonObject { { "count", 2 * split.calendar + 8 }, { "seed", 3 } } } });
    mailboxes.append(QJsonObject { { "name", Book }, { "class", "IPF.Contact" }, { "contacts", cards } });
    const QJsonObject account { { "login", "load" }, { "password", "load-password" }, { "realName", "Load Test" },
        { "mailboxes", mailboxes } };
    const QJsonObject server { { "domain", "example.test" },
        { "defaultPrefs",
            QJsonObject { { "ContactsBox", Book }, { "SentBox", "Sent" }, { "DraftsBox", "Drafts" },
                { "TrashBox", "Trash" }, { "JunkBox", "Junk" } } } };
    return QJsonDocument(QJsonObject { { "server", server }, { "accounts", QJsonArray { account } } }).toJson();
}

/// One package of XIMSS requests as the client posted it to the session's sync address.
struct Package
{
    QByteArray xml; // the requests, without the "XIMSS" root
    QStringList tags;
    int errors = 0; // the requests the server answered with an error
};

/// The error responses in a reply's body.
int errorsIn(const QByteArray& reply)
{
    return int(reply.count("errorNum="));
}

QDataStream& operator<<(QDataStream& out, const Package& package)
{
    return out << package.xml << package.tags << package.errors;
}

QDataStream& operator>>(QDataStream& in, Package& package)
{
    return in >> package.xml >> package.tags >> package.errors;
}

/// A test server in a child process of its own, forked before this process starts its
/// threads, idle until a round takes it. Its request log reaches this process on demand: a
/// byte on the command pipe ('c': clear the log; 'd': write the packages of the log to the
/// dump file, then clear it), answered by one byte once done.
class ServerChild
{
public:
    bool start(const QByteArray& json, const QString& dumpPath)
    {
        int command[2];
        int done[2];
        if (pipe(command) != 0 || pipe(done) != 0) {
            return false;
        }
        const int commandRead = command[0];
        const int doneWrite = done[1];
        const pid_t benchmark = getpid();
        m_pid = startServerProcess(
            [json, dumpPath, commandRead, doneWrite, benchmark](XimssTest::XimssTestServer& server) {
                // No server outlives the benchmark, however it ends.
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (getppid() != benchmark) {
                    _exit(0);
                }
                server.loadFixtureJson(json);
                server.setRequestLogLimit(-1);
                auto* notifier = new QSocketNotifier(commandRead, QSocketNotifier::Read, QCoreApplication::instance());
                QObject::connect(notifier, &QSocketNotifier::activated, [&server, commandRead, doneWrite, dumpPath]() {
                    char what = 0;
                    if (read(commandRead, &what, 1) != 1) {
                        _exit(0); // the command pipe broke
                    }
                    if (what == 'd') {
                        writePackages(server.requests(XimssTest::Endpoint::Sync), dumpPath);
                    }
                    server.clearRequests();
                    if (write(doneWrite, &what, 1) != 1) {
                        _exit(1);
                    }
                });
            },
            &m_port);
        close(command[0]);
        close(done[1]);
        m_command = command[1];
        m_done = done[0];
        m_dumpPath = dumpPath;
        return m_pid > 0;
    }
    ~ServerChild() { stop(); }

    quint16 port() const { return m_port; }
    /// Clears the request log; false when the server did not answer in time.
    bool clear() { return ask('c'); }
    /// The packages recorded since the last clear or take, in the order received (the log is
    /// cleared); nullopt when the server did not answer in time.
    std::optional<QVector<Package>> take()
    {
        if (!ask('d')) {
            return std::nullopt;
        }
        QFile file(m_dumpPath);
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        QDataStream in(&file);
        QVector<Package> packages;
        in >> packages;
        return in.status() == QDataStream::Ok ? std::optional(packages) : std::nullopt;
    }
    void stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            close(m_command);
            close(m_done);
            m_pid = -1;
        }
    }

private:
    static void writePackages(const QVector<XimssTest::RecordedRequest>& requests, const QString& path)
    {
        QVector<Package> packages;
        for (const XimssTest::RecordedRequest& request : requests) {
            Package package;
            for (const XimssTest::XmlElement& element : request.ximssRequests()) {
                package.xml += element.toXml();
                package.tags.append(element.name());
            }
            package.errors = errorsIn(request.replyBody);
            if (!package.tags.isEmpty()) {
                packages.append(package);
            }
        }
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QDataStream out(&file);
            out << packages;
        }
    }
    bool ask(char what)
    {
        if (write(m_command, &what, 1) != 1) {
            return false;
        }
        pollfd answer { m_done, POLLIN, 0 };
        char got = 0;
        return poll(&answer, 1, ServerAnswerTimeoutMs) == 1 && read(m_done, &got, 1) == 1 && got == what;
    }

    pid_t m_pid = -1;
    quint16 m_port = 0;
    int m_command = -1;
    int m_done = -1;
    QString m_dumpPath;
};

/// The rows left in every journal of the account's mail, calendar and contacts databases,
/// read on read-only connections of its own (the client writes its databases in WAL mode, so
/// these reads never hold up its writes).
class JournalWatch
{
public:
    explicit JournalWatch(const QString& folder)
    {
        for (const char* module : { "mail", "calendar", "contacts" }) {
            const QString path = QStringLiteral("%1/%2_%3.db").arg(folder, UserName, QLatin1String(module));
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
                sqlite3_close(db);
                m_ok = false;
                continue;
            }
            m_databases.push_back(db);
            // One statement that adds up the rows of every journal table of the file.
            QStringList counts;
            sqlite3_stmt* tables = nullptr;
            sqlite3_prepare_v2(db,
                "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE '%\\_OfflineChanges' ESCAPE '\\'",
                -1, &tables, nullptr);
            while (sqlite3_step(tables) == SQLITE_ROW) {
                const QString table = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(tables, 0)));
                counts << QStringLiteral("(SELECT COUNT(*) FROM \"%1\")").arg(table);
                m_tables << table;
            }
            sqlite3_finalize(tables);
            sqlite3_stmt* total = nullptr;
            if (counts.isEmpty()
                || sqlite3_prepare_v2(
                       db, ("SELECT " + counts.join(QLatin1Char('+'))).toUtf8().constData(), -1, &total, nullptr)
                    != SQLITE_OK) {
                m_ok = false;
            }
            m_totals.push_back(total);
        }
    }
    ~JournalWatch()
    {
        for (sqlite3_stmt* total : m_totals) {
            sqlite3_finalize(total);
        }
        for (sqlite3* db : m_databases) {
            sqlite3_close(db);
        }
    }
    JournalWatch(const JournalWatch&) = delete;
    JournalWatch& operator=(const JournalWatch&) = delete;

    bool ok() const { return m_ok; }
    QStringList tables() const { return m_tables; }
    /// The rows of all the journals; -1 when a count failed (a database busy is counted as
    /// not empty).
    int rows() const
    {
        int rows = 0;
        for (std::size_t module = 0; module < m_totals.size(); ++module) {
            const int count = rowsOf(module);
            if (count < 0) {
                return -1;
            }
            rows += count;
        }
        return rows;
    }
    /// The rows of the journals of the module @p module (0 mail, 1 calendar, 2 contacts).
    int rowsOf(std::size_t module) const
    {
        sqlite3_stmt* total = module < m_totals.size() ? m_totals.at(module) : nullptr;
        if (!total) {
            return -1;
        }
        const int count = sqlite3_step(total) == SQLITE_ROW ? sqlite3_column_int(total, 0) : -1;
        sqlite3_reset(total);
        return count;
    }

private:
    std::vector<sqlite3*> m_databases;
    std::vector<sqlite3_stmt*> m_totals;
    QStringList m_tables;
    bool m_ok = true;
};

/// The account's agent with its mail, calendars and contacts managers, on a database folder.
struct Client
{
    Client(quint16 port, const QSqlDatabase& accounts, const QString& folder)
    {
        AgentManager::instance()->init(folder, false);
        agent = benchLoadAgent(accounts, port);
        mail = agent->getPlugin<MailManager>();
        calendars = agent->getPlugin<CalendarsManager>();
        contacts = agent->getPlugin<ContactsManager>();
        book = contacts ? qobject_cast<AddressBook*>(contacts->getAddressBook()) : nullptr;
        agent->initializeAllPlugins();
    }
    bool ok() const { return mail && calendars && contacts && book; }
    /// Every mail folder, the calendar and the address book read, with their objects stored.
    bool everythingRead(const Split& split) const
    {
        const auto folders = mail->mailboxes();
        if (agent->state() != XIMSSAgent::Authorized || folders.isEmpty()) {
            return false;
        }
        for (const auto& folder : folders) {
            if (folder->getState() != Mailbox::Loaded) {
                return false;
            }
        }
        const auto calendar = calendars->getMailbox(CalendarName);
        const AddressBookReader* bookReader = book->readerOf(Book);
        return calendar && calendar->getState() == Mailbox::Loaded && bookReader
            && bookReader->folder()->getState() == Mailbox::Loaded && mail->mailboxCount(Inbox) >= split.mail
            && CalendarEventDbProvider(calendars->getDbEngine()).countByCalendar(CalendarName) >= 2 * split.calendar
            && AddressPeerDbProvider(contacts->getDbEngine()).select().size() >= split.contacts;
    }
    /// The folders known from the store (the account not signed in).
    bool foldersKnown() const
    {
        return mail->reader(Inbox) && mail->reader(Archive) && calendars->getMailbox(CalendarName)
            && book->getMailbox(Book);
    }

    std::unique_ptr<XIMSSAgent> agent;
    MailManager* mail = nullptr;
    CalendarsManager* calendars = nullptr;
    ContactsManager* contacts = nullptr;
    AddressBook* book = nullptr;
};

/// Makes the changes of @p split in the user's order (mail, calendar, contact, mail, …) with
/// the account not signed in: each command journals itself, fails and deletes itself. The
/// commands started, in @p started.
void queueChanges(Client& client, const Split& split, QVector<QPointer<AbstractCommand>>* started)
{
    const auto messages = MailDbProvider(client.mail->getDbEngine()).selectByMailbox(Inbox);
    QVector<QSharedPointer<Kestrune::Calendars::CalendarEvent>> events;
    for (const auto& event : CalendarEventDbProvider(client.calendars->getDbEngine()).select()) {
        if (!event->isRecurrent() && event->calendarName() == CalendarName) {
            events.append(event);
        }
    }
    const auto cards = AddressPeerDbProvider(client.contacts->getDbEngine()).select();
    if (messages.size() < split.mail || events.size() < split.calendar || cards.size() < split.contacts) {
        std::fprintf(stderr, "the client holds %d messages, %d single events and %d contacts\n", int(messages.size()),
            int(events.size()), int(cards.size()));
        return;
    }
    const auto bookFolder = client.book->getMailbox(Book);
    int mail = 0;
    int calendar = 0;
    int contact = 0;
    for (int change = 0; change < split.mail + split.calendar + split.contacts; ++change) {
        AbstractCommand* command = nullptr;
        if (change % 3 == 0 && mail < split.mail) {
            const auto& email = messages.at(mail);
            if (mail % 2 == 0) {
                auto* mark = client.mail->createEmailCommandT<EmailCommandMark>(email);
                if (mark && email->isFlagged()) {
                    mark->removeFlag(Kestrune::Mail::EMailFlag::Flagged);
                } else if (mark) {
                    mark->addFlag(Kestrune::Mail::EMailFlag::Flagged);
                }
                command = mark;
            } else {
                auto* move = client.mail->createEmailCommandT<EmailCommandMoveTo>(email);
                if (move) {
                    move->setDestFolder(Archive);
                }
                command = move;
            }
            ++mail;
        } else if (change % 3 == 1 && calendar < split.calendar) {
            const auto& event = events.at(calendar);
            event->setSummary(event->summary() + QStringLiteral(" (moved)"));
            command = client.calendars->createEventCommand<Kestrune::Calendars::CalendarEventUpdateCommand>(
                event, false, QString());
            ++calendar;
        } else if (contact < split.contacts) {
            const auto& card = cards.at(contact);
            card->setDisplayName(card->getDisplayName() + QStringLiteral(" (checked)"));
            command = client.contacts->tryStoreLocal(card, bookFolder)
                ? client.contacts->createPeerCommand<AddressBookSave>(card)
                : nullptr;
            ++contact;
        }
        if (command) {
            started->append(command);
            command->exec();
        }
    }
}

/// The XIMSS requests of @p packages by tag, the most frequent first, as "tag ×n, …".
QString tagCounts(const QVector<Package>& packages, int* requests)
{
    QMap<QString, int> counts;
    *requests = 0;
    for (const Package& package : packages) {
        for (const QString& tag : package.tags) {
            ++counts[tag];
            ++*requests;
        }
    }
    QVector<QPair<int, QString>> sorted;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        sorted.append({ it.value(), it.key() });
    }
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QStringList parts;
    for (const auto& entry : sorted) {
        parts << QStringLiteral("%1 x%2").arg(entry.second).arg(entry.first);
    }
    return parts.join(QStringLiteral(", "));
}

/// Posts @p packages one at a time on a new session of the server at @p port, each after the
/// answer to the one before. Milliseconds (the sign-in not counted), or -1 when a post failed;
/// the error responses among the answers in @p errors.
double postPackages(quint16 port, const QVector<Package>& packages, int* errors, double* signInMs = nullptr)
{
    *errors = 0;
    QNetworkAccessManager network;
    QElapsedTimer timer;
    timer.start();
    const QByteArray session = benchSignIn(network, port);
    if (signInMs) {
        *signInMs = ms(timer);
    }
    if (session.isEmpty()) {
        return -1;
    }
    PlainHttp http(port, "/Session/" + session + "/sync");
    timer.restart();
    QByteArray answer;
    for (const Package& package : packages) {
        if (http.post(package.xml, &answer) < 0) {
            return -1;
        }
        *errors += errorsIn(answer);
    }
    return ms(timer);
}

/// One round's replay: its wall time and the packages the client sent meanwhile.
struct Replay
{
    double wallMs = -1;
    double signedInMs = -1; // when the agent was signed in
    std::array<double, 3> emptyMs { -1, -1, -1 }; // when the mail, calendar and contacts journals were empty
    int queued = 0;
    QVector<Package> setUp; // what the first sign-in sent
    QVector<Package> sent; // what the replaying sign-in sent
};

/// Writes @p what ("enable\n", "disable\n") to the perf control FIFO named in PERF_CTL, if any.
void perfControl(const char* what)
{
    static const QByteArray path = qgetenv("PERF_CTL");
    if (path.isEmpty()) {
        return;
    }
    QFile fifo(QString::fromLocal8Bit(path));
    if (fifo.open(QIODevice::WriteOnly)) {
        fifo.write(what);
    }
}

Replay replayRound(ServerChild& server, const QSqlDatabase& accounts, const QString& folder, const Split& split)
{
    Replay replay;
    QDir().mkpath(folder);
    {
        Client first(server.port(), accounts, folder);
        if (!first.ok()) {
            std::fprintf(stderr, "the account has no mail, calendars or contacts manager\n");
            return replay;
        }
        first.agent->prepareState();
        if (!waitInEventLoop([&]() { return first.everythingRead(split); }, SetUpTimeoutMs)) {
            std::fprintf(stderr, "the first sign-in did not read every folder in time\n");
            return replay;
        }
    }
    const auto setUp = server.take();
    if (!setUp) {
        std::fprintf(stderr, "the server did not hand over its request log\n");
        return replay;
    }
    replay.setUp = *setUp;

    Client client(server.port(), accounts, folder);
    if (!waitInEventLoop([&]() { return client.foldersKnown(); }, SetUpTimeoutMs)) {
        std::fprintf(stderr, "the folders did not come from the store in time\n");
        return replay;
    }
    QVector<QPointer<AbstractCommand>> commands;
    queueChanges(client, split, &commands);
    replay.queued = int(commands.size());
    // Each command has failed (not signed in) and gone once its row is in: a command still
    // alive at the sign-in would carry its row, which the replay then leaves to it.
    const auto allGone = [&commands]() {
        return std::all_of(commands.cbegin(), commands.cend(), [](const auto& command) { return command.isNull(); });
    };
    JournalWatch journals(folder);
    const int expected = split.mail + split.calendar + split.contacts;
    if (!journals.ok() || !waitInEventLoop(allGone, SetUpTimeoutMs) || journals.rows() != expected) {
        std::fprintf(
            stderr, "%d commands started, %d journal rows (of %d changes)\n", replay.queued, journals.rows(), expected);
        return replay;
    }
    if (!server.clear()) {
        std::fprintf(stderr, "the server did not clear its request log\n");
        return replay;
    }

    perfControl("enable\n");
    QElapsedTimer timer;
    timer.start();
    client.agent->prepareState();
    const bool empty = waitInEventLoop(
        [&]() {
            if (replay.signedInMs < 0 && client.agent->state() == XIMSSAgent::Authorized) {
                replay.signedInMs = ms(timer);
            }
            bool all = true;
            for (std::size_t module = 0; module < replay.emptyMs.size(); ++module) {
                if (replay.emptyMs[module] < 0 && journals.rowsOf(module) == 0) {
                    replay.emptyMs[module] = ms(timer);
                }
                all = all && replay.emptyMs[module] >= 0;
            }
            return all;
        },
        ReplayTimeoutMs);
    const double wall = ms(timer);
    perfControl("disable\n");
    const auto sent = server.take();
    if (!empty || !sent) {
        std::fprintf(stderr, "the journals were not empty in time (%d rows left in %s)\n", journals.rows(),
            qPrintable(journals.tables().join(QStringLiteral(", "))));
        return replay;
    }
    replay.wallMs = wall;
    replay.sent = *sent;
    return replay;
}

} // namespace

int main(int argc, char* argv[])
{
    const int changes = argc > 1 ? std::max(3, QByteArray(argv[1]).toInt()) : 1000;
    const int rounds = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 5;
    const Split split(changes);
    const QByteArray json = fixture(split);
    QTemporaryDir home;
    // Two servers a round (the replay's and the floor's), all forked before this process has
    // threads, each from the same fixture.
    std::vector<std::unique_ptr<ServerChild>> servers;
    for (int i = 0; i < 2 * rounds; ++i) {
        servers.push_back(std::make_unique<ServerChild>());
        if (!servers.back()->start(json, home.filePath(QStringLiteral("requests-%1").arg(i)))) {
            std::fprintf(stderr, "the test server did not start\n");
            return 1;
        }
    }
    qputenv("HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    // The client's log lines at info level would go to standard output, between the figures.
    Kestrune::LoggerRegistry::instance()->setLevel(Kestrune::LoggerLevel::warning);
    SqliteCipherDriver::registerDriver();
    MailManager::registerPlugin();
    CalendarsManager::registerPlugin();
    ContactsDatabase::registerAccountPreparation();
    AddressBook::registerBooks();
    const QSqlDatabase accounts = benchOpenAccounts(home.path(), QStringLiteral("bench-accounts"));
    if (!accounts.isValid()) {
        return 1;
    }
    std::printf("%d changes queued offline (%d mail: flags and moves, %d calendar: event updates, %d contacts: "
                "saves), %d round(s); load average %s\n",
        changes, split.mail, split.calendar, split.contacts, rounds, loadAverage().c_str());

    std::vector<double> replays;
    std::vector<double> floors;
    std::vector<double> ratios;
    for (int round = 1; round <= rounds; ++round) {
        ServerChild& replayServer = *servers.at(2 * (round - 1));
        ServerChild& floorServer = *servers.at(2 * (round - 1) + 1);
        const Replay replay
            = replayRound(replayServer, accounts, home.filePath(QStringLiteral("round-%1").arg(round)), split);
        replayServer.stop();
        if (replay.wallMs < 0) {
            std::fprintf(stderr, "round %d: the replay did not finish\n", round);
            return 1;
        }
        // The floor's server gets what the first sign-in sent, as the replay's did, then the
        // replay's packages on a session of their own.
        double signInMs = -1;
        int floorErrors = 0;
        const bool warmed = postPackages(floorServer.port(), replay.setUp, &floorErrors) >= 0;
        const double floor = warmed ? postPackages(floorServer.port(), replay.sent, &floorErrors, &signInMs) : -1;
        floorServer.stop();
        if (floor < 0) {
            std::fprintf(stderr, "round %d: the floor's posts failed\n", round);
            return 1;
        }
        int requests = 0;
        int replayErrors = 0;
        for (const Package& package : replay.sent) {
            replayErrors += package.errors;
        }
        const QString tags = tagCounts(replay.sent, &requests);
        std::printf("round %d: replay %6.0f ms (%5.0f changes/s; %d commands queued; signed in at %.0f ms, journals "
                    "empty at: mail %.0f, calendar %.0f, contacts %.0f ms) | floor %6.0f ms (sign-in %.0f ms not "
                    "counted) | ratio %.2f | %d packages, %d requests (error answers: replay %d, floor %d): %s | load "
                    "%s\n",
            round, replay.wallMs, changes / (replay.wallMs / 1000), replay.queued, replay.signedInMs, replay.emptyMs[0],
            replay.emptyMs[1], replay.emptyMs[2], floor, signInMs, replay.wallMs / floor, int(replay.sent.size()),
            requests, replayErrors, floorErrors, qPrintable(tags), loadAverage().c_str());
        std::fflush(stdout);
        replays.push_back(replay.wallMs);
        floors.push_back(floor);
        ratios.push_back(replay.wallMs / floor);
    }
    const double replayMs = median(replays);
    const double floorMs = median(floors);
    std::printf("median of %d rounds (load average %s): replay %.0f ms = %.0f changes/s; floor %.0f ms\n",
        int(replays.size()), loadAverage().c_str(), replayMs, changes / (replayMs / 1000), floorMs);
    std::printf("ratio reported: median replay wall time / median floor = %.2f (goal <= 1.5); median of the rounds' "
                "ratios %.2f\n",
        replayMs / floorMs, median(ratios));
    return 0;
}
