// A headless contacts client for the contacts crash-consistency runs: alice's real agent,
// contacts plug-in and address book on the contacts database under --dir, driven from the
// command line (see CrashDriver.h). The harness starts it, kills it at random moments and
// starts it again; all it knows between two runs is what the client itself keeps on disk.
//
//   --mode sync     signs in and reads the book; "DONE" once its cards are stored
//   --mode queue    offline: runs the plan's changes (ContactCrashPlan.h) one after another;
//                   each fails for want of a session and waits in the journal; "QUEUED <n>"
//   --mode replay   signs in; the journal is replayed; "DONE" once no row is left and the book
//                   has been read
//
// Report lines besides: "LEFT <journal rows>" every 100 ms while replaying, "TOLD <header>:
// <text>" for each notice of the client to the user, "EXITED" at the end.

#include "../../../Support/CrashDriver.h"
#include "ContactCrashPlan.h"

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Books/AddressBook.h"
#include "Contacts/Books/AddressBookReader.h"
#include "Contacts/Commands/AddressBookCommands.h"
#include "Contacts/ContactsDatabase.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Database/NotificationError.h"
#include "Types/Contacts/AddressPeer.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

using CrashDriver::say;
using Kestrune::Environment::XIMSSAgent;
using namespace ContactCrashPlan;

namespace {

class Driver : public QObject
{
public:
    explicit Driver(const CrashDriver::Options& options)
        : m_mode(options.mode)
        , m_account(options)
        , m_agent(m_account.agent())
    {
        m_contacts = m_agent->getPlugin<ContactsManager>();
        m_book = m_contacts ? qobject_cast<AddressBook*>(m_contacts->getAddressBook()) : nullptr;
    }
    ~Driver() override { m_account.end(); }

    bool start()
    {
        if (!m_account.ok() || !m_contacts || !m_book) {
            return false;
        }
        m_contacts->initialize();
        connect(m_agent, &XIMSSAgent::error, this, &CrashDriver::told);
        if (m_mode == QLatin1String("queue")) {
            QTimer::singleShot(0, this, [this]() { next(); });
            return true;
        }
        connect(m_book, &FolderManager::finishedReadingMailbox, this, [this]() { m_read = true; });
        m_agent->prepareState();
        CrashDriver::every100ms(this, [this]() { check(); });
        return true;
    }

private:
    QSharedPointer<AddressPeer> stored(const QString& address) const
    {
        const auto found = AddressPeerDbProvider(m_contacts->getDbEngine())
                               .select(qMakePair(QStringLiteral("Peer"), QVariant(address)));
        return found.isEmpty() ? QSharedPointer<AddressPeer>() : found.first();
    }

