/*
 * Connects the view's rows to a reusable form: createWidget makes it, and setDataIntoWidget fills
 * it with the message of the index just before it is used. Mouse events pass through to the view.
 */
#include "Forms/MailWidget/MailsListItemDelegate.h"

#include "Forms/MailWidget/MailRowMessage.h"
#include "Forms/MailWidget/MailsListItemDelegateForm.h"

#include "Mail/EMail.h"

#include <QtGui/QMouseEvent>

MailsListItemDelegate::MailsListItemDelegate(QObject* parent)
    : WidgetItemDelegate(parent)
{
    setAllwaysOneWidget(true);
}

bool MailsListItemDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* /*model*/, const QStyleOptionViewItem& option, const QModelIndex& /*index*/)
{
    // The star is not a button yet: a press on it only selects the row like any other.
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        Q_UNUSED(_favoriteRect.translated(option.rect.topLeft()).contains(press->pos()));
    }
    // False tells the view that the event was not handled, so it goes on with its own handling.
    return false;
}

QWidget* MailsListItemDelegate::createWidget(const QModelIndex& /*index*/) const
{
    return new MailsListItemDelegateForm();
}

void MailsListItemDelegate::setDataIntoWidget(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    // Null when there is no form or it has another type; the row is then left unfilled.
    auto* form = qobject_cast<MailsListItemDelegateForm*>(delegateWidget(index));
    if (!form)
        return;
    form->setEmail(option, MailRowLook::rowMessage(index), showSender);
}
