/*
 * Implements an address field that turns typed, completed or dropped addresses into chips above an
 * input. Text is parsed by addTextAddressPrivate, addAddressPrivate replaces a contact group by
 * its members, and createChip refuses duplicates and picks the chip class. m_chips maps chips to
 * addresses while the flow layout holds their order, so a change to one needs the matching change
 * to the other. The menu actions and the drag work on m_pressedChip, which has to be set before
 * them. Height updates are queued and run after the call that changed the chips.
 */
#include "Forms/UtilityClasses/PeerListSelectorWidget.h"

#include "Forms/UtilityClasses/ContactActions.h"
#include "Forms/UtilityClasses/ContactsModelCompleter.h"
#include "Types/Agent/AgentModules.h"

#include "Forms/UtilityClasses/FlowLayout.h"
#include "Forms/UtilityClasses/ParticipantButton.h"

#include "Agent/AgentManager.h"
#include "Agent/AgentSettings.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/TrustedAddresses.h"
#include "Agent/XIMSSAgent.h"
#include "Types/Contacts/AddressGroupPeer.h"
#include "Utils/MailHelpers.h"
#include "Utils/StringUtils.h"

#include <LibAssertion/ArgumentWarning.h>
#include <LibAssertion/Assert.h>
#include <LibUi/ContextMenuWrappers.h>
#include <LibUi/PopupMenu.h>
#include <QtCore/QDebug>
#include <QtCore/QMimeData>
#include <QtCore/QRegularExpression>
#include <QtGui/QClipboard>
#include <QtGui/QDrag>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCompleter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

using Kestrune::Mail::Address;

namespace {
// Private MIME format of a dragged chip. startDrag writes it, and dragEnterEvent and dropEvent
// turn away data without it, so plain text dragged in is not taken.
const QString ChipFormat = QStringLiteral("application/x-participant-button");
// Height counted for one line of chips when resizeScrollAreaAndScrollToBottom caps the chip area.
// It has to follow the real chip height, or the cap would cut through a line.
constexpr int ChipLineHeight = 24;
} // namespace

// Stacks the scroll area for the chips above the row with the input. The constructor puts the flow
// layout into scrollAreaWidgetContents afterwards, so this has to run first.
void Ui_PeerListSelectorWidget::setupUi(QWidget* widget)
{
    if (widget->objectName().isEmpty())
        widget->setObjectName(QStringLiteral("PeerListSelectorWidget"));
    widget->setAcceptDrops(true);
    vboxLayout = new QVBoxLayout(widget);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    vboxLayout->setSpacing(0);
    vboxLayout->setContentsMargins(0, 0, 0, 0);

    scrollArea = new QScrollArea(widget);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    // Chips wrap instead of scrolling sideways: the resizable contents follow the width of the
    // viewport, and only the height can overflow.
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setWidgetResizable(true);
    scrollArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    // The scroll area takes ownership here, which is why the contents widget was made without a
    // parent.
    scrollArea->setWidget(scrollAreaWidgetContents);
    vboxLayout->addWidget(scrollArea);

    lineEditLayout = new QHBoxLayout();
    lineEditLayout->setObjectName(QStringLiteral("lineEditLayout"));
    lineEditLayout->setSpacing(8);
    lineEdit = new QLineEdit(widget);
    lineEdit->setObjectName(QStringLiteral("lineEdit"));
    lineEdit->setMinimumSize(150, 28);
    lineEdit->setMaximumHeight(28);
    // With its own drops off, a chip dragged over the input goes to the parent widget, whose
    // dropEvent knows the chip format.
    lineEdit->setAcceptDrops(false);
    lineEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    lineEditLayout->addWidget(lineEdit);
    vboxLayout->addLayout(lineEditLayout);
    // Focus given to the whole field lands in the input.
    widget->setFocusProxy(lineEdit);
}

