#pragma once

#include "ACL/ACLData.h"
#include "ACL/ACLType.h"
#include "Types/Agent/ObjectState.h"

#include <QMetaType>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QString>

namespace Kestrune::Mail {

/// One server folder of any module (mail folder, calendar, address book or
/// task folder), shared between threads through QSharedPointer: every field
/// but the sync id is reached under the record's own recursive lock, and
/// getters return copies.
///
/// The folder readers drive state(), the folder manager and the folder commands
/// drive getObjectState(); the folder table stores the rest.
class Mailbox
{
public:
    /// Where the folder stands with the server.
    enum State : int { TryClose = 0, Closed = 1, TryOpen = 2, Opened = 3, Loading = 4, Loaded = 5, Error = 6 };

    Mailbox();
    explicit Mailbox(const QString& fullName);
    virtual ~Mailbox();

    /// Copies every field under the source's lock; the copy has a lock of its own.
    Mailbox(const Mailbox& other);
    /// Locks both records, the one at the lower address first, so that two threads
    /// assigning in opposite directions cannot deadlock.
    Mailbox& operator=(const Mailbox& other);
    /// Copies every field; takes no lock (the callers hold them).
    void deepCopy(const Mailbox& other);

    /// The folder's name on the server, "/" between levels ("~account/..." for a shared folder).
    QString fullName() const;
    void setFullName(const QString& fullName);

    int getIID() const;
    void setIID(int iid);
    int getMessages() const;
    void setMessages(int messages);
    int getUnseen() const;
    /// A negative count is stored as 0.
    void setUnseen(int unseen);
    void increaseUnseen();
    /// Never goes below 0.
    void decreaseUnseen();
    int getUidValidity() const;
    void setUidValidity(int value);
    /// The next UID the local copy has reached; -1: never loaded.
    int getUidNext() const;
    void setUidNext(int value);
    /// The server's next UID from the last open; -1: unknown.
    int getUidNextServer() const;
    void setUidNextServer(int value);
    /// The highest position still to be browsed for older items; below 0: nothing left.
    int getLoadingIndex() const;
    void setLoadingIndex(int value);
    State getState() const;
    void setState(State state);
    Kestrune::Environment::ObjectState getObjectState() const;
    void setObjectState(const Kestrune::Environment::ObjectState& state);

    /// The reader's synchronisation marker ("0" when none); read and written without the lock.
    QString syncId() const { return m_syncId; }
    void setSyncId(const QString& syncId) { m_syncId = syncId; }

    /// A reference to the stored list; the lock is released before the caller uses it,
    /// so concurrent writers use setACL() or updateACL().
    const Kestrune::Environment::ACLData& getAcl() const;
    void setACL(const Kestrune::Environment::ACLData& acl);
    /// Merges @p acl into the stored list (ACLData::update).
    void updateACL(const Kestrune::Environment::ACLData& acl);
    /// The list in its storage form, every record included.
    QString serializeACL() const;
    /// Replaces the list with the one read from @p xml, each record of the Mail domain.
    void deserializeACL(const QString& xml);

    void setSharedRights(Kestrune::Environment::ACLTypes rights);
    /// For a shared folder the stored rights; for one of the user's own folders all of
    /// Lookup, Seen, Insert, Create, Delete, Admin, Read and Write (255).
    Kestrune::Environment::ACLTypes sharedRights() const;
    bool hasSharedRights() const;
    QString serializeSharedRights() const;
    /// Unknown letters are logged and skipped.
    void deserializeSharedRights(const QString& letters);

    /// The full name begins with "~": a folder another account shares with the user.
    bool isShared() const;
    /// Opened, Loading or Loaded.
    bool isOpened() const;

    /// The state's text; "Unknown State" for a value outside the enumeration.
    static QString toString(State state);

    /// The view name of a folder: "%1-%2-VIEW" with %1 = @p name with every
    /// blank and "/" replaced by "-", %2 = the decimal qHash (seed 0) of @p name
    /// itself. An empty name breaks an invariant check and still gives a text.
    static QString fetchViewName(const QString& name);
    /// fetchViewName() of the full name, under the lock.
    QString getFetchViewName() const;

private:
    mutable QRecursiveMutex m_lock;
    QString m_fullName;
    Kestrune::Environment::ACLTypes m_sharedRights;
    Kestrune::Environment::ACLData m_acl;
    int m_iid = 0;
    int m_uidNext = -1;
    int m_uidValidity = 0;
    int m_uidNextServer = -1;
    int m_unseen = 0;
    int m_messages = 0;
    int m_loadingIndex = -1;
    QString m_syncId = QStringLiteral("0");
    State m_state = Closed;
    Kestrune::Environment::ObjectState m_objectState = Kestrune::Environment::osNone;
};

} // namespace Kestrune::Mail

Q_DECLARE_METATYPE(QSharedPointer<Kestrune::Mail::Mailbox>)
