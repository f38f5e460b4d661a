/*
 * Turns the signals of the accounts' modules into pop-up cards, stacked in a frameless window in a
 * screen corner with one frame per account. The slots check their arguments and mostly the
 * notification flags, find the account, often through sender(), and then create a card or extend
 * one already shown. A card's finished() signal leads back to a handler here that takes it out of
 * its registry and its frame, and the window closes once no frame is left showing. Slots that rely
 * on sender() work when a signal invokes them, not when called directly.
 */
#include "Forms/Notification/NotificationManager.h"

#include "Forms/Notification/NotificationBase.h"
#include "Forms/Notification/NotificationHost.h"
#include "Forms/Notification/Notifications.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Calendar/CalendarsManager.h"
#include "Chat/DialogsManager.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "LibAssertion/Assert.h"
#include "Mail/EMail.h"
#include "Mail/MailManager.h"
#include "Storage/StorageManager.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Types/Agent/XIMSSAlert.h"
#include "Types/Contacts/ContactPeerItem.h"
#include "Types/Contacts/RosterPeer.h"
#include "Utils/StringUtils.h"

#include <QtCore/QDebug>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtMultimedia/QSoundEffect>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QVBoxLayout>

#include <limits>
#include <variant>

using Kestrune::Environment::XIMSSAgent;

// Q_INIT_RESOURCE must stand outside any namespace.
static void initNotificationResources()
{
    // Registers the compiled-in resources explicitly, which Qt requires when they are linked in
    // from a static library.
    Q_INIT_RESOURCE(Notification);
}

namespace {

// Pixels kept free between the window and the edges of the usable screen area.
constexpr int ScreenGap = 8;
constexpr int AttentionMs = 5000;

void warnArgument(const char* name, const char* what)
{
    // The format opens the quotation mark and the caller's second part closes it: "agent" with "'
    // equal nullptr!" gives "Input argument 'agent' equal nullptr!".
    qWarning().noquote() << QStringLiteral("Input argument '%1%2").arg(QLatin1String(name), QLatin1String(what));
}

void warnPointer(const char* name)
{
    qWarning().noquote() << QStringLiteral("Invalid pointer to %1").arg(QLatin1String(name));
}

QSoundEffect* makeSound(const QString& resource)
{
    // Created without a parent, so the manager's destructor has to release it.
    auto* effect = new QSoundEffect();
    effect->setVolume(0.75);
    // A sound effect takes a URL, not a resource path: ":/Resources/..." becomes
    // "qrc:/Resources/...".
    effect->setSource(QUrl(QStringLiteral("qrc") + resource));
    return effect;
}

} // namespace

NotificationManager::NotificationManager(QWidget* parent)
    : QWidget(parent,
        Qt::Tool | Qt::BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
            | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("NotificationManager"));
    // This and the next attribute keep a card that pops up from taking the keyboard focus away
    // from the window the user is typing in.
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    // On macOS tool windows are otherwise hidden while the application is not the active one.
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setWindowIcon(QIcon(QStringLiteral(":/Resources/Images/Logos/maerlune.svg")));

    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(8);
    // The expanding spacer stays the first item, so frames are added below it and any spare height
    // collects above them.
    m_mainLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // Ties the window to the layout's size hint, so it grows and shrinks with its cards.
    m_mainLayout->setSizeConstraint(QLayout::SetFixedSize);
    setPosition(BottomLeft);

    initNotificationResources();
    // The sounds are loaded on their first use: a sound effect destroyed while its sample
    // is still loading can block in the multimedia library's sample cache.
}

NotificationManager::~NotificationManager()
{
    // Chat and unread-mail cards are in this list too, so their own maps need no pass. A card
    // still in a frame may be deleted with the window first; Qt then drops the pending deferred
    // deletion.
    for (NotificationBase* card : qAsConst(m_eventCards)) {
        card->deleteLater();
    }
    for (NotificationBase* card : qAsConst(m_errorCards)) {
        card->deleteLater();
    }
    for (NotificationBase* card : qAsConst(m_noticeCards)) {
        card->deleteLater();
    }
    for (QSoundEffect* effect : qAsConst(m_sounds)) {
        effect->deleteLater();
    }
}

// Placement

QPoint NotificationManager::positionIn(const QRect& available, const QSize& size, Position corner)
{
    // QRect::right() is the last pixel inside the area, hence the width less one. For an area 1920
    // wide starting at 0 and a window 340 wide: 1919 - 339 - 8 = 1572, so the window covers 1572
    // to 1911 and leaves 8 pixels free.
    const int right = available.right() - (size.width() - 1) - ScreenGap;
    const int bottom = available.bottom() - (size.height() - 1) - ScreenGap;
    const int left = available.left() + ScreenGap;
    const int top = available.top() + ScreenGap;
    switch (corner) {
    case TopRight:
        return { right, top };
    case TopLeft:
        return { left, top };
    case BottomRight:
        return { right, bottom };
    case BottomLeft:
    // An unknown corner value falls back to the bottom left.
    default:
        return { left, bottom };
    }
}