// The order matters: setupUi creates the widgets that the layout and the completer attach to, and
// m_completer must exist before setAgent, which asserts it.
PeerListSelectorWidget::PeerListSelectorWidget(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui_PeerListSelectorWidget>())
{
    ui->setupUi(this);
    m_flowLayout = new FlowLayout(ui->scrollAreaWidgetContents, 0, 4, 4);
    m_flowLayout->setContentsMargins(0, 0, 0, 4);
    // Without chips the area stays hidden; createChip shows it for the first chip and removeButton
    // hides it after the last.
    ui->scrollArea->hide();
    ui->scrollArea->setMaximumHeight(24);
    // Replaces the name given in setupUi, so a style sheet or a lookup by name has to use this
    // one.
    ui->lineEdit->setObjectName(QStringLiteral("lineEditWithoutBorder"));
    LibUi::WrapAsPopupMenu(*ui->lineEdit);
    m_completer = new ContactsModelCompleter(ui->lineEdit, this);
    ui->lineEdit->setCompleter(m_completer);
    ui->lineEdit->installEventFilter(this);
    setAgent(AgentManager::instance()->getCurrentAgent());
    // Queued: the line edit connects to the completion when it gains the focus, after this, and
    // takes the picked text first; the chip is made from that text.
    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this,
        &PeerListSelectorWidget::onCompleterActivated, Qt::QueuedConnection);
    // Emitted on Return and when the focus is lost, so text left in the input becomes chips
    // without a separator.
    connect(ui->lineEdit, &QLineEdit::editingFinished, this, &PeerListSelectorWidget::onEditingFinished);
    connect(ui->lineEdit, &QLineEdit::textChanged, this, &PeerListSelectorWidget::onTextChanged);
}

PeerListSelectorWidget::~PeerListSelectorWidget()
{
    // The line edit, a child, loses its focus while the widget is torn down, after the
    // form is gone: its "editing finished" must not reach this widget then.
    if (ui && ui->lineEdit) {
        ui->lineEdit->removeEventFilter(this);
        disconnect(ui->lineEdit, nullptr, this, nullptr);
    }
}

// Points the chip lookups and the completer at the account. Existing chips keep their class, since
// createChip decides it once. With a null agent createChip goes by the address syntax alone.
void PeerListSelectorWidget::setAgent(Kestrune::Environment::XIMSSAgent* agent)
{
    m_agent = agent;
    LIB_ASSERT(m_completer, "_completer");
    if (m_completer)
        m_completer->setAgent(agent);
}

void PeerListSelectorWidget::setLineEditObjectName(const QString& name)
{
    // Style sheet rules that select by name are matched when a widget is polished, so the style is
    // taken off and applied again for the new name to count.
    ui->lineEdit->setObjectName(name);
    ui->lineEdit->style()->unpolish(ui->lineEdit);
    ui->lineEdit->style()->polish(ui->lineEdit);
}

void PeerListSelectorWidget::addWidget(QWidget* widget)
{
    ui->lineEditLayout->addWidget(widget);
}

QVector<Address> PeerListSelectorWidget::getAddresses() const
{
    // In the order the chips show, which is the order they were added in.
    QVector<Address> addresses;
    // A chip can still sit in the layout after its address has left m_chips: removeButton emits
    // addressRemoved between the two steps. Skipping such a chip keeps a slot on that signal from
    // getting the removed address.
    for (AddressButtonBase* chip : chips()) {
        const auto found = m_chips.constFind(chip);
        if (found != m_chips.cend())
            addresses << found.value();
    }
    return addresses;
}

QList<AddressButtonBase*> PeerListSelectorWidget::chips() const
{
    // Walks the layout because m_chips is ordered by pointer value and cannot tell the display
    // order.
    QList<AddressButtonBase*> list;
    for (int i = 0; i < m_flowLayout->count(); ++i)
        if (auto* chip = qobject_cast<AddressButtonBase*>(m_flowLayout->itemAt(i)->widget()))
            list << chip;
    return list;
}

// Reads the verdict that createChip stored in the chip's class and checks nothing again, so an
// entry judged under an earlier account keeps its result.
QVector<Address> PeerListSelectorWidget::invalidAddresses() const
{
    QVector<Address> invalid;
    for (AddressButtonBase* chip : chips()) {
        if (qobject_cast<ParticipantButtonRed*>(chip))
            invalid << m_chips.value(chip);
    }
    return invalid;
}

