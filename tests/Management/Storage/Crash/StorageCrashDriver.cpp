// A headless storage client for the storage crash-consistency runs: alice's real agent and
// storage manager on the storage database under --dir, driven from the command line (see
// CrashDriver.h). The harness starts it, kills it at random moments and starts it again; all it
// knows between two runs is what the client itself keeps on disk.
//
//   --mode sync     signs in; "DONE" once the storage is listed and cached
//   --mode queue    offline: makes the plan's changes (StorageCrashPlan.h); "QUEUED <journal rows>"
//   --mode replay   signs in; the journals are replayed (the storage lists itself only while its
//                   local tree is empty); "DONE" once no row is left and no listing runs
//
// Report lines besides: "LEFT <journal rows>" every 100 ms while replaying, "TOLD <header>:
// <text>" for each notice of the storage module to the user, "EXITED" at the end.

#include "../../../Support/CrashDriver.h"
#include "StorageCrashPlan.h"

#include "Agent/XIMSSAgent.h"
#include "Database/NotificationError.h"
#include "Storage/StorageBase.h"
#include "Storage/StorageManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

using CrashDriver::say;
using Kestrune::Environment::XIMSSAgent;
using Kestrune::Storage::StorageFileDir;
using namespace StorageCrashPlan;

namespace {

class Driver : public QObject
{
public:
    explicit Driver(const CrashDriver::Options& options)
        : m_mode(options.mode)
        , m_dir(options.dir)
        , m_account(options)
        , m_agent(m_account.agent())
    {
    }
    ~Driver() override { m_account.end(); }

    bool start()
    {
        if (!m_account.ok()) {
            return false;
        }
        m_storage = StorageManager::of(m_agent);
        if (!m_storage) {
            return false;
        }
        connect(m_storage, &StorageManager::error, this, &CrashDriver::told);
        connect(m_storage, &StorageManager::startedRefresh, this, [this]() { m_refreshing = true; });
        connect(m_storage, &StorageManager::finishedRefresh, this, [this]() {
            m_listed = true;
            m_refreshing = false;
        });
        m_agent->initializeAllPlugins();
        if (m_mode == QLatin1String("queue")) {
            QTimer::singleShot(0, this, [this]() { queuePlan(); });
            return true;
        }
        m_agent->prepareState();
        CrashDriver::every100ms(this, [this]() { check(); });
        return true;
    }

private:
    /// The journal rows left, through a connection of the driver's own (the manager's is its
    /// thread's), opened once its database file is there.
    int journalRows()
    {
        const QString file = QDir(m_dir).filePath(QStringLiteral("alice@example.test_storage.db"));
        if (!m_check.isOpen()) {
            if (!QFile::exists(file)) {
                return -1;
            }
            m_check = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("storage-crash-check"));
            m_check.setDatabaseName(file);
            if (!m_check.open()) {
                return -1;
            }
        }
        QSqlQuery query(m_check);
        if (!query.exec(QStringLiteral(
                "SELECT (SELECT COUNT(*) FROM Dir_OfflineChanges) + (SELECT COUNT(*) FROM File_OfflineChanges)"))
            || !query.next()) {
            return -1;
        }
        return query.value(0).toInt();
    }

