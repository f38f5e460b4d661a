#pragma once

// One PST import from start to end, on the import thread: refuses an archive name that is
// already taken, runs the helper program MaerlunePstHelper (a PstConverter in a child
// process, so that a fault of libpst in a damaged file ends that process and this import
// only), stores every folder and message it reports in the local mail archive while the file
// is read, and reports the import's progress by state(). Lives (and is deleted) in the import
// thread; only stop() and isStopped() are called from other threads, under the worker's lock.

#include "PstState.h"

#include "Mail/EMail.h"
#include "Types/Mail/Mailbox.h"

#include <QObject>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QString>
#include <QVector>

class PstConverterWorker : public QObject
{
    Q_OBJECT

public:
    PstConverterWorker();
    ~PstConverterWorker() override;

    /// Runs one import of the file @p path into the archive folder @p name; returns when it
    /// is over. States: Failed (name taken); Processing, Failed (unreadable file, or a file
    /// whose reading ended in a fault: what was read before it stays stored);
    /// Processing, Stopped; or Processing, Processing, Finished.
    void start(const QString& path, const QString& name);
    /// Asks the import to stop: the running conversion, or, asked before start() has reached
    /// the file (the import thread still starting), the coming one, which then reports
    /// Processing, Stopped without storing anything. Forgotten when start() returns.
    void stop();
    bool isStopped() const;
    /// The step after conversion: the messages were stored while the file was read.
    Pst::State insertData();

    /// The helper program: $MAERLUNE_PST_HELPER, else MaerlunePstHelper beside the program,
    /// else the one of the build tree.
    static QString helperProgram();

Q_SIGNALS:
    void state(Pst::State state, const QString& title = QString(), const QString& subtitle = QString());

public Q_SLOTS:
    void onNewMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox);
    void onNewEmails(QVector<QSharedPointer<Kestrune::Mail::EMail>> emails);

private:
    void run(const QString& path, const QString& name);
    /// What the end of the helper means; Finished when it read the whole file.
    void reportEnd(int exitStatus, int exitCode, bool framesBroken);

    mutable QRecursiveMutex m_lock;
    bool m_stopAsked = false;
};
