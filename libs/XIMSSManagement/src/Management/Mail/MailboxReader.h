#pragma once

// Stand-in of the reader of one open mail folder: what the mail manager's message services
// use of it (the messages kept locally until the server has them, and the folder's message
// count). The mailbox reader of the mail service replaces it.

#include "Mail/EMail.h"
#include "Mail/Mailbox.h"

#include <QMutex>
#include <QSharedPointer>
#include <QVector>

class MailboxReader
{
public:
    explicit MailboxReader(const QSharedPointer<Kestrune::Mail::Mailbox>& folder)
        : m_folder(folder)
    {
    }

    QSharedPointer<Kestrune::Mail::Mailbox> folder() const { return m_folder; }
    /// Lists a message that is stored locally only.
    void addOfflineEmail(const QSharedPointer<Kestrune::Mail::EMail>& email)
    {
        QMutexLocker locker(&m_mutex);
        m_emails.append(email);
    }
    /// Takes a locally listed message away; false when it is not listed.
    bool localRemove(const QSharedPointer<Kestrune::Mail::EMail>& email)
    {
        QMutexLocker locker(&m_mutex);
        return m_emails.removeOne(email);
    }
    QVector<QSharedPointer<Kestrune::Mail::EMail>> emails() const
    {
        QMutexLocker locker(&m_mutex);
        return m_emails;
    }
    /// The folder's message count as the reader knows it.
    int filesCount() const
    {
        QMutexLocker locker(&m_mutex);
        return m_serverCount + m_emails.size();
    }
    void setServerCount(int count)
    {
        QMutexLocker locker(&m_mutex);
        m_serverCount = count;
    }

private:
    QSharedPointer<Kestrune::Mail::Mailbox> m_folder;
    mutable QMutex m_mutex;
    QVector<QSharedPointer<Kestrune::Mail::EMail>> m_emails;
    int m_serverCount = 0;
};