    /// A local file of the plan, kept in the driver's folder for the replayed upload to read.
    QString localFile(const QString& name, const QByteArray& data) const
    {
        QDir(m_dir).mkpath(QStringLiteral("local"));
        QFile file(QDir(m_dir).filePath(QStringLiteral("local/") + name));
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
            return QString();
        }
        return file.fileName();
    }

    void queuePlan()
    {
        QSharedPointer<StorageFileDir> box;
        QSharedPointer<Kestrune::Storage::StorageBase> renamed;
        /// The entry of the chain under way (steps 29..44).
        QSharedPointer<Kestrune::Storage::StorageBase> chained;
        for (int step = 0; step < Steps; ++step) {
            switch (kindOf(step)) {
            case Kind::MakeFolder:
                m_storage->createFileDir(madeFolder(step), nullptr);
                break;
            case Kind::Upload:
                m_storage->uploadFile(
                    localFile(uploadName(step), uploadText(step)), m_storage->getRootDir(), QString());
                break;
            case Kind::Rename:
                m_storage->renameFile(m_storage->findStorageFromRoot(seedFile(seededOf(step))),
                    QStringLiteral("seed/Renamed %1.txt").arg(two(seededOf(step))));
                break;
            case Kind::Remove:
                m_storage->removeStorage(m_storage->findStorageFromRoot(seedFile(seededOf(step))));
                break;
            case Kind::ChainRename:
                renamed = m_storage->findStorageFromRoot(seedFile(seededOf(step)));
                m_storage->renameFile(renamed, QStringLiteral("seed/Passing %1.txt").arg(two(seededOf(step))));
                break;
            case Kind::ChainRemove:
                // The entry the user renamed (the tree shows the new name once the server has it).
                m_storage->removeStorage(renamed);
                break;
            case Kind::RenameFolder:
                m_storage->renameFile(m_storage->findStorageFromRoot(seedFolder(seededOf(step))),
                    QStringLiteral("moved ") + two(seededOf(step)));
                break;
            case Kind::MakeBox:
                box = m_storage->createFileDir(QStringLiteral("Box"), nullptr);
                break;
            case Kind::UploadIntoBox:
                m_storage->uploadFile(localFile(QStringLiteral("inside.txt"), "inside"), box, QString());
                break;
            case Kind::Copy:
                m_storage->copyFiles(m_storage->findStorageFromRoot(seedFile(seededOf(step))),
                    m_storage->findStorageFromRoot(madeFolder(CopyFolderStep)).dynamicCast<StorageFileDir>());
                break;
            case Kind::UploadThenRenamed:
            case Kind::UploadThenRemoved:
                m_storage->uploadFile(localFile(lateName(step), lateText(step)), m_storage->getRootDir(), QString());
                chained = m_storage->findStorageFromRoot(lateName(step));
                break;
            case Kind::RenameUploaded:
                // The file the user sees: the upload's, not yet on the server.
                m_storage->renameFile(chained, lateRenamed(firstOf(step)));
                break;
            case Kind::RemoveUploaded:
                m_storage->removeStorage(chained);
                break;
            case Kind::RenameFirst:
                chained = m_storage->findStorageFromRoot(seedFile(seededOf(step)));
                m_storage->renameFile(chained, twiceName(step));
                break;
            case Kind::RenameAgain:
                m_storage->renameFile(chained, twiceName(step));
                break;
            case Kind::MakeThenRenamed:
                chained = m_storage->createFileDir(freshFolder(step), nullptr);
                break;
            case Kind::RenameMade:
                m_storage->renameFile(chained, freshFolder(firstOf(step)) + QStringLiteral(" renamed"));
                break;
            case Kind::CopyThenRenamed:
            case Kind::CopyThenMoved:
            case Kind::CopyThenRemoved:
                m_storage->copyFiles(m_storage->findStorageFromRoot(seedFile(seededOf(step))),
                    m_storage->findStorageFromRoot(chainCopyFolder(step)).dynamicCast<StorageFileDir>());
                // The copy the user sees: new, not yet on the server.
                chained = m_storage->findStorageFromRoot(chainCopyName(step));
                break;
            case Kind::RenameCopy:
                m_storage->renameFile(chained, chainCopyRenamed(firstOf(step)));
                break;
            case Kind::MoveCopy:
                m_storage->moveFiles(chained, box);
                break;
            case Kind::RemoveCopy:
                m_storage->removeStorage(chained);
                break;
            }
            if (!chained
                && (kindOf(step) == Kind::UploadThenRenamed || kindOf(step) == Kind::UploadThenRemoved
                    || kindOf(step) == Kind::MakeThenRenamed || kindOf(step) == Kind::RenameFirst
                    || kindOf(step) == Kind::CopyThenRenamed || kindOf(step) == Kind::CopyThenMoved
                    || kindOf(step) == Kind::CopyThenRemoved)) {
                say(QStringLiteral("NOTICE step %1 made no entry").arg(step));
            }
        }
        say(QStringLiteral("QUEUED %1").arg(journalRows()));
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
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
        const bool listed = m_mode == QLatin1String("sync") ? m_listed : !m_refreshing;
        if (m_settling.settled(m_agent->state() == XIMSSAgent::Authorized && listed && rows == 0)) {
            m_finished = true;
            say(QStringLiteral("DONE"));
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

    QString m_mode;
    QString m_dir;
    QSqlDatabase m_check;
    CrashDriver::Account m_account;
    XIMSSAgent* m_agent = nullptr;
    StorageManager* m_storage = nullptr;
    CrashDriver::Settling m_settling;
    bool m_listed = false;
    bool m_refreshing = false;
    bool m_finished = false;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("StorageCrashDriver"));
    const CrashDriver::Options options = CrashDriver::start(app);
    StorageManager::registerPlugin();
    return CrashDriver::run<Driver>(app, options, QStringLiteral("storage"));
}