QPoint NotificationManager::getPosition() const
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen an empty rectangle is used, so a position is still computed.
    const QRect available = screen ? screen->availableGeometry() : QRect();
    return positionIn(available, size(), m_position);
}

void NotificationManager::autoPos()
{
    move(getPosition());
}

void NotificationManager::setPosition(Position position)
{
    m_position = position;
    autoPos();
}

void NotificationManager::fitWindow()
{
    // The size has to be settled first, because the right and bottom corners are computed from it.
    adjustSize();
    autoPos();
}

// Flags

NotifyFlags NotificationManager::settingsFlags(NotifyType type) const
{
    // The list is indexed by the numeric value of the type. A list of three entries serves types 0
    // to 2; type 3, or any type while the list is empty, gets the defaults.
    if (m_flags.isEmpty() || int(type) < 0 || int(type) >= m_flags.size()) {
        return getDefaultFlags();
    }
    return m_flags.at(int(type));
}

void NotificationManager::setSettingsFlags(const QList<QVariant>& flags)
{
    // The new list replaces the old one whole, and an entry's place decides its type. An entry
    // that is not a number reads as 0, which has no flag set and so silences its type.
    m_flags.clear();
    for (const QVariant& value : flags) {
        m_flags.append(NotifyFlags(value.toInt()));
    }
}

void NotificationManager::setSettingsFlags(const QList<NotifyFlags>& flags)
{
    m_flags = flags;
}

bool NotificationManager::checkFlags(NotifyType type)
{
    // More than a test: it also raises the attention request and plays the sound, so it is meant
    // to be called once for each thing announced, and not just to ask whether a type is enabled.
    const NotifyFlags flags = settingsFlags(type);
    // Banner governs the rest: without it there is neither a card nor blinking nor a sound.
    if (!flags.testFlag(Banner)) {
        return false;
    }
    if (flags.testFlag(Blink)) {
        ++m_attentionRequests;
        // With a null widget Qt alerts all top-level windows of the application, here for 5 s.
        QApplication::alert(nullptr, AttentionMs);
    }
    if (flags.testFlag(Sound)) {
        // Mail and Message have a sound; for other types the lookup below yields null and the
        // Sound flag has no effect.
        if (!m_sounds.contains(type)) {
            if (type == Mail) {
                m_sounds.insert(Mail, makeSound(QStringLiteral(":/Resources/Sounds/mail_income.wav")));
            } else if (type == Message) {
                m_sounds.insert(Message, makeSound(QStringLiteral(":/Resources/Sounds/message_income.wav")));
            }
        }
        QSoundEffect* effect = m_sounds.value(type);
        // A sound that is still playing is left to finish, so messages arriving close together do
        // not cut it off.
        if (effect && !effect->isPlaying()) {
            ++m_soundsStarted[type];
            effect->play();
        }
    }
    return true;
}

// Frames and cards

QVBoxLayout* NotificationManager::layoutFor(XIMSSAgent* agent)
{
    // A frame is kept after its last card has gone and used again for the next one. A null agent
    // is a valid key with a frame of its own.
    if (QFrame* frame = m_frames.value(agent)) {
        return qobject_cast<QVBoxLayout*>(frame->layout());
    }
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("notificationsContainer"));
    frame->setVisible(true);
    m_mainLayout->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout();
    // The address is the server's: shown as text, never as markup. Messages that belong to
    // no account (the account registry's own errors) are shown under the program's name.
    auto* address = new QLabel(frame);
    address->setObjectName(QStringLiteral("account"));
    address->setTextFormat(Qt::PlainText);
    address->setText(agent ? agent->peer() : tr("Maerlune"));
    auto* close = new QFontIconButton(frame);
    close->setObjectName(QStringLiteral("account"));
    close->setIcon(LibFontAwesome::Glyph(0xF410));
    close->setIconSize(QSize(16, 16));
    header->addWidget(address, 1);
    header->addWidget(close);
    // The header is item 0 of each frame's layout, so a count of 1 means "no cards"; adding and
    // removing cards both rely on this.
    layout->insertLayout(0, header);
    m_frames.insert(agent, frame);

    connect(close, &QAbstractButton::clicked, frame, &QWidget::close);
    // The cards are collected before any is finished, because finishNotification() takes its card
    // out of this layout at once. With cards at places 1, 2 and 3, finishing the first would move
    // the second to place 1, and a loop going on to place 2 would skip it.
    connect(close, &QAbstractButton::clicked, this, [frame]() {
        QList<NotificationBase*> cards;
        for (int i = 0; i < frame->layout()->count(); ++i) {
            if (auto* card = qobject_cast<NotificationBase*>(frame->layout()->itemAt(i)->widget())) {
                cards.append(card);
            }
        }
        for (NotificationBase* card : cards) {
            card->finishNotification();
        }
    });
    return layout;
}

