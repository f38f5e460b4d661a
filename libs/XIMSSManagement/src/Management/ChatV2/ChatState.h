#pragma once

#include "ChatV2/User.h"

#include <QMetaType>
#include <QString>

namespace ChatV2 {

/// What another user is doing in a chat.
enum class State : qint32 { Typing = 0, Recording = 1 };

class StateHelper
{
public:
    /// "typing" or "recording"; any other value is reported and gives "typing".
    static QString StateToString(State state);
    /// The state of "typing" or "recording" (with case); any other text, the empty one
    /// included, is reported and gives Typing.
    static State StateFromString(const QString& word);
};

/// Another user's current activity in a chat, which holds for duration seconds unless renewed.
class ChatState
{
public:
    static const qint64 DefaultDuration;

    ChatState() = default;
    ChatState(const User& user, qint64 duration, State state)
        : m_user(user)
        , m_duration(duration)
        , m_state(state)
    {
    }

    User user() const { return m_user; }
    qint64 duration() const { return m_duration; }
    State state() const { return m_state; }
    bool isTyping() const { return m_state == State::Typing; }
    bool isRecording() const { return m_state == State::Recording; }
    /// A user is named and the state is typing or recording.
    bool isValid() const
    {
        return !m_user.userName().isEmpty() && (m_state == State::Typing || m_state == State::Recording);
    }

    bool operator==(const ChatState& other) const
    {
        return m_user == other.m_user && m_duration == other.m_duration && m_state == other.m_state;
    }

private:
    User m_user;
    qint64 m_duration = DefaultDuration;
    State m_state = State::Typing;
};

} // namespace ChatV2

Q_DECLARE_METATYPE(ChatV2::ChatState)
