/*
 * Supplies the form and refills it for each index, passing on the row's message and the current
 * showSender.
 */
#include "Forms/MailWidget/MailsCompactItemDelegate.h"

#include "Forms/MailWidget/MailRowMessage.h"
#include "Forms/MailWidget/MailsCompactItemDelegateForm.h"

#include "Mail/EMail.h"

MailsCompactItemDelegate::MailsCompactItemDelegate(QObject* parent)
    : WidgetItemDelegate(parent)
{
    setAllwaysOneWidget(true);
}

QWidget* MailsCompactItemDelegate::createWidget(const QModelIndex& /*index*/) const
{
    return new MailsCompactItemDelegateForm();
}

void MailsCompactItemDelegate::setDataIntoWidget(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    // The cast gives null for a missing form or one of another type, and the row is then left
    // unfilled.
    auto* form = qobject_cast<MailsCompactItemDelegateForm*>(delegateWidget(index));
    if (!form)
        return;
    form->setEmail(option, MailRowLook::rowMessage(index), showSender);
}