void PeerListSelectorWidget::commitTypedText()
{
    // Blanks alone, such as three spaces, are wiped instead of being parsed.
    if (!ui->lineEdit->text().trimmed().isEmpty())
        addTextAddressPrivate(ui->lineEdit->text());
    else
        ui->lineEdit->clear();
}

// Replaces the whole content. Listeners get addressRemoved for each old chip first, even when the
// new address is the same as an old one.
void PeerListSelectorWidget::setAddress(const Address& address)
{
    clear();
    addAddressPrivate(address);
}

void PeerListSelectorWidget::setAddress(const QString& text)
{
    clear();
    addTextAddressPrivate(text);
}

void PeerListSelectorWidget::setAddresses(const QVector<Address>& addresses)
{
    clear();
    for (const Address& address : addresses)
        addAddressPrivate(address);
}

void PeerListSelectorWidget::setAddresses(const QStringList& texts)
{
    // An empty list only warns and leaves the present chips, unlike the overload for Address
    // values, which clears the field.
    if (texts.isEmpty()) {
        LibAssertion::warnInputArgument("addresses", "' is empty!");
        return;
    }
    clear();
    for (const QString& text : texts)
        addTextAddressPrivate(text);
}

void PeerListSelectorWidget::addAddress(const Address& address)
{
    addAddressPrivate(address);
}

void PeerListSelectorWidget::addAddresses(const QList<Address>& addresses)
{
    for (const Address& address : addresses)
        addAddressPrivate(address);
}

// deleteAllButtons removes and signals the chips known to m_chips; clearFlowLayout then drops
// items left in the layout that no map entry stands for.
void PeerListSelectorWidget::clear()
{
    deleteAllButtons();
    clearFlowLayout();
    m_pressedChip = nullptr;
}

void PeerListSelectorWidget::deleteAllButtons()
{
    // A copy of the keys, because removeButton takes entries out of m_chips while the loop runs.
    const auto chipsNow = m_chips.keys();
    for (QToolButton* chip : chipsNow)
        removeButton(chip);
}

void PeerListSelectorWidget::clearFlowLayout()
{
    // takeAt hands the item over, so it is deleted here, and returns null once the layout is
    // empty. The widget is only hidden, as a layout item does not own it.
    while (QLayoutItem* item = m_flowLayout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->hide();
        delete item;
    }
}

// Tells whether the last character ends an entry. "anna;" does, "anna; " with a trailing blank
// does not, so onTextChanged trims first. Empty text warns, so callers rule it out beforehand.
bool PeerListSelectorWidget::isFinishedChars(const QString& text) const
{
    if (text.isEmpty()) {
        LibAssertion::warnInputArgument("source", "' is empty!");
        return false;
    }
    return text.endsWith(QLatin1Char(',')) || text.endsWith(QLatin1Char('/')) || text.endsWith(QLatin1Char(';'));
}

// Makes chips during typing, as soon as a separator ends the entry. Adding clears the input, which
// calls this slot again with empty text; the early return ends that round.
void PeerListSelectorWidget::onTextChanged(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    bool finished = false;
    if (trimmed.startsWith(QLatin1Char('"')) || trimmed.startsWith(QLatin1Char('\''))) {
        // In a quoted name a separator counts only after the closing quote. While "Doe, is being
        // typed the comma belongs to the name; at "Doe, J", the quote at position 7 is followed by
        // a comma and the entry is finished.
        const QRegularExpression closing(QStringLiteral("%1\\s*[,/;]$").arg(trimmed.at(0)));
        // A match at 0 would be the opening quote itself, so a lone quote followed by a comma does
        // not count.
        finished = trimmed.lastIndexOf(closing) > 0;
    } else {
        finished = isFinishedChars(trimmed);
    }
    if (finished)
        addTextAddressPrivate(trimmed);
}

