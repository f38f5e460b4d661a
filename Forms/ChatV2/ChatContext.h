#pragma once

// One chat as the account's context knows it: the name and display name to show, and who is
// typing or recording a voice message in it right now. Used as a value: copies carry name,
// display name, type and the two lists, never the timers (a copy has none; an assigned
// context keeps its own).

#include "ChatV2/ChatState.h"
#include "ChatV2/ChatType.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class QTimer;

class ChatContext : public QObject
{
    Q_OBJECT

public:
    explicit ChatContext(const QString& name = QString());
    ChatContext(const QString& name, const QString& displayName, ChatV2::ChatType type);
    ChatContext(const ChatContext& other);
    ChatContext& operator=(const ChatContext& other);
    ~ChatContext() override;

    QString name() const { return m_name; }
    ChatV2::ChatType type() const { return m_type; }
    /// The display name, or the name when the display name is empty.
    QString displayName() const { return m_displayName.isEmpty() ? m_name : m_displayName; }
    /// Also drops the generated avatar of the name, so that it is drawn with the new initials.
    void setDisplayName(const QString& displayName);

    /// Display names of the users typing (recording), ordered by user name.
    QStringList typing() const { return m_typing.values(); }
    QStringList recording() const { return m_recording.values(); }

    /// Puts the reporting user into the typing or recording list (out of the other) until one
    /// second after the reported duration, pushing back an earlier expiry; emits stateChanged.
    void setState(const ChatV2::ChatState& state);
    /// Ends the user's state on the next pass of the event loop; nothing without a timer.
    void removeUser(const QString& userName);

Q_SIGNALS:
    void stateChanged();

private:
    QString m_name;
    QString m_displayName;
    ChatV2::ChatType m_type = ChatV2::ChatType::Dialog;
    QMap<QString, QString> m_typing;
    QMap<QString, QString> m_recording;
    QMap<QString, QTimer*> m_timers;
};
