#pragma once

#include "Forms/UtilityClasses/WidgetItemDelegate.h"

#include <QPixmap>

#include <memory>

class ChatGlobalContext;

/// The rows of the chat list: a ChatItemForm (or ChatInvitationForm for a chat with an
/// invitation), refilled from the row's chat item before every paint and drawn into the row.
/// The delegate keeps one form of each kind for all rows: a form per row meant thousands of
/// styled widgets for a long list, each polished on its own, and the rows are refilled at
/// every paint anyway.
class ChatItemDelegate : public WidgetItemDelegate
{
    Q_OBJECT

public:
    explicit ChatItemDelegate(QObject* parent = nullptr);
    ~ChatItemDelegate() override;

    void setContext(ChatGlobalContext* context) { m_context = context; }

    /// The form that paints the index's row: the shared invitation form for a chat with an
    /// invitation, else the shared chat form; made on first use.
    QWidget* form(const QModelIndex& index) const;

    QWidget* createWidget(const QModelIndex& index) const override;
    void setDataIntoWidget(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ChatGlobalContext* m_context = nullptr;
    mutable std::unique_ptr<QWidget> m_chatForm;
    mutable std::unique_ptr<QWidget> m_invitationForm;
    /// The picture each row is rendered into (device pixels of the last row's size).
    mutable QPixmap m_canvas;
};