void PeerListSelectorWidget::onEditingFinished()
{
    if (!ui->lineEdit->text().isEmpty())
        addTextAddressPrivate(ui->lineEdit->text());
    if (QCompleter* completer = ui->lineEdit->completer())
        if (completer->popup() && completer->popup()->isVisible())
            completer->complete();
}

void PeerListSelectorWidget::onCompleterActivated()
{
    // Losing the focus makes the line edit emit editingFinished, so onEditingFinished may already
    // have made the chip and emptied the input. The direct call below covers an input that had no
    // focus to lose.
    ui->lineEdit->clearFocus();
    addTextAddressPrivate(ui->lineEdit->text());
    ui->lineEdit->setFocus(Qt::OtherFocusReason);
}

QList<AddressButtonBase*> PeerListSelectorWidget::addTextAddressPrivate(const QString& text)
{
    return addAddressesPrivate(StringUtils::parseAddressesText(text));
}

// The result holds a null for each entry that made no chip, such as a duplicate, so the elements
// need a check before use. Empty entries are left out.
QList<AddressButtonBase*> PeerListSelectorWidget::addAddressesPrivate(const QStringList& addresses)
{
    QList<AddressButtonBase*> made;
    for (const QString& entry : addresses)
        if (!entry.isEmpty())
            made << addAddressPrivate(Address::createFrom(entry));
    return made;
}

AddressButtonBase* PeerListSelectorWidget::addAddressPrivate(const Address& address)
{
    return addAddressPrivate(address.getPeer(), address.getRealName());
}

// Typed, set and dropped addresses all pass through here. For a group the result is what
// createChip gave for the last non-null member: null if that one was a duplicate or the group had
// none. It does not stand for the whole group.
AddressButtonBase* PeerListSelectorWidget::addAddressPrivate(const QString& peerText, const QString& realName)
{
    if (peerText.isEmpty()) {
        LibAssertion::warnInputArgument("address", "' is empty!");
        return nullptr;
    }
    // The contact lookup leaves out one trailing separator, so "sales;" is searched as "sales".
    const QString text = isFinishedChars(peerText) ? peerText.chopped(1) : peerText;
    // The selector's own account; without its contacts the address rules alone decide.
    ContactsManager* contacts = m_agent ? m_agent->getPlugin<ContactsManager>() : nullptr;
    const QSharedPointer<Peer> record = contacts ? contacts->findPeer(text) : QSharedPointer<Peer>();
    AddressButtonBase* chip = nullptr;
    if (const auto group = record.dynamicCast<AddressGroupPeer>()) {
        const auto members = group->members();
        for (const auto& member : members)
            if (member)
                chip = createChip(member->getPeer(), member->getDisplayName());
    } else {
        chip = createChip(peerText, realName);
    }
    // Done even when no chip came out, so a duplicate does not stay in the input.
    ui->lineEdit->clear();
    // The entry is done: what was offered for it goes too (clearing the input does not close
    // the pop-up, only typing does).
    if (m_completer && m_completer->popup()->isVisible())
        m_completer->popup()->hide();
    return chip;
}

