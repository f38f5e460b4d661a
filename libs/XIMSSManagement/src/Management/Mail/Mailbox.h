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

private:
    mutable QRecursiveMutex m_lock;
    QString m_fullName;
};

} // namespace Kestrune::Mail
