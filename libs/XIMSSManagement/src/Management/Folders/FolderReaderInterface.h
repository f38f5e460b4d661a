#pragma once

#include "Folders/ReaderGate.h"
#include "Logging/Logger.h"
#include "Transactions/FolderMessages.h"
#include "Types/Mail/Mailbox.h"

#include <QObject>
#include <QSharedPointer>

#include <memory>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The common base of the folder readers: the account's agent, its network logger and the
/// folder record, and the one place where the folder's Mailbox::State changes.
///
/// The folder manager creates one reader per folder (as the reader's Qt parent), and calls
/// open(), close() and processFolderReport(). Signals may come from the account's worker.
///
/// Every request completion and report callback of a reader runs through its gate (gated()),
/// on whichever thread the agent completes it. The owner lets a reader go with retire(),
/// never with delete or deleteLater(): the reader is then deleted on its own thread once no
/// callback runs in it any more. A most-derived reader's destructor calls closeGate() first.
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
    /// On the reader's thread: no callback of its requests runs any more, and the reader is
    /// deleted (deleteLater()) as soon as none is running in it, at once or as the last one
    /// ends. Before, a reader deleted while its sync ended on the worker was freed under that
    /// completion.
    void retire();

Q_SIGNALS:
    void folderStateChanged(const QString& mailbox);
    void finished(const QString& mailbox);
    /// The server refused to open @p mailbox (gone meanwhile, or not to be read): this round
    /// reads nothing of it. An open the connection cut is not refused: it is read again.
    void openRefused(const QString& mailbox);

protected:
    Kestrune::Logger logger() const { return m_logger; }
    /// @p step (a completion or a report callback) made to run only while the reader takes
    /// callbacks, never after retire() or closeGate().
    template <typename Step>
    auto gated(Step step) const
    {
        return throughGate(m_gate, std::move(step));
    }
    /// Takes no callback any more and waits for those running in the reader on other
    /// threads: the first step of a most-derived reader's destructor (its members and those
    /// of its bases are still whole then).
    void closeGate();

private:
    Kestrune::Environment::XIMSSAgent* m_agent;
    Kestrune::Logger m_logger;
    QSharedPointer<Kestrune::Mail::Mailbox> m_folder;
    std::shared_ptr<ReaderGate> m_gate;
};
