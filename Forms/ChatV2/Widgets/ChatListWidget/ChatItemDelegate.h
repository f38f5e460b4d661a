#pragma once

#include "Forms/UtilityClasses/WidgetItemDelegate.h"

class ChatGlobalContext;

/// The rows of the chat list: one ChatItemForm (or ChatInvitationForm for a chat with an
/// invitation) per row, refilled from the row's chat item before every paint.
class ChatItemDelegate : public WidgetItemDelegate
{
    Q_OBJECT

public:
    explicit ChatItemDelegate(QObject* parent = nullptr);

    void setContext(ChatGlobalContext* context) { m_context = context; }

    QWidget* createWidget(const QModelIndex& index) const override;
    void setDataIntoWidget(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ChatGlobalContext* m_context = nullptr;
};