QList<NotificationBase*> NotificationManager::cardsOf(XIMSSAgent* agent) const
{
    QList<NotificationBase*> cards;
    QFrame* frame = m_frames.value(agent);
    if (!frame) {
        return cards;
    }
    // The result is in layout order, oldest card first. The header is a nested layout without a
    // widget, so the cast gives null and it is skipped.
    for (int i = 0; i < frame->layout()->count(); ++i) {
        if (auto* card = qobject_cast<NotificationBase*>(frame->layout()->itemAt(i)->widget())) {
            cards.append(card);
        }
    }
    return cards;
}

void NotificationManager::addNotificationWidget(XIMSSAgent* agent, NotificationBase* card)
{
    QVBoxLayout* layout = layoutFor(agent);
    // Adding the card to the layout makes it a child of the frame, which is why cards can be
    // created without a parent.
    layout->addWidget(card);
    // More than the header is present, so there is a card to show.
    if (layout->count() > 1) {
        show();
        // Each new card comes to the top: the window bypasses the window manager, which keeps
        // no order for it, so a window shown over it since (the main window, shown after the
        // reminders of a start) hid every card added later.
        raise();
        // The frame may have been hidden since its last use, by its close button or by the removal
        // of its last card.
        m_frames.value(agent)->setVisible(true);
    }
}

void NotificationManager::removeNotificationWidget(XIMSSAgent* agent, NotificationBase* card)
{
    if (!card) {
        return;
    }
    // Hidden at once, since the deletion below happens later.
    card->hide();
    QFrame* frame = m_frames.value(agent);
    if (frame) {
        frame->layout()->removeWidget(card);
        frame->adjustSize();
    }
    // This runs inside the card's own finished() signal, so the card must outlive the call; it is
    // deleted when control is back in the event loop.
    card->deleteLater();
    // What remains is the header, and an account without cards shows no frame.
    if (frame && frame->layout()->count() <= 1) {
        frame->hide();
    }
    bool anyVisible = false;
    for (QFrame* each : qAsConst(m_frames)) {
        // isHidden() asks for the frame's own state. isVisible() would also be false for a shown
        // frame whenever this window is not on the screen.
        anyVisible = anyVisible || !each->isHidden();
    }
    if (!anyVisible) {
        close();
    }
}

void NotificationManager::onNoticeTimeout(XIMSSAgent* agent, NotificationBase* card)
{
    removeNotificationWidget(agent, card);
    // The pointer is still good for the comparison because the card's deletion is deferred.
    m_noticeCards.removeAll(card);
    fitWindow();
}

void NotificationManager::onEventTimeout(XIMSSAgent* agent, NotificationBase* card)
{
    removeNotificationWidget(agent, card);
    m_eventCards.removeAll(card);
    fitWindow();
}

void NotificationManager::onErrorTimeout(XIMSSAgent* agent, const QString& key)
{
    // Errors are found by account and key, not by card. The entry is removed before the card, so a
    // second call for the same key finds nothing to remove and just fits the window.
    const ErrorKey errorKey(agent, key);
    if (NotificationBase* card = m_errorCards.value(errorKey)) {
        m_errorCards.remove(errorKey);
        removeNotificationWidget(agent, card);
    }
    fitWindow();
}

void NotificationManager::addNotice(XIMSSAgent* agent, NotificationBase* card, bool permanent)
{
    // Connected before the card is displayed, so its end cannot be missed. The account is captured
    // because the card itself does not tell which frame it is in.
    connect(card, &NotificationBase::finished, this, [this, agent, card]() { onNoticeTimeout(agent, card); });
    addNotificationWidget(agent, card);
    // Notices are not merged: the same text announced twice gives two cards.
    m_noticeCards.append(card);
    if (permanent) {
        card->displayPermanently();
    } else {
        card->displayWithDefaultTimer();
    }
    // Comes last, as the new card has changed the size on which the position depends.
    fitWindow();
}

void NotificationManager::addEvent(XIMSSAgent* agent, NotificationBase* card)
{
    // Just registers and places the card; starting its timer and fitting the window are left to
    // the caller, which may still change its content.
    connect(card, &NotificationBase::finished, this, [this, agent, card]() { onEventTimeout(agent, card); });
    m_eventCards.append(card);
    addNotificationWidget(agent, card);
}

