#pragma once

// The card of one invitation link: loading, then the group with "Join", the user's own group
// with "Open Group", or why the link cannot be used.

#include "ChatV2/InviteInfo.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class ChatManagerBridge;
class QLabel;
class QStackedWidget;
class AppButton;
class ElidedLabel;

namespace ChatV2 {
class ResponseException;
}

class InviteLinkViewWidget : public QWidget
{
    Q_OBJECT

public:
    InviteLinkViewWidget(ChatManagerBridge* bridge, const QString& code, QWidget* parent = nullptr);

    /// The page shown: "pagePlaceholder", "pageGoodLink" or "pageInvalidLink".
    QString currentPage() const;
    QString groupName() const;
    QString memberCount() const;
    QString reason() const;
    AppButton* acceptButton() const { return m_accept; }

    /// The reason and hint shown for the server's error @p text.
    static QPair<QString, QString> failTexts(const QString& text);

Q_SIGNALS:
    void openClicked(const QString& chatName);
    void joinClicked();
    void closeClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void resolveInvite(const QString& code);
    void resolveInvitePre105(const QString& code);
    void fillInviteInfo(const ChatV2::InviteInfo& info);
    void fillExistingChatInfo(const QString& chatName);
    void fillFailInfo(const ChatV2::ResponseException& error);
    void showPage(QWidget* page);

    QPointer<ChatManagerBridge> m_bridge;
    QStackedWidget* m_stack;
    QWidget* m_placeholder;
    QWidget* m_good;
    QWidget* m_invalid;
    QLabel* m_photo;
    QLabel* m_helper;
    ElidedLabel* m_name;
    QLabel* m_count;
    AppButton* m_accept;
    QLabel* m_reason;
    QLabel* m_hint;
    AppButton* m_errorButton;
};
