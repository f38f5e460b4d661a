/*
 * Connects the date column to its form: for a valid index, the message found for it goes with the
 * style option to setEmail of the form that delegateWidget returns.
 */
#include "Forms/MailWidget/MailsTableItemDateDelegate.h"

#include "Forms/MailWidget/MailRowMessage.h"
#include "Forms/MailWidget/MailsTableItemDateDelegateForm.h"

#include "Mail/EMail.h"

MailsTableItemDateDelegate::MailsTableItemDateDelegate(QObject* parent)
    : WidgetItemDelegate(parent)
{
    setAllwaysOneWidget(true);
}

QWidget* MailsTableItemDateDelegate::createWidget(const QModelIndex& /*index*/) const
{
    return new MailsTableItemDateDelegateForm();
}

void MailsTableItemDateDelegate::setDataIntoWidget(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    auto* form = qobject_cast<MailsTableItemDateDelegateForm*>(delegateWidget(index));
    // With no form of this type the cell is left unfilled.
    if (!form)
        return;
    form->setEmail(MailRowLook::cellMessage(index), option);
}
