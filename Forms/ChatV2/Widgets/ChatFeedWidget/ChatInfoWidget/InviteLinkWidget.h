#pragma once

// The invite-links page of a group: the group's invitation links, each with copy, forward
// and remove buttons, and "Add Link". The list is re-read from the server after every change
// the page makes. A copy shows "Link Copied" for 3 s; a refusal shows the server's text for 5 s.

#include "Forms/ChatV2/ChatItem.h"
#include <QtCore/QAbstractListModel>
#include <QtCore/QFuture>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <chrono>

class InfoPopup;
class QVBoxLayout;
class SectionButton;
class WarningMessageWidget;

/// The chat's links as its settings hold them: role 0 the id, role 257 the URL.
class InviteLinkModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit InviteLinkModel(QObject* parent = nullptr);
    void setChat(ChatItem* chat);
    void update();
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QPointer<ChatItem> m_chat;
};

class InviteLinkWidget : public QWidget
{
    Q_OBJECT

public:
    explicit InviteLinkWidget(QWidget* parent = nullptr);
    ~InviteLinkWidget() override;

    void setChat(ChatItem* chat);

    InviteLinkModel* model() const { return m_model; }
    InfoPopup* confirmation() const { return m_confirmation; }
    WarningMessageWidget* banner() const { return m_banner; }
    SectionButton* addButton() const { return m_add; }
    /// The row widgets, in list order.
    QList<QWidget*> rows() const;

Q_SIGNALS:
    void forwardLink(const QString& link);
    /// A create or remove request ended and the list was read again.
    void linksReread();

public Q_SLOTS:
    void onAddLink();
    void onRemoveLink(const QString& inviteId);
    void onLinkCopy(const QString& link);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Shows the server's refusal of @p change, then reads the links again either way.
    void finishChange(const QFuture<void>& change);
    void readChatSettings();
    void rebuildRows();
    void showError(const QString& text);
    void showWidget(QWidget* widget, std::chrono::seconds duration);

    InviteLinkModel* m_model;
    InfoPopup* m_confirmation;
    WarningMessageWidget* m_banner;
    QPointer<ChatItem> m_chat;
    QVBoxLayout* m_layout;
    QWidget* m_frame;
    SectionButton* m_add;
    QVBoxLayout* m_rows;
};