    /// Journal rows left in the book's tables; -1 on an error.
    int journalRows() const
    {
        int rows = 0;
        for (const char* table : { "AddressPeer_OfflineChanges", "AddressGroupPeer_OfflineChanges" }) {
            QSqlQuery query(m_contacts->getDbEngine());
            if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))) || !query.next()) {
                return -1;
            }
            rows += query.value(0).toInt();
        }
        return rows;
    }

    /// Runs @p command; the next step once it has finished.
    void run(AbstractCommand* command)
    {
        if (!command) {
            say(QStringLiteral("NOTICE step %1 made no command").arg(m_step));
            ++m_step;
            QTimer::singleShot(0, this, [this]() { next(); });
            return;
        }
        connect(command, &AbstractCommand::finished, this, [this]() {
            ++m_step;
            QTimer::singleShot(0, this, [this]() { next(); });
        });
        command->exec();
    }

    void save(const QSharedPointer<AddressPeer>& record)
    {
        auto* command = m_contacts->createPeerCommand<AddressBookSave>(record);
        if (!command || !m_contacts->tryStoreLocalFor(record, m_book->getMailbox(Book), command)) {
            say(QStringLiteral("NOTICE step %1 was not stored").arg(m_step));
        }
        run(command);
    }

    void edit(const QString& address, const QString& name)
    {
        const QSharedPointer<AddressPeer> record = stored(address);
        if (!record) {
            say(QStringLiteral("NOTICE step %1 found no %2").arg(m_step).arg(address));
            run(nullptr);
            return;
        }
        record->setDisplayName(name);
        if (savedInTheEditor(m_step)) {
            run(m_contacts->createPeerCommand<AddressBookSave>(record));
            return;
        }
        save(record);
    }

    void next()
    {
        if (m_step >= Steps) {
            say(QStringLiteral("QUEUED %1").arg(journalRows()));
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            return;
        }
        const int step = m_step;
        switch (kindOf(step)) {
        case Kind::New:
        case Kind::ChainNew:
            save(QSharedPointer<AddressPeer>::create(newAddress(step), newName(step)));
            break;
        case Kind::Edit:
            edit(seedAddress(seededOf(step)), QStringLiteral("Edited ") + two(seededOf(step)));
            break;
        case Kind::ChainEdit:
            edit(seedAddress(seededOf(step)), QStringLiteral("Gone ") + two(seededOf(step)));
            break;
        case Kind::ChainNewEdit:
            edit(newAddress(step - 1), newName(step - 1) + QStringLiteral(" edited"));
            break;
        case Kind::Remove:
        case Kind::ChainRemove:
            run(m_contacts->createPeerCommand<AddressBookRemove>(stored(seedAddress(seededOf(step)))));
            break;
        case Kind::BriefNew:
            save(QSharedPointer<AddressPeer>::create(briefAddress(step), briefName(step)));
            break;
        case Kind::BriefRemove:
            run(m_contacts->createPeerCommand<AddressBookRemove>(stored(briefAddress(step - 1))));
            break;
        case Kind::TwiceFirst:
            edit(seedAddress(seededOf(step)), QStringLiteral("Once ") + two(seededOf(step)));
            break;
        case Kind::TwiceSecond:
            edit(seedAddress(seededOf(step)), QStringLiteral("Twice ") + two(seededOf(step)));
            break;
        case Kind::RebornRemove:
            run(m_contacts->createPeerCommand<AddressBookRemove>(stored(seedAddress(seededOf(step)))));
            break;
        case Kind::RebornNew:
            save(QSharedPointer<AddressPeer>::create(seedAddress(seededOf(step)), rebornName(step)));
            break;
        case Kind::ShortNew:
            save(QSharedPointer<AddressPeer>::create(shortAddress(step), shortName(step)));
            break;
        case Kind::ShortEdit:
            edit(shortAddress(step), shortName(step) + QStringLiteral(" edited"));
            break;
        case Kind::ShortRemove:
            run(m_contacts->createPeerCommand<AddressBookRemove>(stored(shortAddress(step))));
            break;
        }
    }

    void check()
    {
        if (m_finished) {
            return;
        }
        const int rows = journalRows();
        if (m_mode == QLatin1String("replay")) {
            say(QStringLiteral("LEFT %1").arg(rows));
        }
        AddressBookReader* reader = m_book->readerOf(Book);
        const bool read = m_read && reader && reader->folder()->getState() == Kestrune::Mail::Mailbox::Loaded;
        if (m_settling.settled(m_agent->state() == XIMSSAgent::Authorized && read && rows == 0)) {
            m_finished = true;
            say(QStringLiteral("DONE"));
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

    QString m_mode;
    CrashDriver::Account m_account;
    XIMSSAgent* m_agent = nullptr;
    ContactsManager* m_contacts = nullptr;
    AddressBook* m_book = nullptr;
    CrashDriver::Settling m_settling;
    int m_step = 0;
    bool m_read = false;
    bool m_finished = false;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ContactCrashDriver"));
    const CrashDriver::Options options = CrashDriver::start(app);
    ContactsDatabase::registerAccountPreparation();
    AddressBook::registerBooks();
    return CrashDriver::run<Driver>(app, options, QStringLiteral("contacts"));
}