XIMSSAgent* NotificationManager::senderAgent() const
{
    // Null when the slot was not invoked by a signal of an account, for instance when it was
    // called directly.
    return qobject_cast<XIMSSAgent*>(sender());
}

// Errors, information, alerts and notices

void NotificationManager::showErrorCard(
    XIMSSAgent* agent, const QString& key, const QString& title, const QString& text, bool permanent)
{
    // The caller must have made sure that no card exists under this key: a second insert would
    // replace the map entry, and the earlier card could no longer be found by its key.
    const ErrorKey errorKey(agent, key);
    auto* card = new NotificationErrorWidget(title, text, nullptr);
    connect(card, &NotificationBase::finished, this, [this, agent, key]() { onErrorTimeout(agent, key); });
    addNotificationWidget(agent, card);
    m_errorCards.insert(errorKey, card);
    if (permanent) {
        card->displayPermanently();
    } else {
        card->displayWithDefaultTimer();
    }
    fitWindow();
}

void NotificationManager::onError(const QString& text, DisplayBehavior behavior, XIMSSAgent* agent)
{
    if (!checkFlags(Error)) {
        return;
    }
    // The text itself serves as the key, so a repeated error of the same account prolongs the card
    // on screen instead of adding another.
    if (NotificationBase* card = m_errorCards.value(ErrorKey(agent, text))) {
        if (behavior != Permanent) {
            card->resetTimer();
        }
        return;
    }
    if (!agent) {
        warnArgument("agent", "' equal nullptr!");
        return;
    }
    // The text is passed twice, as the key and as the card's text, under a general title.
    showErrorCard(agent, text, tr("An error has occured!"), text, behavior == Permanent);
}

void NotificationManager::onError(const GenericErrorInfo& info)
{
    if (info.isEmpty()) {
        warnArgument("info", "' is empty!");
        return;
    }
    // The account is taken from the sender here, so this overload has to be reached through an
    // account's signal.
    onError(info.toQString(), Timed, senderAgent());
}

void NotificationManager::onError(const NotificationError& error)
{
    if (!checkFlags(Error)) {
        return;
    }
    if (error.isEmpty()) {
        warnArgument("info", "' is empty!");
        return;
    }
    bool permanent = false;
    const NotificationError::Details details = error.error();
    // Just errors that carry transaction details go through the filters below; the others are
    // shown in any case.
    if (const auto* transaction = std::get_if<TransactionErrorInfo>(&details)) {
        // An error made from a header and a text carries no request at all: it is shown. Only
        // a request's own network failures and its answers without text stay in the log.
        const bool fromRequest = !transaction->name().isEmpty() || transaction->responseCode() != -1;
        // A request answered with 404 goes to the log and gets no card. An error without a name
        // and with code -1 is not from a request and passes both tests.
        if (fromRequest && transaction->responseCode() == 404) {
            qWarning().noquote() << QStringLiteral("Network error '") + transaction->toQString();
            return;
        }
        if (fromRequest && transaction->isResponseTextEmpty()) {
            qWarning().noquote()
                << QStringLiteral("Response text for transaction '%1' is empty!").arg(transaction->name());
            return;
        }
        // The failure of a high-priority request stays on screen until it is finished.
        permanent = fromRequest && transaction->priority() == Transaction::High;
    }
    // A change of the user's that was not made stays before him until he has read it.
    permanent = permanent || error.isLasting();
    XIMSSAgent* agent = senderAgent();
    // Two kinds of sender are accepted: an account itself, or the account registry. If the
    // registry has no current account either, the agent stays null and the card goes to the frame
    // with the program's name.
    if (!agent && qobject_cast<AgentManager*>(sender())) {
        // The registry's own errors (a database that cannot be written) belong to no account:
        // they go to the current account's frame, or to a frame of their own.
        agent = AgentManager::instance()->getCurrentAgent();
    } else if (!agent) {
        warnArgument("agent", "' equal nullptr!");
        return;
    }
    // Here the header is the key, so different errors under one header share a card.
    const ErrorKey key(agent, error.header());
    if (NotificationBase* card = m_errorCards.value(key)) {
        // The texts are joined: a card showing "A" that receives "B" then reads "A; B".
        card->setText(card->text() + QStringLiteral("; %1").arg(error.text()));
        if (error.isLasting())
            card->showWholeText();
        card->adjustSize();
        if (permanent) {
            // Stops a running countdown, so a timed card becomes a lasting one once a permanent
            // error joins it.
            card->displayPermanently();
        } else {
            card->resetTimer();
            card->displayWithDefaultTimer();
        }
        autoPos();
        return;
    }
    showErrorCard(agent, error.header(), error.header(), error.text(), permanent);
    if (error.isLasting()) {
        // showErrorCard() does not return the card, so it is fetched by the key it was just stored
        // under.
        if (NotificationBase* card = m_errorCards.value(key))
            card->showWholeText();
    }
}

