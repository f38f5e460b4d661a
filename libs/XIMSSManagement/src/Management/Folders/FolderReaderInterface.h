#pragma once

#include "Logging/Logger.h"
#include "Transactions/FolderMessages.h"
#include "Types/Mail/Mailbox.h"

#include <QObject>
#include <QSharedPointer>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The common base of the folder readers: the account's agent, its network logger and the
/// folder record, and the one place where the folder's Mailbox::State changes.
///
/// The folder manager creates one reader per folder (as the reader's Qt parent), and calls
/// open(), close() and processFolderReport(). Signals may come from the account's worker.
class FolderReaderInterface : public QObject
{
    Q_OBJECT

public:
    FolderReaderInterface(
        Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Kestrune::Mail::Mailbox> folder, QObject* parent);
    ~FolderReaderInterface() override;

    virtual void open() = 0;
    virtual void close() = 0;
    /// Loads the folder's items stored locally.
    virtual void initFromDb() = 0;
    virtual void processFolderReport(QSharedPointer<InMsg_FolderReport> report) = 0;
    /// The number of the folder's items held locally.
    virtual int filesCount() const { return 0; }
    QSharedPointer<Kestrune::Mail::Mailbox> folder() const { return m_folder; }
    /// The module's folder class as the server names it (empty for mail).
    virtual QString folderClass() const = 0;
    /// The class as the logs show it.
    virtual QString printableFolderClass() const { return folderClass(); }

    Kestrune::Environment::XIMSSAgent* agent() const { return m_agent; }
    /// Moves the folder to @p state: logs the change, emits folderStateChanged and, on
    /// entering Loaded, finished. Setting the present state again does nothing.
    void changeFolderState(Kestrune::Mail::Mailbox::State state);

Q_SIGNALS:
    void folderStateChanged(const QString& mailbox);
    void finished(const QString& mailbox);

protected:
    Kestrune::Logger logger() const { return m_logger; }

private:
    Kestrune::Environment::XIMSSAgent* m_agent;
    Kestrune::Logger m_logger;
    QSharedPointer<Kestrune::Mail::Mailbox> m_folder;
};