// Creates a chip, files it in m_chips and the layout and announces it. The first check that holds
// picks the class: blue for a contact in the Domain scope, default for a trusted mail address, the
// outside warning for another mail address, red for the rest. An empty peer or a duplicate gives
// null.
AddressButtonBase* PeerListSelectorWidget::createChip(const QString& peer, const QString& realName)
{
    if (peer.isEmpty()) {
        LibAssertion::warnInputArgument("peer", "' is empty!");
        return nullptr;
    }
    const Address address = Address::create(peer, realName);
    // Whole addresses are compared here, while removeAddress goes by the peer alone.
    for (const Address& existing : qAsConst(m_chips)) {
        if (existing == address) {
            qWarning().noquote() << QStringLiteral("Address %1 already exists!").arg(address.toString());
            return nullptr;
        }
    }
    ContactsManager* contacts = m_agent ? m_agent->getPlugin<ContactsManager>() : nullptr;
    AddressButtonBase* chip = nullptr;
    // Contacts come before the address syntax, so a peer that is no mail address still gets a blue
    // chip when the domain knows it.
    if (contacts && contacts->findPeer(peer, ContactsManager::Domain)) {
        chip = new ParticipantButtonBlue(address, this);
    } else if (AppUtils::MailHelpers::isEMailAddress(peer)) {
        const bool trusted = m_agent && m_agent->settings() && m_agent->settings()->trustedAddresses().hasMatch(peer);
        if (trusted) {
            chip = new ParticipantButtonDefault(address, this);
        } else {
            // Emitted before the chip exists: a slot that calls getAddresses does not find the
            // address yet, and addressAdded follows later.
            Q_EMIT outsideDomainAddressAdded(address);
            chip = new ParticipantButtonWarningOutsideAddressDomain(address, this);
        }
    } else {
        chip = new ParticipantButtonRed(address, this);
    }
    chip->setAddress(address);
    // Has to be asked before the insert, after which the map is no longer empty.
    if (m_chips.isEmpty())
        ui->scrollArea->show();
    m_chips.insert(chip, address);
    m_flowLayout->addWidget(chip);
    // Shown once it sits in the chip area: the layout would show a moved-in chip only later,
    // and a click meanwhile would reach the input beneath instead of the chip.
    chip->show();
    Q_EMIT addressAdded(address);
    // Queued, so after three addresses added in a row the posted calls run with all three chips in
    // the layout. The method is found by name and has to stay a slot called exactly this.
    QMetaObject::invokeMethod(this, "resizeScrollAreaAndScrollToBottom", Qt::QueuedConnection);
    connectChip(chip);
    return chip;
}

void PeerListSelectorWidget::connectChip(AddressButtonBase* chip)
{
    // A clicked or tabbed-to chip takes the keyboard, so that Delete and Backspace remove it.
    chip->setFocusPolicy(Qt::StrongFocus);
    // Brings the chip's key presses to eventFilter, which acts on them only while the chip is in
    // m_chips.
    chip->installEventFilter(this);
    connect(chip, &ParticipantButtonBase::rightClicked, this, &PeerListSelectorWidget::onParticipantRightClicked);
    connect(chip, &QAbstractButton::pressed, this, &PeerListSelectorWidget::onParticipantPressed);
}

void PeerListSelectorWidget::removeFocusedChip(QToolButton* chip)
{
    // With chips A, B and C, removing B at position 1 leaves A and C, and C gets the focus.
    // Removing C at position 2 leaves two chips, so the input gets it. An unknown chip has
    // position -1 and ends there too.
    const QList<AddressButtonBase*> shown = chips();
    const int position = shown.indexOf(static_cast<AddressButtonBase*>(chip));
    removeButton(chip);
    // The keyboard moves on to the chip that took its place, or back to the input.
    const QList<AddressButtonBase*> left = chips();
    if (position >= 0 && position < left.size())
        left.at(position)->setFocus(Qt::OtherFocusReason);
    else
        ui->lineEdit->setFocus(Qt::OtherFocusReason);
}

// Fits the chip area to its lines, up to m_maxVisibleLines, and scrolls to the end, where new
// chips are added. With the bottom margin of 4 and two lines the limit is 4 + 2 * 24 = 52 plus one
// spacing; a layout that needs less gets just that.
void PeerListSelectorWidget::resizeScrollAreaAndScrollToBottom()
{
    ui->scrollAreaWidgetContents->adjustSize();
    const QMargins margins = m_flowLayout->contentsMargins();
    const int limit = margins.top() + margins.bottom() + m_maxVisibleLines * ChipLineHeight
        + m_flowLayout->spacing() * (m_maxVisibleLines - 1);
    const int needed = m_flowLayout->heightForWidth(ui->scrollAreaWidgetContents->width());
    ui->scrollArea->setMaximumHeight(limit < needed ? limit : needed);
    ui->scrollArea->verticalScrollBar()->setValue(ui->scrollArea->verticalScrollBar()->maximum());
    // Caps the field as a whole as well, so a surrounding layout cannot stretch it beyond the
    // chips and the input.
    setMaximumHeight(ui->scrollArea->maximumHeight() + ui->lineEdit->height());
}

