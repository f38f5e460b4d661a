/*
 * Fills a UserWidget from the object that a model keeps at user role + 1, with one delegate for
 * each kind of object. createWidget makes the bare widget; setDataIntoWidget fetches the widget
 * for the index and sets avatar, title, subtitle and style option in turn. The style option goes
 * together with whether the row is the last under its parent.
 */
#include "Forms/ChatV2/Widgets/Utils/UserDelegates.h"

#include "Contacts/Avatars/AvatarStorage.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatMemberItem.h"
#include "Forms/ChatV2/Widgets/Utils/UserWidget.h"
#include "Forms/ChatV2/Widgets/Utils/Utils.h"
#include "Types/Contacts/Peer.h"

#include <QCoreApplication>
#include <QSharedPointer>

namespace {

// The value<T>() calls below give null when a model stores another type at this role, and the
// row's widget is then left as it was.
constexpr int ObjectRole = Qt::UserRole + 1;

// An invalid index has no model and counts as not last.
bool isLastRow(const QModelIndex& index)
{
    return index.model() && index.row() + 1 == index.model()->rowCount(index.parent());
}

} // namespace

ChatHintItemDelegate::ChatHintItemDelegate(QObject* parent)
    : WidgetItemDelegate(parent)
{
    setAllwaysOneWidget(true);
}

QWidget* ChatHintItemDelegate::createWidget(const QModelIndex& index) const
{
    Q_UNUSED(index)
    return new UserWidget;
}

void ChatHintItemDelegate::setDataIntoWidget(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    auto* member = index.data(ObjectRole).value<ChatMemberItem*>();
    auto* widget = qobject_cast<UserWidget*>(delegateWidget(index));
    if (!member || !widget) {
        return;
    }
    const QString displayName = member->displayName();
    const int at = displayName.indexOf(QLatin1Char('@'));
    widget->setAvatar(member->avatar());
    // "ann@host" becomes "ann", a name without the sign stays whole, and one that starts with it
    // gives an empty title.
    widget->setTitle(at < 0 ? displayName : displayName.left(at));
    widget->setSubtitle(member->userName());
    widget->setStyleOption(isLastRow(index), option);
}

GenericUserChatDelegate::GenericUserChatDelegate(QObject* parent)
    : WidgetItemDelegate(parent)
{
    setAllwaysOneWidget(true);
}

QWidget* GenericUserChatDelegate::createWidget(const QModelIndex& index) const
{
    Q_UNUSED(index)
    return new UserWidget;
}

void GenericUserChatDelegate::setDataIntoWidget(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* chat = index.data(ObjectRole).value<const ChatItem*>();
    auto* widget = qobject_cast<UserWidget*>(delegateWidget(index));
    if (!chat || !widget) {
        return;
    }
    widget->setAvatar(chat->avatar());
    widget->setTitle(chat->displayName());
    // Groups are tested first, so their presence is not asked for. The count goes in as %n, which
    // lets a translation choose its plural form.
    if (chat->isGroupChat()) {
        widget->setSubtitle(
            QCoreApplication::translate("GenericUserChatDelegate", "%n member(s)", "", int(chat->memberCount())));
    } else if (chat->isOnline()) {
        widget->setSubtitle(QCoreApplication::translate("GenericUserChatDelegate", "Online"));
    } else {
        widget->setSubtitle(Utils::DateToLastOnlineString(chat->lastOnline()));
    }
    widget->setStyleOption(isLastRow(index), option);
}

GenericUserContactDelegate::GenericUserContactDelegate(QObject* parent)
    : WidgetItemDelegate(parent)
{
    setAllwaysOneWidget(true);
}

QWidget* GenericUserContactDelegate::createWidget(const QModelIndex& index) const
{
    Q_UNUSED(index)
    return new UserWidget;
}

void GenericUserContactDelegate::setDataIntoWidget(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The shared pointer is held by value, so the peer stays alive until the row is filled.
    const auto peer = index.data(ObjectRole).value<QSharedPointer<Peer>>();
    auto* widget = qobject_cast<UserWidget*>(delegateWidget(index));
    if (!peer || !widget) {
        return;
    }
    widget->setAvatar(AvatarStorage::instance()->avatarOf(peer));
    widget->setTitle(peer->getDisplayOrPeerName());
    widget->setSubtitle(peer->getPeer());
    widget->setStyleOption(isLastRow(index), option);
}
