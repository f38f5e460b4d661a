/*
 * Tracks who is typing or recording in one chat, with one timer for each such user. A report files
 * the user and restarts the timer; its timeout, early or late, is the one path that takes the user
 * out again.
 */
#include "Forms/ChatV2/ChatContext.h"

#include "Contacts/Avatars/AvatarStorage.h"

#include <QTimer>

ChatContext::ChatContext(const QString& name)
    : m_name(name)
{
}

ChatContext::ChatContext(const QString& name, const QString& displayName, ChatV2::ChatType type)
    : m_name(name)
    , m_displayName(displayName)
    , m_type(type)
{
}

// The base is constructed anew because a QObject cannot be copied, so a copy has neither parent
// nor connections.
ChatContext::ChatContext(const ChatContext& other)
    : QObject()
    , m_name(other.m_name)
    , m_displayName(other.m_displayName)
    , m_type(other.m_type)
    , m_typing(other.m_typing)
    , m_recording(other.m_recording)
{
}

ChatContext& ChatContext::operator=(const ChatContext& other)
{
    if (this != &other) {
        m_name = other.m_name;
        m_displayName = other.m_displayName;
        m_type = other.m_type;
        m_typing = other.m_typing;
        m_recording = other.m_recording;
    }
    return *this;
}

ChatContext::~ChatContext() = default;

void ChatContext::setDisplayName(const QString& displayName)
{
    m_displayName = displayName;
    AvatarStorage::instance()->resetUserAvatar(m_name, displayName);
}

void ChatContext::setState(const ChatV2::ChatState& state)
{
    const QString userName = state.user().userName();
    const QString shown = state.user().displayName();
    QTimer* timer = m_timers.value(userName);
    if (!timer) {
        timer = new QTimer(this);
        // A coarse timer may end up to 5 % early: the user is listed the whole time told.
        timer->setTimerType(Qt::PreciseTimer);
        m_timers.insert(userName, timer);
        // Slots run in the order they were connected: the user leaves the lists first, then
        // stateChanged is emitted, then the timer is scheduled for deletion. With the map entry
        // already gone, a setState called from a listener creates a new timer and does not revive
        // the one about to be deleted.
        connect(timer, &QTimer::timeout, this, [this, userName]() {
            m_timers.remove(userName);
            m_typing.remove(userName);
            m_recording.remove(userName);
        });
        connect(timer, &QTimer::timeout, this, &ChatContext::stateChanged);
        connect(timer, &QTimer::timeout, timer, &QObject::deleteLater);
    }
    if (state.isRecording()) {
        m_typing.remove(userName);
        m_recording.insert(userName, shown);
    } else {
        m_typing.insert(userName, shown);
        m_recording.remove(userName);
    }
    // A duration of 5 gives 6000 ms. Starting a running timer begins its wait again.
    timer->start(int((state.duration() + 1) * 1000));
    Q_EMIT stateChanged();
}

void ChatContext::removeUser(const QString& userName)
{
    if (QTimer* timer = m_timers.value(userName)) {
        // A running timer with interval 0 fires on the next pass, so removal uses the same cleanup
        // as an expiry.
        timer->setInterval(0);
    }
}