void NotificationManager::onInfo(const GenericInfo& info)
{
    // Either part is enough; information is refused when both the header and the text are empty.
    if (info.header().isEmpty() && info.text().isEmpty()) {
        warnArgument("info", "' is empty!");
        return;
    }
    onInfo(info.header(), info.text(), senderAgent());
}

void NotificationManager::onInfo(const QString& header, const QString& text, XIMSSAgent* agent)
{
    if (!checkFlags(Utility)) {
        return;
    }
    if (!agent) {
        warnArgument("agent", "' equal nullptr!");
        return;
    }
    // False makes it a timed notice that closes by itself.
    addNotice(agent, new NotificationNoticeWidget(header, text, nullptr), false);
}

void NotificationManager::alert(const XIMSSAlert& alert)
{
    if (alert.isNull()) {
        warnArgument("ximssAlert", "' is null!");
        return;
    }
    // Passes the sender on as the account; the overload called here reports a missing one.
    this->alert(alert, senderAgent());
}

void NotificationManager::alert(const XIMSSAlert& alert, XIMSSAgent* agent)
{
    if (alert.isNull()) {
        qCritical().noquote() << QStringLiteral("Input argument 'ximssAlert' is null!");
        return;
    }
    if (!agent) {
        qCritical().noquote() << QStringLiteral("Input argument 'agent' equal nullptr!");
        return;
    }
    // The notification flags are not consulted, so an alert is shown whatever the settings say.
    // The same holds for the notice methods that follow.
    addNotice(agent, new NotificationNoticeWidget(tr("Alert"), alert.toQString(), nullptr), false);
}

void NotificationManager::showNotice(XIMSSAgent* agent, const QString& title, const QString& text)
{
    LibAssertion::Assert(agent != nullptr, "agent", LIBASSERTION_LOCATION);
    // Tested again so that no card is made without an account, even where the assertion returns.
    if (agent) {
        addNotice(agent, new NotificationNoticeWidget(title, text, nullptr), false);
    }
}

void NotificationManager::showPermanentlyNotice(XIMSSAgent* agent, const QString& title, const QString& text)
{
    LibAssertion::Assert(agent != nullptr, "agent", LIBASSERTION_LOCATION);
    if (agent) {
        // True keeps the card up until it is finished, for instance with the close button of its
        // frame.
        addNotice(agent, new NotificationNoticeWidget(title, text, nullptr), true);
    }
}

void NotificationManager::showErrorNotice(XIMSSAgent* agent, const QString& title, const QString& text)
{
    LibAssertion::Assert(agent != nullptr, "agent", LIBASSERTION_LOCATION);
    if (agent) {
        // Looks like an error but is kept among the notices, so it is not merged with other errors
        // of the same title.
        addNotice(agent, new NotificationErrorWidget(title, text, nullptr), false);
    }
}

void NotificationManager::showPermanentErrorNotice(XIMSSAgent* agent, const QString& title, const QString& text)
{
    LibAssertion::Assert(agent != nullptr, "agent", LIBASSERTION_LOCATION);
    if (agent) {
        addNotice(agent, new NotificationErrorWidget(title, text, nullptr), true);
    }
}

// Module events

void NotificationManager::onDialogMessage(QSharedPointer<Kestrune::Messenger::Dialog> dialog,
    const QVector<QSharedPointer<Kestrune::Messenger::DialogHistoryNote>>& notes)
{
    // The host is needed to learn which conversation is on screen, so without one no message card
    // is made.
    NotificationHost* host = NotificationHost::instance();
    if (!host) {
        warnPointer("TalkWidget");
        return;
    }
    if (dialog && host->isTalkDialogShown(dialog->getPeerName())) {
        return; // the user is reading that conversation
    }
    // The account is known through the dialogs manager that sent the signal.
    auto* dialogs = qobject_cast<DialogsManager*>(sender());
    if (!dialogs || !dialogs->agent()) {
        warnPointer("DialogsManager");
        return;
    }
    XIMSSAgent* agent = dialogs->agent();
    layoutFor(agent);
    // Each dialogs manager has at most one chat card at a time, and messages of its different
    // dialogs are gathered on it.
    NotificationChatMessageWidget* card = m_chatMessageCards.value(dialogs);
    for (const auto& note : notes) {
        // The batch ends at the user's own note, or when messages are not to be shown.
        if (!note || note->getFromMe() || !checkFlags(Message)) {
            break;
        }
        // Created with the first message that is to be shown, so a batch with none leaves no empty
        // card behind.
        if (!card) {
            card = new NotificationChatMessageWidget(dialogs, nullptr);
            connect(card, &NotificationBase::finished, this, [this, agent, card, dialogs]() {
                onEventTimeout(agent, card);
                // The entry is removed just when it still refers to this card, so that a newer
                // card of the same manager would keep its place.
                if (m_chatMessageCards.value(dialogs) == card) {
                    m_chatMessageCards.remove(dialogs);
                }
            });
            m_chatMessageCards.insert(dialogs, card);
            m_eventCards.append(card);
            addNotificationWidget(agent, card);
        }
        card->append(note, dialog);
        card->updateTitleAndText();
    }
    // No card was open before, and the batch held nothing to announce.
    if (!card) {
        return;
    }
    // A card made for a batch is shown at once, also when the batch was cut short.
    card->adjustSize();
    card->resetTimer();
    card->displayWithDefaultTimer();
    autoPos();
}