// Takes a chip out of m_chips, the layout and m_pressedChip. When addressRemoved is emitted the
// map has already lost the address, so hasAddresses and getAddresses give the new state to its
// slots.
void PeerListSelectorWidget::removeButton(QToolButton* chip)
{
    if (!chip) {
        LibAssertion::warnInputArgument("QToolButton", "' equal nullptr!");
        return;
    }
    chip->hide();
    const Address address = m_chips.take(chip);
    Q_EMIT addressRemoved(address);
    m_flowLayout->removeWidget(chip);
    QMetaObject::invokeMethod(this, "resizeScrollAreaAndScrollToBottom", Qt::QueuedConnection);
    if (m_chips.isEmpty())
        ui->scrollArea->hide();
    if (m_pressedChip == chip)
        m_pressedChip = nullptr;
    // Deferred, since the call can come from eventFilter while the chip's own key event is being
    // delivered; Qt still uses the object then.
    chip->deleteLater();
}

void PeerListSelectorWidget::removeAddress(const Address& address)
{
    for (auto it = m_chips.cbegin(); it != m_chips.cend(); ++it) {
        // Only the peer counts; a differing display name does not prevent the match. removeButton
        // changes the map and invalidates the iterator, so the loop has to end right after it.
        if (it.value().getPeer() == address.getPeer()) {
            removeButton(it.key());
            return;
        }
    }
}

void PeerListSelectorWidget::uncheckAll()
{
    for (QToolButton* chip : m_chips.keys()) {
        // Unchecking goes first, as setChecked does nothing on a button that is not checkable.
        chip->setChecked(false);
        chip->setCheckable(false);
    }
}

// Serves two kinds of watched object. On a chip, Delete and Backspace remove it at once. In an
// empty input, Backspace first marks the last chip and removes it on the second press. Keys
// handled here return true and do not reach the widget; other events go on as usual.
bool PeerListSelectorWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* chip = qobject_cast<AddressButtonBase*>(watched); chip && m_chips.contains(chip)) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
                removeFocusedChip(chip);
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched == ui->lineEdit) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            QLayoutItem* lastItem
                = m_flowLayout->count() > 0 ? m_flowLayout->itemAt(m_flowLayout->count() - 1) : nullptr;
            auto* last = lastItem ? qobject_cast<QToolButton*>(lastItem->widget()) : nullptr;
            // Delete removes the chip that Backspace has marked.
            if (key->key() == Qt::Key_Delete && ui->lineEdit->text().isEmpty() && last && last->isChecked()) {
                removeButton(last);
                return true;
            }
            if (key->key() == Qt::Key_Backspace && ui->lineEdit->text().isEmpty()) {
                if (last) {
                    if (last->isChecked()) {
                        removeButton(last);
                    } else {
                        // setChecked is ignored on a button that is not checkable, so the two
                        // calls need this order.
                        last->setCheckable(true);
                        last->setChecked(true);
                    }
                }
                return true;
            }
            // A key that gets this far withdraws the mark, so a marked chip goes only if the very
            // next key press confirms it.
            if (last && last->isChecked()) {
                last->setChecked(false);
                last->setCheckable(false);
            }
            break;
        }
        case QEvent::FocusOut:
            uncheckAll();
            Q_EMIT focusOut();
            break;
        case QEvent::WindowDeactivate:
            uncheckAll();
            break;
        case QEvent::FocusIn:
            Q_EMIT focusIn();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PeerListSelectorWidget::onParticipantRightClicked()
{
    auto* chip = qobject_cast<AddressButtonBase*>(sender());
    // Set before createMenu, whose trust check and actions read m_pressedChip.
    m_pressedChip = chip;
    if (!chip)
        return;
    LibUi::PopupMenu* menu = createMenu(chip->address());
    menu->exec(mapToGlobal(QPoint(0, chip->height() - 1)) + QPoint(0, 8));
    delete menu;
    if (chip)
        chip->update();
}

