#pragma once

#include <QRecursiveMutex>
#include <QString>

namespace Kestrune::Mail {

/// One server folder of any module (mail folder, calendar, address book or
/// task folder), shared between threads: every field is reached under the
/// record's own lock.
///
/// This form holds the folder's full name and the name of the view under
/// which the client opens the folder on the server.
class Mailbox
{
public:
    /// Where the folder's view on the server stands.
    enum State : int { TryClose = 0, Closed = 1, TryOpen = 2, Opened = 3, Loading = 4, Loaded = 5, Error = 6 };

    Mailbox() = default;
    explicit Mailbox(const QString& fullName);
    virtual ~Mailbox();

    Mailbox(const Mailbox&) = delete;
    Mailbox& operator=(const Mailbox&) = delete;

    /// The folder's name on the server, "/" between levels ("~account/..." for a shared folder).
    QString fullName() const;
    void setFullName(const QString& fullName);

    /// The view name of a folder: "%1-%2-VIEW" with %1 = @p name with every
    /// blank and "/" replaced by "-", %2 = the decimal qHash (seed 0) of @p name
    /// itself. An empty name breaks an invariant check and still gives a text.
    static QString fetchViewName(const QString& name);
    /// fetchViewName() of the full name, under the lock.
    QString getFetchViewName() const;

    State getState() const;
    void setState(State state);
    /// Opened, Loading or Loaded.
    bool isOpened() const;

    /// A folder of another account ("~owner/...").
    bool isShared() const;
    /// The access rights granted on a shared folder (bits of the right letters "l" = 1 to
    /// "w" = 128 and beyond); 255 for an own folder.
    int sharedRights() const;
    void setSharedRights(int rights);

private:
    mutable QRecursiveMutex m_lock;
    QString m_fullName;
    State m_state = Closed;
    int m_sharedRights = 255;
};

} // namespace Kestrune::Mail
