#pragma once

// The storage crash-consistency rounds, for the CI test (short) and the long rounds of
// bench_modulecrash: the plan of StorageCrashPlan.h made offline by StorageCrashDriver, then
// replayed while the driver is killed (SIGKILL) at random moments and started again, with the
// session restored or, after a server restart, a new one; in the end the server's files and
// folders, the client's cached tree and its journals are compared with the plan.

#include "../../../Support/CrashRun.h"
#include "StorageCrashPlan.h"

#include <XimssTestServer/Account.h>
#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QDir>
#include <QSet>

namespace StorageCrash {

using CrashTest::Tally;
using namespace StorageCrashPlan;

/// The names of @p entries ("path=contents" or "path/") without contents or trailing slash,
/// with every folder a file lies in.
inline QStringList namesOf(const QStringList& entries)
{
    QSet<QString> names;
    for (const QString& entry : entries) {
        QString path = entry.section(QLatin1Char('='), 0, 0);
        if (path.endsWith(QLatin1Char('/'))) {
            path.chop(1);
        }
        names.insert(path);
        for (int slash = path.lastIndexOf(QLatin1Char('/')); slash > 0;
             slash = path.lastIndexOf(QLatin1Char('/'), slash - 1)) {
            names.insert(path.left(slash));
        }
    }
    QStringList sorted(names.cbegin(), names.cend());
    sorted.sort();
    return sorted;
}

/// The server's own folders, which no plan touches.
inline bool isServersOwn(const QString& path)
{
    return path.startsWith(QLatin1String("private")) || path.startsWith(QLatin1String("pubcal"))
        || path.startsWith(QLatin1Char('$'));
}

class Harness
{
public:
    using Round = CrashTest::Round;

    Harness(XimssTest::XimssTestServer& server, const QString& driver)
        : m_server(server)
        , m_driver(driver)
    {
    }

    Tally round(const Round& how)
    {
        CrashTest::Module module;
        module.driver = m_driver;
        module.changeTags = m_changeTags;
        module.seed = [this]() { return seed(); };
        module.queuedUnchanged = [this]() { return serverEntries() == seededEntries(); };
        module.verify = [this](const QString& dir, Tally& tally) { verify(dir, tally); };
        return CrashTest::runRound(m_server, module, how);
    }

private:
    static QStringList seededEntries()
    {
        QStringList entries { QStringLiteral("seed/") };
        for (int n = 0; n < SeededFiles; ++n) {
            entries << seedFile(n) + QStringLiteral("=seed ") + two(n);
        }
        for (int n = 0; n < SeededFolders; ++n) {
            entries << seedFolder(n) + QLatin1Char('/') << seedFolder(n) + QStringLiteral("/inner.txt=inner ") + two(n);
        }
        entries.sort();
        return entries;
    }

    bool seed()
    {
        bool ok = true;
        m_server.withState([&ok](XimssTest::ServerState& state) {
            XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            if (!alice) {
                ok = false;
                return;
            }
            alice->files.clear();
            alice->fileAcls.clear();
            alice->fileAccessPasswords.clear();
            const QDateTime modified = QDateTime(QDate(2026, 1, 5), QTime(10, 0), Qt::UTC);
            for (const QString& entry : seededEntries()) {
                const QString path = entry.section(QLatin1Char('='), 0, 0);
                alice->files.insert(
                    path, XimssTest::StoredFile { entry.section(QLatin1Char('='), 1).toUtf8(), modified });
            }
            state.syncPoints.clear();
        });
        return ok;
    }

    /// The server's files as "path=contents" and its folders as "path/", sorted.
    QStringList serverEntries()
    {
        QStringList found;
        m_server.withState([&found](XimssTest::ServerState& state) {
            const XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            for (auto it = alice->files.cbegin(); it != alice->files.cend(); ++it) {
                if (isServersOwn(it.key())) {
                    continue;
                }
                found << (it.key().endsWith(QLatin1Char('/'))
                        ? it.key()
                        : it.key() + QLatin1Char('=') + QString::fromUtf8(it->contents()));
            }
        });
        found.sort();
        return found;
    }

    void verify(const QString& dir, Tally& tally)
    {
        // Paths are keys on the server: one cannot be there twice. Folders count by their
        // names (a folder may stand there by its own entry or only by the files in it).
        const QStringList onServer = serverEntries();
        QStringList files;
        QStringList planned;
        for (const QString& entry : onServer) {
            if (!entry.endsWith(QLatin1Char('/'))) {
                files << entry;
            }
        }
        for (const QString& entry : expectedEntries()) {
            if (!entry.endsWith(QLatin1Char('/'))) {
                planned << entry;
            }
        }
        CrashTest::tallyServer(planned, files, tally);
        CrashTest::tallyServer(namesOf(expectedEntries()), namesOf(onServer), tally);

        const QString database = QDir(dir).filePath(QStringLiteral("client/alice@example.test_storage.db"));
        const int journal = CrashTest::column(database,
            QStringLiteral("SELECT (SELECT COUNT(*) FROM Dir_OfflineChanges) + (SELECT COUNT(*) FROM "
                           "File_OfflineChanges)"))
                                .value(0)
                                .toInt();
        const QStringList unsynced = CrashTest::column(database,
            QStringLiteral("SELECT FullName || ' ' || ObjectState FROM StorageFiles WHERE ObjectState <> 5 UNION ALL "
                           "SELECT FullName || ' ' || ObjectState FROM StorageFileDirs WHERE ObjectState <> 5 AND "
                           "FullName <> ''"));
        tally.stuck += journal + unsynced.size();
        if (journal + unsynced.size() > 0) {
            tally.problems << QStringLiteral("%1 journal rows; entries not in step: %2")
                                  .arg(journal)
                                  .arg(unsynced.join(QLatin1String(", ")));
        }
        QStringList cached;
        for (const QString& name : CrashTest::column(database,
                 QStringLiteral("SELECT FullName FROM StorageFiles UNION ALL SELECT FullName FROM StorageFileDirs"))) {
            QString path = name;
            if (path.endsWith(QLatin1Char('/'))) {
                path.chop(1);
            }
            if (!path.isEmpty() && !isServersOwn(path)) {
                cached << path;
            }
        }
        cached.sort();
        CrashTest::tallyLocal(namesOf(onServer), cached, tally);
        if (!tally.clean()) {
            // What went out, in order, to look into.
            QStringList sent;
            for (const auto& request : m_server.requests()) {
                for (const auto& element : request.ximssRequests()) {
                    if (m_changeTags.contains(element.name())) {
                        sent << element.name() + QLatin1Char(' ') + element.attribute(QStringLiteral("fileName"))
                                + QLatin1Char(' ') + element.attribute(QStringLiteral("newName"));
                    }
                }
            }
            tally.problems << QStringLiteral("changes sent: ") + sent.join(QLatin1String(", "));
        }
    }

    XimssTest::XimssTestServer& m_server;
    QString m_driver;
    const QStringList m_changeTags { QStringLiteral("fileDirCreate"), QStringLiteral("fileStore"),
        QStringLiteral("fileRename"), QStringLiteral("fileDirRename"), QStringLiteral("fileRemove"),
        QStringLiteral("fileDirRemove"), QStringLiteral("fileCopy") };
};

} // namespace StorageCrash