// The address passed in only gives the disabled title line. The trust entries appear if the
// account may change its list and the pressed peer does not match it yet; the chat entry needs the
// chats module.
LibUi::PopupMenu* PeerListSelectorWidget::createMenu(const Address& address)
{
    auto* menu = new LibUi::PopupMenu(this);
    menu->createAction(address.getPeer())->setEnabled(false);
    menu->addSeparator();
    connect(menu->createAction(tr("Copy E-mail address")), &QAction::triggered, this,
        &PeerListSelectorWidget::onCopyActionClicked);
    connect(menu->createAction(tr("Copy name and E-mail address")), &QAction::triggered, this,
        &PeerListSelectorWidget::onCopyNameEmailActionClicked);
    const Address pressed = m_chips.value(qobject_cast<QToolButton*>(m_pressedChip.data()));
    if (m_agent && m_agent->settings()) {
        TrustedAddresses& trusted = m_agent->settings()->trustedAddresses();
        if (trusted.canChange() && !trusted.hasMatch(pressed.getPeer())) {
            menu->addSeparator();
            connect(menu->createAction(tr("Trust Address")), &QAction::triggered, this,
                [this]() { trustAddressOrDomain(TrustAddress); });
            connect(menu->createAction(tr("Trust Domain")), &QAction::triggered, this,
                [this]() { trustAddressOrDomain(TrustDomain); });
        }
    }
    // Calls come with the calls module; chats are started by the main window.
    if (m_agent && AgentModules(m_agent->modules()).hasChats()) {
        menu->addSeparator();
        connect(
            menu->createAction(tr("Chat")), &QAction::triggered, this, &PeerListSelectorWidget::onChatActionClicked);
    }
    menu->addSeparator();
    connect(
        menu->createAction(tr("Delete")), &QAction::triggered, this, &PeerListSelectorWidget::onDeleteActionClicked);
    return menu;
}

void PeerListSelectorWidget::onChatActionClicked()
{
    const Address pressed = m_chips.value(qobject_cast<QToolButton*>(m_pressedChip.data()));
    if (pressed.getPeer().isEmpty() || !m_agent)
        return;
    AgentManager* agents = AgentManager::instance();
    // Makes the field's account the current one first if another is active, so the chat starts
    // from the account this field works with.
    if (!m_agent->peer().isEmpty() && m_agent->peer() != agents->getCurrentAgentPeer())
        agents->setCurrentAgentPeer(m_agent->peer());
    if (const auto& start = ContactActions::instance().startChat)
        start(m_agent, pressed.getPeer());
}

void PeerListSelectorWidget::onDeleteActionClicked()
{
    // m_pressedChip is a QPointer and turns null when the chip is deleted, so a late call finds
    // nothing to remove.
    if (auto* chip = qobject_cast<QToolButton*>(m_pressedChip.data()))
        removeButton(chip);
    m_pressedChip = nullptr;
}

void PeerListSelectorWidget::onCopyActionClicked()
{
    auto* chip = qobject_cast<QToolButton*>(m_pressedChip.data());
    // The map check also skips a chip that was removed and only waits for its deferred deletion.
    if (!chip || !m_chips.contains(chip))
        return;
    QGuiApplication::clipboard()->setText(m_chips.value(chip).getPeer());
}

void PeerListSelectorWidget::onCopyNameEmailActionClicked()
{
    auto* chip = qobject_cast<QToolButton*>(m_pressedChip.data());
    if (!chip || !m_chips.contains(chip))
        return;
    QGuiApplication::clipboard()->setText(m_chips.value(chip).toString());
}