void NotificationManager::onChatV2Message(
    XIMSSAgent* agent, const QString& title, const QString& text, const QPixmap& image, std::function<void()> callback)
{
    if (!checkFlags(Message)) {
        return;
    }
    if (!agent) {
        warnArgument("agent", "' equal nullptr!");
        return;
    }
    auto* card = new NotificationBase(title, text, nullptr);
    // A null picture is allowed; the card then shows its texts without one.
    card->setPixmap(image);
    // An empty function converts to false; such a card ignores clicks and keeps the normal
    // pointer.
    const bool clickable = static_cast<bool>(callback);
    card->setAcceptClicks(clickable);
    card->setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (clickable) {
        // The order matters: the card's account becomes the current one before the chat page is
        // brought forward and the callback runs, and the card is finished last. With the card as
        // context, the connection ends when the card is deleted.
        connect(card, &NotificationBase::clicked, card, [agent, callback, card]() {
            AgentManager::instance()->setCurrentAgentPeer(agent->peer());
            if (NotificationHost* host = NotificationHost::instance()) {
                host->activateChatV2();
            }
            callback();
            card->finishNotification();
        });
    }
    addEvent(agent, card);
    card->adjustSize();
    card->resetTimer();
    card->displayWithDefaultTimer();
    autoPos();
}

void NotificationManager::addEmail(MailManager* mailManager, QSharedPointer<Kestrune::Mail::EMail> email)
{
    if (!email) {
        warnArgument("email", "' equal nullptr!");
        return;
    }
    // A message already read, perhaps on another device, is not announced.
    if (email->isSeen()) {
        return;
    }
    // The comparison is exact and case-sensitive; mail in other folders is logged and not
    // announced.
    if (email->getMailboxName() != QLatin1String("INBOX")) {
        qInfo().noquote() << email->getMailboxName() << "is not an Inbox.";
        return;
    }
    if (!checkFlags(Mail)) {
        return;
    }
    // One card per mail manager collects all its unread mail for as long as it is shown.
    if (NotificationUnreadEmailWidget* card = m_unreadEmailCards.value(mailManager)) {
        card->append(email);
        return;
    }
    auto* card = new NotificationUnreadEmailWidget(mailManager, nullptr);
    XIMSSAgent* agent = mailManager->agent();
    connect(card, &NotificationBase::finished, this, [this, agent, card, mailManager]() {
        onEventTimeout(agent, card);
        // As with the chat card, a newer entry for the same manager is left alone.
        if (m_unreadEmailCards.value(mailManager) == card) {
            m_unreadEmailCards.remove(mailManager);
        }
    });
    m_unreadEmailCards.insert(mailManager, card);
    m_eventCards.append(card);
    addNotificationWidget(agent, card);
    // The card is filled but not yet displayed with its timer; refreshUnreadCard() does that, once
    // for a whole batch.
    card->append(email);
}

void NotificationManager::refreshUnreadCard(MailManager* mailManager)
{
    NotificationUnreadEmailWidget* card = m_unreadEmailCards.value(mailManager);
    // There is no card when every message so far was filtered out, or when the earlier card has
    // ended.
    if (!card) {
        return;
    }
    card->updateTitleAndText();
    card->adjustSize();
    card->resetTimer();
    card->displayWithDefaultTimer();
    autoPos();
}

void NotificationManager::onEmail(QSharedPointer<Kestrune::Mail::EMail> email)
{
    auto* mailManager = qobject_cast<MailManager*>(sender());
    if (!mailManager) {
        warnPointer("mm");
        return;
    }
    addEmail(mailManager, email);
    // Kept separate from adding, so that a list of messages can share the same step.
    refreshUnreadCard(mailManager);
}

