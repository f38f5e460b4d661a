/*
 * Offers to subscribe to something another user shared. The mail's request type, a number from 1
 * to 5, selects both the title and icon of the block and the manager that keeps such
 * subscriptions. A click on the button runs onSubscribe(), which first checks that the invitation
 * went to the account's own address, then announces the shared path and adds it to that manager.
 */
#include "Forms/MailWidget/MailViewForm/EmailNotify/ShareNotifyBlock.h"

#include "Mail/EMail.h"

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/Modules/ISubscriptionManager.h"
#include "Agent/XIMSSAgent.h"
#include "Calendar/CalendarsManager.h"
#include "Mail/MailManager.h"
#include "Storage/StorageManager.h"
#include "Tasks/TaskManager.h"

#include <LibUi/ButtonPrimary.h>
#include <LibUi/TranslatedTexts.h>

#include <QtCore/QTimer>

using namespace Kestrune::Mail;

namespace {
struct Kind
{
    const char* title;
    quint16 glyph;
};

// Kinds count from 1 and the table from 0: kind 4 gives kinds[3], "Calendar:". Others, such as 0
// or 6, give null. The table is static, so the returned pointer stays valid for the text closure
// that keeps it.
const Kind* kindOf(int kind)
{
    // The order must match the cases of subscriptionsOf() below, or the title would name another
    // kind than the one subscribed to.
    static const Kind kinds[] = {
        { QT_TRANSLATE_NOOP("ShareNotifyBlock", "Mailbox:"), 0xF07B },
        { QT_TRANSLATE_NOOP("ShareNotifyBlock", "Address book:"), 0xF07B },
        { QT_TRANSLATE_NOOP("ShareNotifyBlock", "Folder:"), 0xF07B },
        { QT_TRANSLATE_NOOP("ShareNotifyBlock", "Calendar:"), 0xF073 },
        { QT_TRANSLATE_NOOP("ShareNotifyBlock", "Task Folder:"), 0xF0AE },
    };
    return kind >= 1 && kind <= 5 ? &kinds[kind - 1] : nullptr;
}

template <typename T>
Kestrune::Environment::ISubscriptionManager* subscriptionsOf(Kestrune::Environment::XIMSSAgent* agent)
{
    // A manager class need not derive visibly from the interface for this cast; a null plugin or
    // one without the interface gives null.
    return dynamic_cast<Kestrune::Environment::ISubscriptionManager*>(agent->getPlugin<T>());
}

/// The account's service that keeps subscriptions of request kind @p kind, or null.
Kestrune::Environment::ISubscriptionManager* subscriptionsOf(Kestrune::Environment::XIMSSAgent* agent, int kind)
{
    switch (kind) {
    case 1:
        return subscriptionsOf<MailManager>(agent);
    case 2:
        return subscriptionsOf<ContactsManager>(agent);
    case 3:
        return subscriptionsOf<StorageManager>(agent);
    case 4:
        return subscriptionsOf<CalendarsManager>(agent);
    case 5:
        return subscriptionsOf<Tasks::TaskManager>(agent);
    default:
        return nullptr;
    }
}
} // namespace

ShareNotifyBlock::ShareNotifyBlock(
    Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<EMail> email, QWidget* parent)
    : BaseEmailNotifyBlock(parent)
    , _agent(agent)
    , _email(std::move(email))
{
    setObjectName(QStringLiteral("ShareNotifyBlock"));
    auto* subscribe = new LibUi::ButtonPrimary(this);
    subscribe->setObjectName(QStringLiteral("buttonSubscribe"));
    // The texts follow a change of the language while the block is shown.
    auto* texts = new LibUi::TranslatedTexts(this, "ShareNotifyBlock");
    texts->set(subscribe, "text", QT_TR_NOOP("Subscribe"));
    addButton(subscribe);
    connect(subscribe, &LibUi::AbstractButton::clicked, this, &ShareNotifyBlock::onSubscribe);

    // A missing mail counts as kind 0, so past the return below _email is not null and the closure
    // can use it unchecked.
    const int kind = _email ? _email->requestType() : 0;
    if (kind == 0) {
        // Nothing to offer: the block removes itself once it is in place.
        QTimer::singleShot(0, this, &BaseEmailNotifyBlock::notifyFinished);
        return;
    }
    // An unknown kind gets no icon and an empty title, but its shared URL is still shown.
    const Kind* known = kindOf(kind);
    if (known) {
        setIcon(static_cast<LibFontAwesome::Glyph>(known->glyph));
    }
    const auto makeTexts = [this, known] { setText(known ? tr(known->title) : QString(), _email->sharedUrl()); };
    makeTexts();
    texts->follow(makeTexts);
    if (_agent) {
        connect(this, &BaseEmailNotifyBlock::genericInfo, _agent, &Kestrune::Environment::XIMSSAgent::genericInfo);
    }
}

void ShareNotifyBlock::onSubscribe()
{
    // Keeps a second click from subscribing again. On a direct call sender() is null and no button
    // is disabled.
    if (auto* button = qobject_cast<QWidget*>(sender())) {
        button->setEnabled(false);
    }
    if (!_agent || !_email) {
        return;
    }
    const AddressCollection to = _email->getTo();
    const QString own = _agent->peer();
    // Only the first To address counts; further recipients are not looked at.
    const QString recipient = to.isEmpty() ? QString() : to.first().getPeer();
    // An invitation without a recipient cannot show that it was meant for this account.
    if (recipient.compare(own, Qt::CaseInsensitive) != 0) {
        Q_EMIT genericError(
            GenericErrorInfo(tr("Rights granted to alias %1. Ask for the rights to main %2").arg(recipient, own)));
        return;
    }
    const QString shared = _email->sharedUrl();
    Q_EMIT genericInfo(GenericInfo(tr("You are subscribing to"), shared));

    QString path = shared;
    // One pass is not enough for longer runs: "a///b" becomes "a//b" and only then "a/b".
    while (path.contains(QLatin1String("//"))) {
        path.replace(QLatin1String("//"), QLatin1String("/"));
    }
    // A kind without a manager gives null here, and nothing is added.
    if (Kestrune::Environment::ISubscriptionManager* subscriptions = subscriptionsOf(_agent, _email->requestType())) {
        subscriptions->addSubscription({ path });
    }
}
