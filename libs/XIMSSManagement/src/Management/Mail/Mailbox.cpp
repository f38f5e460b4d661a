/*
 * Keeps a folder's name, state and rights consistent across threads: each getter and setter holds
 * the object's lock while it copies the value in or out. Two calls in a row are two separate
 * snapshots, and another thread may write in between. The view name is not stored but derived from
 * the full name at each request, so it changes with a rename.
 */
#include "Mail/Mailbox.h"

#include <LibAssertion/Assert.h>
#include <QHash>
#include <QMutexLocker>

namespace Kestrune::Mail {

Mailbox::Mailbox(const QString& fullName)
    : m_fullName(fullName)
{
}

Mailbox::~Mailbox() = default;

QString Mailbox::fullName() const
{
    QMutexLocker locker(&m_lock);
    return m_fullName;
}

void Mailbox::setFullName(const QString& fullName)
{
    QMutexLocker locker(&m_lock);
    m_fullName = fullName;
}

QString Mailbox::fetchViewName(const QString& name)
{
    LIB_ASSERT(!name.isEmpty(), "Current name is empty!");
    QString prefix = name;
    // The replacement alone is ambiguous: "a b" and "a/b" both give "a-b". The hash of the
    // unchanged name tells them apart, and the fixed seed keeps QHash's per-process random seed
    // out of the result.
    prefix.replace(QLatin1Char(' '), QLatin1Char('-')).replace(QLatin1Char('/'), QLatin1Char('-'));
    // One pass over the pattern, so a "%2" inside the name stays as it is.
    return QStringLiteral("%1-%2-VIEW").arg(prefix, QString::number(qHash(name, 0U)));
}

QString Mailbox::getFetchViewName() const
{
    QMutexLocker locker(&m_lock);
    return fetchViewName(m_fullName);
}

Mailbox::State Mailbox::getState() const
{
    QMutexLocker locker(&m_lock);
    return m_state;
}

void Mailbox::setState(State state)
{
    QMutexLocker locker(&m_lock);
    m_state = state;
}

bool Mailbox::isOpened() const
{
    // One read serves all three comparisons, so a state change in between cannot mix old and new
    // values.
    const State state = getState();
    return state == Opened || state == Loading || state == Loaded;
}

bool Mailbox::isShared() const
{
    return fullName().startsWith(QLatin1Char('~'));
}

int Mailbox::sharedRights() const
{
    QMutexLocker locker(&m_lock);
    return m_fullName.startsWith(QLatin1Char('~')) ? m_sharedRights : 255;
}

void Mailbox::setSharedRights(int rights)
{
    QMutexLocker locker(&m_lock);
    m_sharedRights = rights;
}

} // namespace Kestrune::Mail
