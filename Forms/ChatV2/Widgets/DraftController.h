#pragma once

// Keeps the composer's unsent text as the open chat's draft on the server. The draft is
// stored when the user leaves the chat, when the chat page is hidden, when the application
// becomes inactive and a minute after the last change of the text; only a draft that
// differs from the chat's stored one is sent. Restoring a draft is the composer's work.
// GUI thread only.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <memory>

class ChatItem;
class InputWidget;
class WidgetVisibilityHandler;

class DraftController : public QObject
{
    Q_OBJECT

public:
    /// The time after the last change of the text at which the draft is stored.
    static constexpr int IdleTimeoutMs = 60000;

    /// @p page is the chat page whose hiding stores the draft; @p composer is not owned.
    DraftController(QWidget* page, InputWidget* composer);
    ~DraftController() override;

    /// Stores the draft of the chat set so far, then follows @p chat.
    void setChat(ChatItem& chat);
    /// Stores the draft, then follows no chat.
    void saveAndClear();
    /// Follows no chat, without storing.
    void clear();

    ChatItem* chat() const;
    bool isIdleTimerActive() const { return m_timer.isActive(); }

public Q_SLOTS:
    void saveDraft();

private:
    QPointer<InputWidget> m_composer;
    QPointer<ChatItem> m_chat;
    std::unique_ptr<WidgetVisibilityHandler> m_visibility;
    QTimer m_timer;
};
