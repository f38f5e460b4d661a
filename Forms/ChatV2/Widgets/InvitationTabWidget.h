#pragma once

// The page shown instead of the conversation for a group the user has been invited into:
// the group's picture, who invited the user into which group, and the Join and Decline
// buttons. The chat page joins or declines; this widget only asks.

#include <QtWidgets/QWidget>

class ChatItem;
class Ui_InvitationTabWidget;

class InvitationTabWidget : public QWidget
{
    Q_OBJECT

public:
    explicit InvitationTabWidget(QWidget* parent = nullptr);
    ~InvitationTabWidget() override;

    /// Shows the invitation of @p chat; the chat is not owned and must outlive the tab's use of it.
    void setChat(ChatItem& chat);
    ChatItem* chat() const { return m_chat; }
    /// Forgets the chat; the labels keep their content.
    void clear();

    /// The invitation sentence for @p inviter and @p group, with both names escaped.
    static QString invitationText(const QString& inviter, const QString& group, const QString& accentColour);

Q_SIGNALS:
    void accept();
    void decline();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Ui_InvitationTabWidget* m_ui;
    ChatItem* m_chat = nullptr;
};
