#pragma once

// Mentions in the composer: "@" at the start of a word opens the member list with what
// follows as the query; choosing a member replaces the word with a mention run that then
// behaves as one unit (Left, Right, clicks, selections, Backspace and Delete).
// GUI thread only.

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTextCursor>

class ChatItem;
class MentionHintWidget;
class QKeyEvent;
class QMouseEvent;
class QTextEdit;

class MentionController : public QObject
{
    Q_OBJECT

public:
    MentionController(QTextEdit* edit, MentionHintWidget* hint, QObject* parent = nullptr);
    ~MentionController() override;

    void setChat(ChatItem* chat);
    void showCompleter(const QString& query);
    void hideCompleter();

    // Walks over a mention run; each works on a copy of the cursor.
    static bool HasMentionLeft(const QTextCursor& cursor);
    static bool HasMentionRight(const QTextCursor& cursor);
    static bool HasMention(const QTextCursor& cursor);
    static QTextCursor JumpBeforeMention(const QTextCursor& cursor);
    static QTextCursor JumpAfterMention(const QTextCursor& cursor);
    static QTextCursor SelectMention(const QTextCursor& cursor, bool backward);

public Q_SLOTS:
    void insertMention(const QString& userName, const QString& displayName);
    void checkCursorPosition();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKeyPress(QKeyEvent* event);
    bool handleMouseButtonPress(QMouseEvent* event);
    bool handleFocusInEvent();
    bool hintVisible() const;
    /// Reads the chat's members from the server when they are not known (one read a chat at a time).
    void fetchMembers();

    QPointer<ChatItem> m_chat;
    QPointer<QTextEdit> m_edit;
    QPointer<MentionHintWidget> m_hint;
    /// The cursor of the previous check: this controller's own, so that another composer's
    /// checks (the conference window's) never decide how a selection here snaps.
    QTextCursor m_previousCursor;
    bool m_settingCursor = false;
    /// The chats whose member read is under way.
    QSet<QString> m_fetching;
};