void NotificationManager::onEmailList(QVector<QSharedPointer<Kestrune::Mail::EMail>> emails)
{
    if (emails.isEmpty()) {
        return;
    }
    auto* mailManager = qobject_cast<MailManager*>(sender());
    if (!mailManager) {
        warnPointer("mm");
        return;
    }
    for (const auto& email : qAsConst(emails)) {
        addEmail(mailManager, email);
    }
    // After the loop, so ten messages cause one update of the title, size and position instead of
    // ten.
    refreshUnreadCard(mailManager);
}

void NotificationManager::onSubscribeRequest(QSharedPointer<RosterPeer> rosterPeer, const QString& peer)
{
    // One of the two is enough: the roster entry, or the peer's name to look it up by.
    if (!rosterPeer && peer.isEmpty()) {
        warnArgument("peer", "' is empty!");
        return;
    }
    if (!checkFlags(Friend)) {
        return;
    }
    auto* contacts = qobject_cast<ContactsManager*>(sender());
    if (!contacts) {
        warnPointer("ContactsManager");
        return;
    }
    XIMSSAgent* agent = contacts->agent();
    if (!agent) {
        warnPointer("XIMSSAgent");
        return;
    }
    // The contact is sought in three steps: the roster entry that came with the request, then a
    // known contact with this peer, and at last a new object made from the peer alone. The card
    // therefore receives a contact in every case.
    QSharedPointer<Peer> contact = rosterPeer;
    if (!contact) {
        contact = contacts->findPeer(peer, ContactPeerItem::Domain);
    }
    if (!contact) {
        contact = QSharedPointer<Peer>::create(peer, QString());
    }
    auto* card = new NotificationFriendshipOfferWidget(contacts, contact, nullptr);
    addEvent(agent, card);
    card->displayWithDefaultTimer();
    fitWindow();
}

void NotificationManager::onChatInvite(const QString& chatPeer, const QString& toPeer)
{
    // Invitations follow the setting for chat messages, including its sound.
    if (!checkFlags(Message)) {
        return;
    }
    auto* dialogs = qobject_cast<DialogsManager*>(sender());
    if (!dialogs || !dialogs->agent()) {
        warnPointer("DialogsManager");
        return;
    }
    auto* card = new NotificationGroupChatInvitationWidget(toPeer, dialogs, chatPeer, nullptr);
    addEvent(dialogs->agent(), card);
    card->displayWithDefaultTimer();
    fitWindow();
}

void NotificationManager::addLinkCard(const QSharedPointer<Kestrune::Storage::StorageBase>& entry,
    const std::function<XIMSSAgent*()>& agentOf, const char* nameArgument,
    const std::function<NotificationBase*(const QString&)>& makeCard)
{
    LibAssertion::Assert(!entry.isNull(), "storageBase", LIBASSERTION_LOCATION);
    if (!entry) {
        return;
    }
    const QString name = entry->name();
    // Checked before the account and the name, so with these notices switched off nothing further
    // is reported.
    if (!checkFlags(Utility)) {
        return;
    }
    // Called while the slot is still running, since some callers look up sender() inside this
    // function. The functions passed in log their own failure, so a null result ends here without
    // another message.
    XIMSSAgent* agent = agentOf();
    if (!agent) {
        return;
    }
    if (name.isEmpty()) {
        warnArgument(nameArgument, "' is empty!");
        return;
    }
    // The card is made last, when nothing can refuse it any more, so no card is left without an
    // owner.
    NotificationBase* card = makeCard(name);
    addEvent(agent, card);
    card->displayWithDefaultTimer();
    fitWindow();
}

XIMSSAgent* NotificationManager::senderStorageAgent() const
{
    // Two separate warnings tell a wrong sender from a storage manager without an account.
    auto* storage = qobject_cast<StorageManager*>(sender());
    if (!storage) {
        warnPointer("StorageManager");
        return nullptr;
    }
    if (!storage->agent()) {
        warnPointer("XIMSSAgent");
        return nullptr;
    }
    return storage->agent();
}

void NotificationManager::onRevokeLink(QSharedPointer<Kestrune::Storage::StorageBase> entry)
{
    // The three link slots differ in how they find the account, the argument name used in the log
    // and the kind of card; everything else is in addLinkCard().
    addLinkCard(
        entry, [this]() { return senderStorageAgent(); }, "entryName",
        [](const QString& name) { return new NotificationRevokeLinkWidget(name, nullptr); });
}

void NotificationManager::onSharedLink(QSharedPointer<Kestrune::Storage::StorageBase> entry)
{
    addLinkCard(
        entry, [this]() { return senderStorageAgent(); }, "filename",
        [](const QString& name) { return new NotificationSharedEntryLinkWidget(name, nullptr); });
}