// Stores the pressed peer or its domain as trusted and swaps the chip for a default one, as the
// look is fixed by the class. The new chip is appended: trusting A in A, B gives B, A. Listeners
// get addressRemoved and then addressAdded for the same address.
void PeerListSelectorWidget::trustAddressOrDomain(Trust kind)
{
    auto* old = qobject_cast<QToolButton*>(m_pressedChip.data());
    if (!old || !m_chips.contains(old) || !m_agent || !m_agent->settings())
        return;
    const Address address = m_chips.value(old);
    TrustedAddresses& trusted = m_agent->settings()->trustedAddresses();
    if (kind == TrustDomain)
        trusted.trustDomain(address.getPeer());
    else
        trusted.trustAddress(address.getPeer());
    auto* chip = new ParticipantButtonDefault(address, this);
    connectChip(chip);
    // Done by hand and not through removeButton, which would hide the chip area if this were the
    // only chip.
    m_chips.remove(old);
    m_flowLayout->removeWidget(old);
    old->hide();
    old->deleteLater();
    Q_EMIT addressRemoved(address);
    chip->show();
    m_chips.insert(chip, address);
    m_flowLayout->addWidget(chip);
    m_pressedChip = chip;
    Q_EMIT addressAdded(address);
    QMetaObject::invokeMethod(this, "resizeScrollAreaAndScrollToBottom", Qt::QueuedConnection);
}

void PeerListSelectorWidget::onParticipantPressed()
{
    auto* chip = qobject_cast<AddressButtonBase*>(sender());
    LibAssertion::Assert(chip != nullptr, "chip", "This function must not be called directly!", LIBASSERTION_LOCATION);
    if (!chip)
        return;
    m_pressedChip = chip;
    // Kept in the chip's own coordinates as the start point from which mouseMoveEvent measures.
    m_pressPosition = chip->mapFromGlobal(QCursor::pos());
    m_dragPixmap = chip->grab();
}

// Turns a press into a drag once the cursor is far enough from m_pressPosition. manhattanLength
// adds both directions, so with a start distance of 10, moving 6 right and 4 down is enough.
void PeerListSelectorWidget::mouseMoveEvent(QMouseEvent* event)
{
    auto* chip = qobject_cast<AddressButtonBase*>(m_pressedChip.data());
    if (chip && (event->buttons() & Qt::LeftButton)
        && (chip->mapFromGlobal(QCursor::pos()) - m_pressPosition).manhattanLength()
            >= QApplication::startDragDistance())
        startDrag();
    QWidget::mouseMoveEvent(event);
}

void PeerListSelectorWidget::startDrag()
{
    auto* chip = qobject_cast<AddressButtonBase*>(m_pressedChip.data());
    if (!chip)
        return;
    auto* data = new QMimeData;
    data->setData(ChipFormat, chip->address().toString().toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(m_dragPixmap);
    // Returns only after the drag has ended. By then a receiving dropEvent may have removed the
    // chip from this field, so nothing is removed here and the chip is not used after this line.
    drag->exec(Qt::MoveAction);
    m_pressPosition = QPoint();
    m_dragPixmap = QPixmap();
}

void PeerListSelectorWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(ChipFormat))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PeerListSelectorWidget::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(ChipFormat)) {
        event->ignore();
        return;
    }
    QByteArray payload = event->mimeData()->data(ChipFormat);
    // The text ends at the first zero byte: "anna", a zero and "x" give "anna". Without a zero
    // byte the data is used whole.
    const int end = payload.indexOf('\0');
    if (end >= 0)
        payload.truncate(end);
    const QString text = QString::fromUtf8(payload);
    if (text.isEmpty()) {
        qWarning() << "DropEvent has matching format, but data is empty!";
        return;
    }
    // childAt gives the innermost widget under the cursor, so the index stays -1 unless that is a
    // chip.
    QWidget* target = childAt(event->pos());
    int index = -1;
    for (int i = 0; target && i < m_flowLayout->count(); ++i)
        if (m_flowLayout->itemAt(i)->widget() == target)
            index = i;
    const Address address = Address::createFrom(text);
    // The source gives up its chip first. Within one field the source is this widget, and
    // createChip would otherwise refuse the address as a duplicate. A drag from another kind of
    // widget casts to null and nothing is removed.
    if (auto* source = qobject_cast<PeerListSelectorWidget*>(event->source()))
        source->removeAddress(address);
    if (AddressButtonBase* chip = addAddressPrivate(address)) {
        // createChip appended the chip, so it is moved to the drop position afterwards.
        m_flowLayout->moveWidget(index, chip);
        m_flowLayout->invalidate();
        event->acceptProposedAction();
    } else {
        qWarning().noquote() << "Failed to create widget for address" << address.toString();
    }
}
