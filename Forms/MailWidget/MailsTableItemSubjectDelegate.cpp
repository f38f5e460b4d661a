/*
 * Connects the subject column to its form: for a valid index, the message found for it goes with
 * the style option to setEmail of the form that delegateWidget returns.
 */
#include "Forms/MailWidget/MailsTableItemSubjectDelegate.h"

#include "Forms/MailWidget/MailRowMessage.h"
#include "Forms/MailWidget/MailsTableItemSubjectDelegateForm.h"

#include "Mail/EMail.h"

MailsTableItemSubjectDelegate::MailsTableItemSubjectDelegate(QObject* parent)
    : WidgetItemDelegate(parent)
{
    setAllwaysOneWidget(true);
}

QWidget* MailsTableItemSubjectDelegate::createWidget(const QModelIndex& /*index*/) const
{
    return new MailsTableItemSubjectDelegateForm();
}

void MailsTableItemSubjectDelegate::setDataIntoWidget(
    const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    auto* form = qobject_cast<MailsTableItemSubjectDelegateForm*>(delegateWidget(index));
    // With no form of this type the cell is left unfilled.
    if (!form)
        return;
    form->setEmail(MailRowLook::cellMessage(index), option);
}