void NotificationManager::onCopyLinkToClipboard(QSharedPointer<Kestrune::Storage::StorageBase> entry)
{
    addLinkCard(
        entry,
        []() {
            // Copying belongs to the account the user is working in, so the current account is
            // used and the sender does not matter.
            XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
            if (!agent) {
                warnPointer("XIMSSAgent");
            }
            return agent;
        },
        "filename", [](const QString& name) { return new NotificationEntryLinkCopyWidget(name, nullptr); });
}

QString NotificationManager::reminderText(const Kestrune::Calendars::CalendarEvent& event, const QDateTime& now)
{
    // A negative trigger stands for an event without an alarm; the empty text tells the caller to
    // skip it.
    if (event.alarm().trigger() < 0) {
        return QString();
    }
    const QDateTime start = event.dateStart();
    const QDateTime end = event.dateEnd();
    // An event without a valid end is not taken as over, and an event that ends exactly now is.
    if (end.isValid() && end <= now) {
        // The event is over: nothing to remind of.
        return QString();
    }
    const QString date = start.toString(QStringLiteral("dd.MM"));
    const QString time = start.toString(QStringLiteral("hh:mm"));
    // Strictly before: at the very second of the start this is still false and the text below
    // would count zero seconds.
    if (start < now) {
        return tr("The event is already started \n%1, at %2").arg(date, time);
    }
    // With a start at 14:30 and now at 14:25, secsTo() gives 300 seconds, which the alarm class
    // puts into words.
    return tr("Starts in %1\n%2, at %3").arg(Kestrune::Calendars::Alarm::toLocaleString(now.secsTo(start)), date, time);
}

void NotificationManager::onUpcommingEvents(const QVector<QSharedPointer<Kestrune::Calendars::CalendarEvent>>& events)
{
    if (events.isEmpty()) {
        return;
    }
    auto* calendars = qobject_cast<CalendarsManager*>(sender());
    if (!calendars || !calendars->agent()) {
        warnPointer("CalendarsManager");
        return;
    }
    QDateTime now = QDateTime::currentDateTime();
    // Seconds are cut off so that the remaining time comes out in whole minutes: at 14:25:40 a
    // start at 14:30 is 300 seconds away, not 260.
    now.setTime(QTime(now.time().hour(), now.time().minute()));
    for (const auto& event : events) {
        // An event that cannot be announced (no alarm, already over) is skipped on its own;
        // the events after it still get their reminders.
        // Planning goes by the minute, the start by the clock: a reminder due at the start
        // (an alarm at the start time, or one that came a moment late) says it has started,
        // not "Starts in 0 sec", which it then kept.
        const QDateTime clock = QDateTime::currentDateTime();
        // For a start at 14:30:00 and a clock at 14:30:02, the cut time is 14:30:00 and would not
        // count as started; the clock's time does. A null event gives an empty text and is skipped
        // as well.
        const QString text = event ? reminderText(*event, event->dateStart() < clock ? clock : now) : QString();
        if (text.isEmpty()) {
            continue;
        }
        auto* card = new NotificationNoticeWidget(WithoutBidiControls(event->summary()), text, nullptr);
        // Reminders are permanent, so one that appears while the user is away is still there on
        // return.
        addNotice(calendars->agent(), card, true);
        // Measured in real time again, without the cut to whole minutes, because it sets a timer.
        // A negative value means the event has started and the text already says so.
        const qint64 untilStart = QDateTime::currentDateTime().msecsTo(event->dateStart());
        if (untilStart >= 0) {
            // At its start the reminder says so: it kept "Starts in 5 min" after the start.
            auto* atStart = new QTimer(card);
            atStart->setSingleShot(true);
            // The timer is a child of the card and the card is the context, so nothing fires after
            // the card is deleted. The captured shared pointer keeps the event alive until then.
            connect(atStart, &QTimer::timeout, card, [card, shown = event]() {
                const QString started = reminderText(*shown, QDateTime::currentDateTime());
                // An event that is over by now yields no text, and the card keeps the one it has.
                if (!started.isEmpty()) {
                    card->setText(started);
                }
            });
            // The extra second puts the clock clearly past the start, as the comparison is strict:
            // a start 5 minutes away gives 301000 ms. The cap keeps the value within an int, about
            // 24.8 days; a timer cut short this way writes the time remaining at that moment.
            atStart->start(int(qMin<qint64>(untilStart + 1000, std::numeric_limits<int>::max())));
        }
    }
}

void NotificationManager::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    // As on the cards, the style's background has to be drawn by hand; where nothing is drawn, the
    // translucent window lets the desktop show through.
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
