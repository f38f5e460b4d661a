#pragma once

// One history-synchronisation job of a chat. A job is started once, on the GUI thread, and
// announces its end with finished(); it reports neither a result nor an error (each job deals
// with its own failures). The job's owner (its MessageSynchronizer) deletes it after finished().
//
// A job holds the chat item and the chat manager through guarded pointers and the chat's name
// by value: a chat item or manager destroyed while the job waits for an answer is not touched,
// and a continuation that outlives its job does nothing.

#include <QObject>

class IMessageSync : public QObject
{
    Q_OBJECT

public:
    explicit IMessageSync(QObject* parent);
    ~IMessageSync() override;

    /// Begins the job; called once. The job may end inside this call or later.
    virtual void start() = 0;

Q_SIGNALS:
    void finished();
};
