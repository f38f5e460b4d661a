/*
 * Builds and drives the window in which a mail is written. The constructor makes the rows, fills
 * the sender list from the accounts, hands the window's account to the address fields,
 * attachments, editor and contact list, and connects the signals. Choosing another sender runs
 * onAgentChanged(), which gives the new account to the same parts and puts in its signature. These
 * steps share _agent, so it is set before the sender list is filled, and the list is filled before
 * its change signal is connected. The security and notification choices live in flags, from which
 * the buttons and menu items are brought up to date.
 */
#include "Forms/MailWidget/MailWriter/MailWriterWidget.h"
#include "Forms/MailWidget/MailWriter/MailWriterWidgetController.h"

#include "Forms/MailWidget/ScheduledMailWidgets/ScheduledMailWriterWidget.h"
#include "RichTextEdit/RichTextEdit.h"
#include "RichTextEdit/Ui_RichTextEdit.h"

#include "Agent/AgentManager.h"
#include "Agent/AgentSettings.h"
#include "Agent/Connection/XIMSSUrls.h"
#include "Agent/Modules/Storage/UploadManager.h"
#include "Agent/XIMSSAgent.h"
#include "Crypto/CryptoManager.h"
#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"
#include "Forms/UtilityClasses/CompactContactSelectionWidget.h"
#include "Forms/UtilityClasses/ErrorMessageWidget.h"
#include "Forms/UtilityClasses/PeerListSelectorWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/WarningOutsideAddressDomainWidget.h"
#include "HtmlEditor/EditWebView.h"
#include "Mail/MailManager.h"
#include "Mail/MailSettings.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/HtmlUtils.h"

#include "Application/Settings/GuiApplicationSettings.h"
#include "LibFontAwesome/FontAwesome.h"
#include "LibUi/ContextMenuIcon.h"
#include "LibUi/PopupMenu.h"
#include "LibUi/PopupWidget.h"
#include "LibUi/ToolbarButton.h"

#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QShortcut>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidgetAction>

using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::Address;
using Kestrune::Mail::AddressCollection;
using Kestrune::Mail::EMail;

namespace {

// The height of an address field's first line: its input line, or its row of address chips.
constexpr int FieldLineHeight = 28;
// Lower than FieldLineHeight: once an address field holds a chip, the labels and the button beside
// it shrink from 28 to this height to stay level with it.
constexpr int ChipLineHeight = 24;

// The list is made at first use and holds guarded pointers. A composer deletes itself when it is
// closed, and its entry then turns null instead of dangling, until openWidgets() sweeps it out.
QList<QPointer<MailWriterWidget>>& created()
{
    static QList<QPointer<MailWriterWidget>> widgets;
    return widgets;
}

// Makes one framed row of the form and hands its label back through the reference. The frame's
// layout is a QHBoxLayout, and callers count on that: they cast frame->layout() without a check to
// add their field.
QFrame* addRow(QDialog* window, QVBoxLayout* layout, const QString& name, QLabel*& label)
{
    auto* frame = new QFrame(window);
    frame->setObjectName(name);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(12, 4, 12, 4);
    label = new QLabel(frame);
    label->setMinimumWidth(64);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Level with the first line of the field beside it: address fields grow downwards.
    label->setFixedHeight(FieldLineHeight);
    row->addWidget(label, 0, Qt::AlignTop);
    layout->addWidget(frame);
    return frame;
}

LibUi::ToolbarButton* addButton(QWidget* parent, QHBoxLayout* row, const QString& name)
{
    auto* button = new LibUi::ToolbarButton(parent);
    button->setObjectName(name);
    row->addWidget(button);
    return button;
}

// The frame has to come from addRow(), as the cast of its layout is not checked. The stretch of 1
// gives the field the width that the label and any button in the row leave over.
PeerListSelectorWidget* addAddressField(QFrame* frame, const QString& name)
{
    auto* field = new PeerListSelectorWidget(frame);
    field->setObjectName(name);
    qobject_cast<QHBoxLayout*>(frame->layout())->addWidget(field, 1);
    return field;
}

/// The texts of the "subValue" elements of a preference's XML value, entities decoded
/// (an identity "Sales <sales@example.test>" is stored as "Sales &lt;sales@example.test&gt;").
QStringList subValues(const QString& xml)
{
    QStringList values;
    // The wrapper supplies the single root element XML requires, since the value may hold several
    // elements side by side. Malformed text sets the reader's error, which makes atEnd() true: the
    // loop ends and the texts read before that point are kept. An empty value gives an empty list.
    QXmlStreamReader reader(QStringLiteral("<v>%1</v>").arg(xml));
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("subValue")) {
            // Nested elements are read through instead of raising an error, so their text becomes
            // part of the value.
            values << reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        }
    }
    return values;
}

} // namespace

/// The sender identities of an account: its own address with its full name, then the
/// "UserFrom" address and the "UserFroms" addresses. The own address is the default.
AddressCollection identityAddresses(XIMSSAgent* agent)
{
    // A null agent gives an empty list. Otherwise the account's own address is put in first, and
    // both fillFromBox() and setAgent() rely on that when they take the first identity as the
    // default sender.
    AddressCollection addresses;
    if (!agent) {
        return addresses;
    }
    // Without connection information the name is empty, but the own address is still added.
    const QString realName = agent->getConnectionInfo() ? agent->getConnectionInfo()->getRealName() : QString();
    addresses << Address(agent->peer(), realName);
    if (auto* prefs = agent->getPlugin<PrefSettingsManager>()) {
        QStringList extra;
        const QString from = prefs->value(QStringLiteral("UserFrom")).trimmed();
        if (!from.isEmpty()) {
            extra << from;
        }
        extra << subValues(prefs->value(QStringLiteral("UserFroms")));
        for (const QString& text : qAsConst(extra)) {
            // An entry from which no address can be read is dropped, so that it does not turn up
            // as a sender without an address.
            const Address address = Address::createFrom(text);
            if (!address.getPeer().isEmpty()) {
                addresses << address;
            }
        }
    }
    return addresses;
}

// Lays the widgets out from top to bottom: tool bar, sender, To, Cc, Bcc, subject, two banners and
// the editor, whose stretch gives it the height left over. The texts are set at the end, when the
// widgets they belong to exist. Signals are left to the constructor of the window.
void Ui_MailWriterWidget::setupUi(QDialog* window)
{
    window->setObjectName(QStringLiteral("MailWriterWidget"));
    window->resize(860, 680);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    toolbar = new QFrame(window);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    toolbar->setFixedHeight(60);
    auto* tools = new QHBoxLayout(toolbar);
    tools->setSpacing(8);
    tools->setContentsMargins(8, 0, 8, 0);
    toolButtonSave = addButton(toolbar, tools, QStringLiteral("toolButtonSave"));
    tools->addStretch();
    toolButtonAttachments = addButton(toolbar, tools, QStringLiteral("toolButtonAttachments"));
    toolButtonIncludeAttachments = addButton(toolbar, tools, QStringLiteral("toolButtonIncludeAttachments"));
    toolButtonEncryption = addButton(toolbar, tools, QStringLiteral("toolButtonEncryption"));
    toolButtonNotification = addButton(toolbar, tools, QStringLiteral("toolButtonNotification"));
    labelSendingAnimation = new QLabel(toolbar);
    labelSendingAnimation->setObjectName(QStringLiteral("labelSendingAnimation"));
    tools->addWidget(labelSendingAnimation);
    tools->addStretch();
    toolButtonSend = addButton(toolbar, tools, QStringLiteral("toolButtonSend"));
    layout->addWidget(toolbar);

    frameFrom = addRow(window, layout, QStringLiteral("frameFrom"), labelFrom);
    comboBoxFrom = new QComboBox(frameFrom);
    comboBoxFrom->setObjectName(QStringLiteral("comboBoxFrom"));
    comboBoxFrom->setFixedHeight(FieldLineHeight);
    qobject_cast<QHBoxLayout*>(frameFrom->layout())->addWidget(comboBoxFrom, 1, Qt::AlignTop);

    frameTo = addRow(window, layout, QStringLiteral("frameTo"), labelTo);
    addressTo = addAddressField(frameTo, QStringLiteral("addressTo"));
    toolButtonAdditionalTo = new QToolButton(frameTo);
    toolButtonAdditionalTo->setObjectName(QStringLiteral("toolButtonAdditionalTo"));
    toolButtonAdditionalTo->setCheckable(true);
    toolButtonAdditionalTo->setAutoRaise(true);
    toolButtonAdditionalTo->setFixedHeight(FieldLineHeight);
    qobject_cast<QHBoxLayout*>(frameTo->layout())->addWidget(toolButtonAdditionalTo, 0, Qt::AlignTop);
    frameCC = addRow(window, layout, QStringLiteral("frameCC"), labelCc);
    addressCc = addAddressField(frameCC, QStringLiteral("addressCc"));
    frameBCC = addRow(window, layout, QStringLiteral("frameBCC"), labelBcc);
    addressBcc = addAddressField(frameBCC, QStringLiteral("addressBcc"));

    frameSubject = addRow(window, layout, QStringLiteral("frameSubject"), labelSubject);
    lineEditSubject = new QLineEdit(frameSubject);
    lineEditSubject->setObjectName(QStringLiteral("lineEditSubject"));
    lineEditSubject->setFixedHeight(FieldLineHeight);
    qobject_cast<QHBoxLayout*>(frameSubject->layout())->addWidget(lineEditSubject, 0, Qt::AlignTop);
    toolButtonAttention = new QToolButton(frameSubject);
    toolButtonAttention->setObjectName(QStringLiteral("toolButtonAttention"));
    toolButtonAttention->setCheckable(true);
    toolButtonAttention->setAutoRaise(true);
    // The button takes the focus by a click but not by the Tab key, so tabbing out of the subject
    // passes over it.
    toolButtonAttention->setFocusPolicy(Qt::ClickFocus);
    toolButtonAttention->setIconSize(QSize(18, 18));
    toolButtonAttention->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolButtonAttention->setFixedHeight(FieldLineHeight);
    qobject_cast<QHBoxLayout*>(frameSubject->layout())->addWidget(toolButtonAttention, 0, Qt::AlignTop);

    warningWidget = new WarningOutsideAddressDomainWidget(window);
    warningWidget->setObjectName(QStringLiteral("warningWidget"));
    layout->addWidget(warningWidget);
    errorWidget = new ErrorMessageWidget(window);
    errorWidget->setObjectName(QStringLiteral("errorWidget"));
    layout->addWidget(errorWidget);
    richTextEdit = new RichTextEdit(window);
    richTextEdit->setObjectName(QStringLiteral("richTextEdit"));
    layout->addWidget(richTextEdit, 1);
    retranslateUi(window);
}

// Runs again from changeEvent() when the language changes, so it sets fixed texts only. The
// subject line gets a new placeholder here, and what was typed into it stays.
void Ui_MailWriterWidget::retranslateUi(QDialog*)
{
    toolButtonSave->setText(MailWriterWidget::tr("Save"));
    toolButtonAttachments->setText(MailWriterWidget::tr("Attachments"));
    toolButtonIncludeAttachments->setText(MailWriterWidget::tr("Include Attachments"));
    toolButtonEncryption->setText(MailWriterWidget::tr("Secure"));
    toolButtonNotification->setText(MailWriterWidget::tr("Notification"));
    toolButtonSend->setText(MailWriterWidget::tr("Send"));
    toolButtonSend->setToolTip(MailWriterWidget::tr("Send"));
    toolButtonSave->setToolTip(MailWriterWidget::tr("Save draft"));
    toolButtonAttachments->setToolTip(MailWriterWidget::tr("Attach files"));
    toolButtonAttention->setText(MailWriterWidget::tr("Important"));
    toolButtonAttention->setToolTip(MailWriterWidget::tr("Priority"));
    labelSendingAnimation->setText(MailWriterWidget::tr("Sending…"));
    labelFrom->setText(MailWriterWidget::tr("From:"));
    labelTo->setText(MailWriterWidget::tr("To:"));
    toolButtonAdditionalTo->setText(MailWriterWidget::tr("Cc/Bcc"));
    toolButtonAdditionalTo->setToolTip(MailWriterWidget::tr("Add carbon copy to email"));
    labelCc->setText(MailWriterWidget::tr("Cc:"));
    labelBcc->setText(MailWriterWidget::tr("Bcc:"));
    labelSubject->setText(MailWriterWidget::tr("Subject:"));
    lineEditSubject->setPlaceholderText(MailWriterWidget::tr("Subject"));
}

MailWriterWidget::MailWriterWidget(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui_MailWriterWidget>())
{
    ui->setupUi(this);
    // Makes this a window of its own even when it has a parent.
    setWindowFlags(Qt::Window);
    // Replaces the name given in setupUi(): from here on, a lookup or a style rule for
    // "lineEditSubject" no longer finds this field.
    ui->lineEditSubject->setObjectName(QStringLiteral("lineEditWithoutBorder"));
    setWindowTitle(tr("Maerlune"));
    // Closing deletes the window, so a pointer kept beyond that must be a guarded one, as in
    // created().
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);

    _attachmentsContainer = new AttachmentsContainerWidget(this);
    _attachmentsContainer->setAttachmentsEditable(true);
    _closeShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this);
    _closeShortcut->setContext(Qt::WindowShortcut);
    // The shortcut goes through close(), so it takes the same way as the close button of the title
    // bar.
    connect(_closeShortcut, &QShortcut::activated, this, &QWidget::close);

    ui->richTextEdit->addWidget(_attachmentsContainer);
    ui->richTextEdit->setComposerHelper(_composerHelper);
    // The page's own size wish (800 × 600) would be the body's minimum: the window could not
    // be lower than the screen. The body scrolls; it needs only a few lines.
    ui->richTextEdit->form().webView->setMinimumSize(200, 120);
    _attachmentsContainer->hide();
    ui->labelSendingAnimation->hide();
    connect(ui->lineEditSubject, &QLineEdit::textChanged, this,
        [this](const QString& text) { setWindowTitle(text.isEmpty() ? tr("Maerlune") : text); });

    // One popup with one contact list serves all three address fields. It has to exist before
    // addContactPicker() is called, which connects each picker button to the hiding of this popup.
    _contactSelectionPopup = new LibUi::PopupWidget(this);
    _contactSelection = new CompactContactSelectionWidget;
    _contactSelectionPopup->setWidget(_contactSelection);

    // Read before fillFromBox(), which preselects the entry that belongs to _agent.
    _agent = AgentManager::instance()->getCurrentAgent();
    connect(AgentManager::instance(), &AgentManager::agentRemoved, this, &MailWriterWidget::onAgentRemoved);
    fillFromBox();
    _attachmentsContainer->init(_agent);
    for (PeerListSelectorWidget* field : { ui->addressTo, ui->addressCc, ui->addressBcc }) {
        field->setAgent(_agent);
    }
    _contactSelection->setAgent(_agent);
    // The shared contact list does not know for which field it was opened. The chosen addresses go
    // to the field that had the focus last, as noted by the handlers in addContactPicker().
    connect(_contactSelection, &CompactContactSelectionWidget::selected, this, [this](const QList<Address>& addresses) {
        if (!_lastFocusedPeerSelectorWidget) {
            qWarning() << "Assertion failed: _lastFocusedPeerSelectorWidget";
            return;
        }
        _lastFocusedPeerSelectorWidget->addAddresses(addresses);
    });
    for (PeerListSelectorWidget* field : { ui->addressTo, ui->addressCc, ui->addressBcc }) {
        addContactPicker(field);
    }
    ui->richTextEdit->setCompleterAgent(_agent);
    // Connected after the list is filled and the parts above have their account, so
    // onAgentChanged() runs for later changes and not while the window is being built.
    connect(ui->comboBoxFrom, qOverload<int>(&QComboBox::currentIndexChanged), this, &MailWriterWidget::onAgentChanged);
    // The Cc/Bcc button starts unchecked, so both rows begin hidden and the tab order leads from
    // To to the subject.
    changeTabOrderForAdditionalAddresses(ui->toolButtonAdditionalTo->isChecked());
    // The option menus are made further down. These two calls settle the flags first, and the menu
    // items then start with the check marks that match them.
    applySignAndEncryptionSettings(_agent);
    applyNotificationSettings();
    initButtonIcons();
    ui->toolButtonSend->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter));
    ui->toolButtonSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // The shortcuts set above are added to the tips in the platform's own spelling, for example
    // "Save draft (Ctrl+S)", so they must be assigned before this loop.
    for (LibUi::ToolbarButton* button : { ui->toolButtonSend, ui->toolButtonSave }) {
        button->setToolTip(
            QStringLiteral("%1 (%2)").arg(button->toolTip(), button->shortcut().toString(QKeySequence::NativeText)));
    }
    connect(ui->toolButtonIncludeAttachments, &LibUi::AbstractButton::clicked, this,
        &MailWriterWidget::onToolButtonIncludeAttachmentsClicked);
    ui->toolButtonIncludeAttachments->hide();
    connect(_attachmentsContainer, &AttachmentsContainerWidget::attachmentsChanged, this,
        &MailWriterWidget::updateAttachmentArea);
    enableGui();
    ui->errorWidget->hide();
    ui->warningWidget->hide();
    for (PeerListSelectorWidget* field : { ui->addressTo, ui->addressCc, ui->addressBcc }) {
        connect(field, &PeerListSelectorWidget::outsideDomainAddressAdded, ui->warningWidget, &QWidget::hide);
        connect(field, &PeerListSelectorWidget::addressAdded, this, &MailWriterWidget::showForeignDomainBannerIfNeeded);
    }
    connect(ui->warningWidget, &WarningOutsideAddressDomainWidget::closed, ui->warningWidget, &QWidget::hide);
    // Each added or removed address runs checkEmpty() again, and so do the changes of subject,
    // body and sender connected below.
    for (PeerListSelectorWidget* field : findChildren<PeerListSelectorWidget*>()) {
        connect(field, &PeerListSelectorWidget::addressAdded, this, &MailWriterWidget::checkEmpty);
        connect(field, &PeerListSelectorWidget::addressRemoved, this, &MailWriterWidget::checkEmpty);
    }
    connect(ui->lineEditSubject, &QLineEdit::textChanged, this, &MailWriterWidget::checkEmpty);
    // Pairs each address field with the widgets that stand on its first line and follow its
    // height. The first address added takes them from 28 to 24, and removing the last one brings
    // them back to 28.
    const std::pair<PeerListSelectorWidget*, QList<QWidget*>> rows[] = {
        { ui->addressTo, { ui->labelTo, ui->toolButtonAdditionalTo } },
        { ui->addressCc, { ui->labelCc } },
        { ui->addressBcc, { ui->labelBcc } },
    };
    // The handler below copies field and widgets into itself: the table is a local that is gone
    // when the signals fire, and C++17 does not let a lambda capture a structured binding by its
    // plain name.
    for (const auto& [field, beside] : rows) {
        // With chips the field's first line is the row of chips, else its input line.
        const auto level = [field = field, beside = beside]() {
            const int height = field->getAddresses().isEmpty() ? FieldLineHeight : ChipLineHeight;
            for (QWidget* widget : beside) {
                widget->setFixedHeight(height);
            }
        };
        connect(field, &PeerListSelectorWidget::addressAdded, this, level);
        connect(field, &PeerListSelectorWidget::addressRemoved, this, level);
    }
    connect(ui->richTextEdit, &RichTextEdit::textChanged, this, &MailWriterWidget::checkEmpty);
    connect(ui->richTextEdit, &RichTextEdit::formattingChanded, this, &MailWriterWidget::onFormattingChanged);
    connect(ui->richTextEdit, &RichTextEdit::imagesAdded, this, &MailWriterWidget::insertImage);
    connect(ui->richTextEdit, &RichTextEdit::pastedImage, this, &MailWriterWidget::pasteImage);
    connect(ui->richTextEdit, &RichTextEdit::pastedFile, this, &MailWriterWidget::pasteFile);
    connect(ui->comboBoxFrom, qOverload<int>(&QComboBox::currentIndexChanged), this, &MailWriterWidget::checkEmpty);
    GuiApplicationSettings::instance()->loadSettings(this, QStringLiteral("MailWriterWidget"), false);

    // Made before connectAutoSave(), which passes the account's period to
    // onAutoSavePeriodChanged() at once.
    _autoSaveTimer = new QTimer(this);
    _autoSaveTimer->setObjectName(QStringLiteral("AutoSaveTimer"));
    connect(_autoSaveTimer, &QTimer::timeout, this, &MailWriterWidget::onAutoSaveTimeout);
    enableScheduledDeliveryIfAvailable();
    connectAutoSave();
    connect(ui->toolButtonAdditionalTo, &QToolButton::clicked, this, &MailWriterWidget::onAdditionalToToggled);
    connect(ui->toolButtonSend, &LibUi::AbstractButton::clicked, this, &MailWriterWidget::onSendClicked);
    connect(ui->toolButtonSave, &LibUi::AbstractButton::clicked, this, &MailWriterWidget::onSaveClicked);
    setContextMenuForAttachments();
    setContextMenuForSecurity();
    setContextMenuForNotification();
    // Key presses arrive at the inner input of an address field, its focus proxy, so the filter is
    // installed there and not on the field. eventFilter() compares with the same proxies.
    for (PeerListSelectorWidget* field : { ui->addressTo, ui->addressCc, ui->addressBcc }) {
        if (QWidget* input = field->focusProxy()) {
            input->installEventFilter(this);
        }
    }
    ui->lineEditSubject->installEventFilter(this);
    ui->richTextEdit->form().webView->installEventFilter(this);
    // The signals above report later changes only, so the first check is made by hand.
    checkEmpty();
}

// The child widgets still exist in this body, as the base class deletes them afterwards, so the
// settings can be taken from the live window.
MailWriterWidget::~MailWriterWidget()
{
    GuiApplicationSettings::instance()->saveSettings(this, false);
    clearConnections();
}

// The way to make a composer that takes part in the bookkeeping: the constructor alone neither
// enters it in the list behind openWidgets() nor hands it to the controller.
MailWriterWidget* MailWriterWidget::createMailWriterWidget(QWidget* parent)
{
    auto* widget = new MailWriterWidget(parent);
    created().append(widget);
    if (MailWriterWidgetController* controller = MailWriterWidgetController::instance()) {
        controller->add(widget);
        // The main window that owns the controller announces the program's end; each window
        // asks for itself after the controller's question for several windows.
        QObject* host = controller->parent();
        // The class of the host is not known here, so the signal is looked up and connected by
        // name. A host without it is passed over, which spares a failed connect(). The direct
        // connection runs onAboutToQuit() within the emission, before the host goes on with its
        // work.
        if (host && host->metaObject()->indexOfSignal("aboutToQuit()") >= 0)
            connect(host, SIGNAL(aboutToQuit()), widget, SLOT(onAboutToQuit()), Qt::DirectConnection);
    }
    return widget;
}

// Returns the windows that still exist, in the order in which they were made.
QList<MailWriterWidget*> MailWriterWidget::openWidgets()
{
    QList<MailWriterWidget*> widgets;
    for (const QPointer<MailWriterWidget>& widget : qAsConst(created())) {
        if (widget) {
            widgets.append(widget);
        }
    }
    // Removed after the loop and not inside it, because changing the list would invalidate the
    // iterators the loop is using.
    created().removeAll(nullptr);
    return widgets;
}

// Adds one entry for each identity of each account. The text is the identity and the data is the
// account's own address, so an account with three identities gives three entries with equal data,
// through which onAgentChanged() finds the account.
void MailWriterWidget::fillFromBox()
{
    // The first item added to an empty combo box becomes the current one by itself. With the
    // signals blocked, neither that nor the choice at the end counts as a change of sender.
    const QSignalBlocker blocker(ui->comboBoxFrom);
    int current = -1;
    for (XIMSSAgent* agent : AgentManager::instance()->getAgents()) {
        const AddressCollection identities = identityAddresses(agent);
        for (int i = 0; i < identities.size(); ++i) {
            ui->comboBoxFrom->addItem(identities.at(i).toString(), agent->peer());
            // Only the first identity of the window's account is remembered for the preselection;
            // its further identities are offered but not chosen.
            if (agent == _agent && i == 0) {
                current = ui->comboBoxFrom->count() - 1;
            }
        }
    }
    if (current >= 0) {
        ui->comboBoxFrom->setCurrentIndex(current);
    }
}

// Cuts the window off from the settings of the account it has followed so far. The handles are
// dropped as well, so the list afterwards holds connections of the next account alone.
void MailWriterWidget::clearConnections()
{
    for (const QMetaObject::Connection& connection : qAsConst(_agentConnections)) {
        disconnect(connection);
    }
    _agentConnections.clear();
}

// Makes the window follow the auto-save period of its account. The connection is noted in
// _agentConnections, so clearConnections() must run before this is called for another account, or
// changes made to the former account's period would still arrive.
void MailWriterWidget::connectAutoSave()
{
    MailManager* manager = _agent ? _agent->getPlugin<MailManager>() : nullptr;
    // A window without an account is accepted silently, while an account without a mail manager is
    // logged. In both cases no period is followed.
    if (!manager) {
        if (_agent) {
            qWarning() << "manager";
        }
        return;
    }
    const auto settings = manager->getSettings();
    if (!settings) {
        qWarning() << "settings";
        return;
    }
    _agentConnections << connect(settings.data(), &Kestrune::Mail::MailSettings::autoSavePeriodChanged, this,
        &MailWriterWidget::onAutoSavePeriodChanged);
    // The signal reports changes only, so the period in force now is passed on by hand.
    onAutoSavePeriodChanged(settings->autoSavePeriod());
}

// Moves the window to the account of the chosen sender. The old connections go first, and _agent
// is replaced before the parts are given it. Switching between two identities of one account
// yields the same _agent but still runs through all the steps, so the signature is put in afresh.
void MailWriterWidget::onAgentChanged()
{
    clearConnections();
    initButtonIcons();
    // There is no current entry once the last one has been removed from the list.
    if (ui->comboBoxFrom->currentIndex() < 0) {
        return;
    }
    const QString name = ui->comboBoxFrom->currentData(Qt::UserRole).toString();
    _agent = AgentManager::instance()->getAgent(name);
    _attachmentsContainer->init(_agent);
    for (PeerListSelectorWidget* field : { ui->addressTo, ui->addressCc, ui->addressBcc }) {
        field->setAgent(_agent);
    }
    ui->richTextEdit->setCompleterAgent(_agent);
    enableScheduledDeliveryIfAvailable();
    _contactSelection->setAgent(_agent);
    // Without an account the parts above have been told so, and the steps that serve an account
    // are skipped.
    if (_agent) {
        enableGui();
        insertSignature();
        connectAutoSave();
    }
}

void MailWriterWidget::onFormattingChanged(bool)
{
    // The signature follows the mode: its HTML and pictures, or its plain text.
    insertSignature();
    checkEmpty();
}

// Takes out all identities of the removed account. After a removal the next entry moves to the
// same index, so i advances only past entries that stay: with A, A, B and A removed, index 0 is
// emptied twice and B then stands there. Removing the current entry makes the combo box pick
// another, which runs onAgentChanged().
void MailWriterWidget::onAgentRemoved(const QString& name)
{
    for (int i = 0; i < ui->comboBoxFrom->count();) {
        if (ui->comboBoxFrom->itemData(i, Qt::UserRole).toString() == name) {
            ui->comboBoxFrom->removeItem(i);
        } else {
            ++i;
        }
    }
}

// Selects the entry for the account's first identity and returns true. A null agent or an identity
// missing from the list returns false and leaves the window as it was.
bool MailWriterWidget::setAgent(XIMSSAgent* agent)
{
    if (!agent) {
        return false;
    }
    const AddressCollection identities = identityAddresses(agent);
    if (identities.isEmpty()) {
        qWarning().noquote() << QStringLiteral("Identity is not set for account '%1'! Available identities: %2.")
                                    .arg(agent->peer(), identities.toString());
        return false;
    }
    const QString text = identities.first().toString();
    // The entry is looked up by its full text, case included, so the identity must still read as
    // it did when fillFromBox() made the list. A name changed since then is not found and ends in
    // the warning below.
    const int index = ui->comboBoxFrom->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        QStringList entries;
        for (int i = 0; i < ui->comboBoxFrom->count(); ++i) {
            entries << QStringLiteral("{ text: '%1', data: '%2' }")
                           .arg(ui->comboBoxFrom->itemText(i), ui->comboBoxFrom->itemData(i).toString());
        }
        qWarning().noquote() << QStringLiteral("Failed to find address '%1'! Available addresses: %2.")
                                    .arg(text,
                                        QStringLiteral("[ ") + entries.join(QLatin1Char(',')) + QStringLiteral(" ]"));
        return false;
    }
    // If the index changes, onAgentChanged() runs within this call and replaces _agent.
    // applyNotificationSettings() reads _agent, so it has to come after this line, or it would
    // take the preferences of the former account.
    ui->comboBoxFrom->setCurrentIndex(index);
    applySignAndEncryptionSettings(agent);
    applyNotificationSettings();
    return true;
}

// Locks the buttons and shows the sending label; enableGui() is the counterpart with the same list
// of buttons. The Secure button is not among them, as it is governed by the certificate.
void MailWriterWidget::disableGui()
{
    ui->labelSendingAnimation->show();
    for (LibUi::ToolbarButton* button :
        { ui->toolButtonSave, ui->toolButtonSend, ui->toolButtonNotification, ui->toolButtonAttachments }) {
        button->setEnabled(false);
    }
}

// Unlocks the buttons and then settles the Secure button, which is available only if the account
// has a certificate of its own. It also runs at the start and after a change of sender. Without an
// account the Secure button stays as it is.
void MailWriterWidget::enableGui()
{
    ui->labelSendingAnimation->hide();
    for (LibUi::ToolbarButton* button :
        { ui->toolButtonSave, ui->toolButtonSend, ui->toolButtonNotification, ui->toolButtonAttachments }) {
        button->setEnabled(true);
    }
    if (!_agent) {
        return;
    }
    auto* crypto = _agent->getPlugin<CryptoManager>();
    if (crypto && crypto->hasOwnCertificate()) {
        ui->toolButtonEncryption->setEnabled(true);
        ui->toolButtonEncryption->setToolTip(QString());
    } else {
        // Both flags are cleared before the button is locked. Signing chosen under an account with
        // a certificate would otherwise remain on after switching to one without, and the person
        // could no longer untick it.
        _encrypt = false;
        _sign = false;
        onSecureChecked();
        ui->toolButtonEncryption->setEnabled(false);
        ui->toolButtonEncryption->setToolTip(tr("This option is disabled because no certificates are installed."));
    }
}

// Shows or hides the Cc and Bcc rows together and relinks the tab order to match: To, Cc, Bcc,
// subject when they are shown, and To directly to the subject when they are not.
void MailWriterWidget::changeTabOrderForAdditionalAddresses(bool show)
{
    ui->frameCC->setVisible(show);
    ui->frameBCC->setVisible(show);
    if (show) {
        setTabOrder(ui->addressTo, ui->addressCc);
        setTabOrder(ui->addressCc, ui->addressBcc);
        setTabOrder(ui->addressBcc, ui->lineEditSubject);
    } else {
        setTabOrder(ui->addressTo, ui->lineEditSubject);
    }
}

// The button goes away once it has been used, so a second click cannot fold the rows, and any
// addresses in them, out of sight.
void MailWriterWidget::onAdditionalToToggled(bool checked)
{
    changeTabOrderForAdditionalAddresses(checked);
    ui->toolButtonAdditionalTo->hide();
}

void MailWriterWidget::initButtonIcons()
{
    using LibFontAwesome::Glyph;
    ui->toolButtonAttachments->setFontAwesomeIcon(Glyph(0xF0C6));
    // Back to the picture for sending at once. onAgentChanged() comes through here too, so a
    // scheduled look does not carry over to another sender.
    setSendIcon(false);
    ui->toolButtonSave->setFontAwesomeIcon(Glyph(0xF0C7));
    ui->toolButtonEncryption->setFontAwesomeIcon(Glyph(0xF3ED));
    ui->toolButtonNotification->setFontAwesomeIcon(Glyph(0xF0F3));
    ui->toolButtonIncludeAttachments->setFontAwesomeIcon(Glyph(0xF0C5));
    ui->toolButtonAttention->setIcon(LibUi::MakeContextMenuIcon(Glyph(0xF06A), QColor(QStringLiteral("#E5484D"))));
}

// Also the handler of scheduleSentToggled, so the picture changes together with the choice made in
// the schedule widget.
void MailWriterWidget::setSendIcon(bool scheduled)
{
    ui->toolButtonSend->setSvgIcon(scheduled ? QStringLiteral(":/Resources/Images/MailWidget/icon-send-on-delay.svg")
                                             : QStringLiteral(":/Resources/Images/MailWidget/icon-send.svg"));
    // The state is kept on the button as a dynamic property as well, where it can be read without
    // comparing pictures.
    ui->toolButtonSend->setProperty("scheduled", scheduled);
}

// Puts a picker button beside an address field and ties it to the shared popup. The button appears
// when the field gets the focus, which also marks the field as the target for the chosen contacts.
// The popup must have been made before.
void MailWriterWidget::addContactPicker(PeerListSelectorWidget* field)
{
    auto* row = qobject_cast<QBoxLayout*>(field->parentWidget() ? field->parentWidget()->layout() : nullptr);
    if (!row) {
        qWarning() << "Assertion failed: layout";
        return;
    }
    auto* button = new QFontIconButton(field->parentWidget());
    button->setObjectName(field->objectName() + QStringLiteral("ContactPicker"));
    button->setIcon(LibFontAwesome::Glyph(0xF500));
    button->setIconSize(QSize(18, 18));
    button->setCheckable(true);
    button->setToolTip(tr("Choose from contacts"));
    button->setFixedHeight(FieldLineHeight);
    button->hide();
    // Placed directly after the field, so in the To row it stands before the Cc/Bcc button.
    row->insertWidget(row->indexOf(field) + 1, button, 0, Qt::AlignTop);
    _contactPickerButtons << button;
    connect(field, &PeerListSelectorWidget::focusIn, this, [this, field, button] {
        button->show();
        _lastFocusedPeerSelectorWidget = field;
    });
    // A checked button stays visible although the field has lost the focus. It is unchecked again
    // when the popup is about to hide.
    connect(field, &PeerListSelectorWidget::focusOut, button, [button] {
        if (!button->isChecked())
            button->hide();
    });
    connect(_contactSelectionPopup, &LibUi::PopupWidget::aboutToHide, button, [button] { button->setChecked(false); });
    connect(button, &QAbstractButton::clicked, this, [this, field] {
        QWidget* frame = field->parentWidget();
        // The popup hangs from the lower edge of the row, 16 short of its right edge. With the
        // row's corner at 900, 200 on the screen and a popup 300 wide, it opens at 584, 200.
        const QPoint corner = frame->mapToGlobal(QPoint(frame->width() - 1, frame->height() - 1));
        _contactSelectionPopup->popup(
            QPoint(corner.x() - _contactSelectionPopup->sizeHintWithoutShadow().width() - 16, corner.y()));
    });
}

// Sends on Ctrl with either Enter key; the shortcut of the Send button names Key_Enter alone, the
// one on the keypad. Other keys go to QWidget and not to QDialog, whose handler would close the
// window on Escape and press a default button on Enter.
void MailWriterWidget::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && event->modifiers().testFlag(Qt::ControlModifier)) {
        onSendClicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Shrinks the window to the free area of its screen and moves it inside. For a free area of 1280 ×
// 600 at the origin, 40 are kept for the title bar, so a window of 860 × 680 becomes 860 × 560.
void MailWriterWidget::fitToScreen()
{
    // There may be no native window yet, in which case the primary screen is used.
    QScreen* screen = windowHandle() ? windowHandle()->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    // Room for the frame and title bar, which the geometry does not count.
    const QRect available = screen->availableGeometry().adjusted(0, 0, 0, -40);
    // The minimum size is itself cut to the free area before it is applied. The result is
    // therefore never larger than the screen allows, and qBound() below gets a lower limit that
    // does not exceed its upper one.
    const QSize size
        = this->size().boundedTo(available.size()).expandedTo(minimumSizeHint().boundedTo(available.size()));
    QRect placed(pos(), size);
    if (!available.contains(placed)) {
        // QRect::right() is the last column inside the area, hence the + 1. In an area 1280 wide
        // starting at 0, a window 860 wide placed at 1000 moves to 1279 - 860 + 1 = 420.
        placed.moveTopLeft(QPoint(qBound(available.left(), placed.left(), available.right() - size.width() + 1),
            qBound(available.top(), placed.top(), available.bottom() - size.height() + 1)));
    }
    setGeometry(placed);
}

void MailWriterWidget::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!_focusPlaced) {
        // Once: later shows (a restored minimised window) keep where the person was.
        _focusPlaced = true;
        fitToScreen();
        // Done at the first show and not in the constructor, because callers fill in addresses,
        // subject and body between the two, and the choice of the field depends on them.
        placeInitialFocus();
    }
}

void MailWriterWidget::placeInitialFocus()
{
    firstEmptyField()->setFocus(Qt::OtherFocusReason);
}

// Finds where writing goes on. An address in any of the three fields counts as a recipient, so a
// mail with only a Cc and no subject starts in the subject, and one with both starts in the body.
QWidget* MailWriterWidget::firstEmptyField() const
{
    if (!ui->addressTo->hasAddresses() && !ui->addressCc->hasAddresses() && !ui->addressBcc->hasAddresses()) {
        return ui->addressTo;
    }
    if (ui->lineEditSubject->text().isEmpty()) {
        return ui->lineEditSubject;
    }
    return ui->richTextEdit->form().webView;
}

// Passes the focus on as the Enter key does: To, Cc, Bcc, subject, body. Cc is skipped while its
// row is hidden, and Bcc needs no such test because both rows are shown together. A widget outside
// this chain, the body included, moves nothing.
void MailWriterWidget::moveOnFrom(QWidget* field)
{
    QWidget* next = nullptr;
    if (field == ui->addressTo) {
        next = ui->frameCC->isVisible() ? static_cast<QWidget*>(ui->addressCc) : ui->lineEditSubject;
    } else if (field == ui->addressCc) {
        next = ui->addressBcc;
    } else if (field == ui->addressBcc) {
        next = ui->lineEditSubject;
    } else if (field == ui->lineEditSubject) {
        next = ui->richTextEdit->form().webView;
    }
    if (next) {
        // The Tab reason makes a line edit select its text, just as if it had been reached by the
        // Tab key.
        next->setFocus(Qt::TabFocusReason);
    }
}

// Watches key presses in the address inputs, the subject and the body. Ctrl+Tab leaves the body,
// since a plain Tab belongs to the editor there, and Enter moves from a field to the next one.
bool MailWriterWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter on the keypad carries the keypad modifier. Without it both Enter keys pass the
    // comparison with NoModifier below.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (watched == ui->richTextEdit->form().webView && modifiers.testFlag(Qt::ControlModifier)
        && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
        // Shift with Tab usually arrives as Key_Backtab, but a Tab with the Shift modifier is
        // treated alike. Both go back to the subject, and the forward way follows the window's tab
        // order.
        if (key->key() == Qt::Key_Backtab || modifiers.testFlag(Qt::ShiftModifier)) {
            ui->lineEditSubject->setFocus(Qt::BacktabFocusReason);
        } else {
            focusNextPrevChild(true);
        }
        // The key is used up here, so the editor does not act on it as well.
        return true;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        QWidget* field = nullptr;
        // A press is seen with the inner input as its target, so it is traced back to the address
        // field that owns it, which is what moveOnFrom() expects.
        for (PeerListSelectorWidget* address : { ui->addressTo, ui->addressCc, ui->addressBcc }) {
            if (watched == address->focusProxy()) {
                field = address;
            }
        }
        if (watched == ui->lineEditSubject) {
            field = ui->lineEditSubject;
        }
        if (field) {
            // After the field has taken what was typed (an address becomes a chip).
            QPointer<QWidget> guard(field);
            // Runs in a later turn of the event loop, while the key itself still goes on to the
            // field below. The guard covers a field deleted in between, and the focus is left
            // alone if the field has lost it by then. hasFocus() follows the focus proxy, so it
            // also works for address fields.
            QMetaObject::invokeMethod(
                this,
                [this, guard]() {
                    if (guard && guard->hasFocus()) {
                        moveOnFrom(guard);
                    }
                },
                Qt::QueuedConnection);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void MailWriterWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        const QString title = windowTitle();
        ui->retranslateUi(this);
        setWindowTitle(title);
    }
    QDialog::changeEvent(event);
}

// Keeps the attachment strip visible only while it holds something, then checks the window again,
// as attachments may have come or gone. Runs on each attachmentsChanged.
void MailWriterWidget::updateAttachmentArea()
{
    _attachmentsContainer->setVisible(_attachmentsContainer->hasAttachments());
    checkEmpty();
}

// Copies the attachments of the mail being answered into this one. The button disappears in either
// case, so they are not added twice by another click; without such a mail nothing is copied.
void MailWriterWidget::onToolButtonIncludeAttachmentsClicked()
{
    if (_replyEmail) {
        _attachmentsContainer->setCopyMimeAttachments(_replyEmail->getMIME());
        updateAttachmentArea();
    }
    ui->toolButtonIncludeAttachments->hide();
}

// ---- options

void MailWriterWidget::applySignAndEncryptionSettings(XIMSSAgent* agent)
{
    // Works on the agent passed in and not on _agent. Only the signing flag is set from the
    // preferences; the encryption flag is not touched.
    if (!agent) {
        return;
    }
    MailManager* manager = agent->getPlugin<MailManager>();
    const auto settings = manager ? manager->getSettings() : nullptr;
    auto* crypto = agent->getPlugin<CryptoManager>();
    // The preference only ever turns signing on; it never clears a choice.
    if (settings && settings->sendMailSigned() && crypto && crypto->hasOwnCertificate()) {
        _sign = true;
        onSecureChecked();
    }
}

// Unlike signing, both flags are overwritten, so a choice made before is replaced by the account's
// preferences. Without an account, manager or settings both are off.
void MailWriterWidget::applyNotificationSettings()
{
    MailManager* manager = _agent ? _agent->getPlugin<MailManager>() : nullptr;
    const auto settings = manager ? manager->getSettings() : nullptr;
    _deliveryNotification = settings && settings->notifyDelivered();
    _readNotification = settings && settings->notifyRead();
    updateNotificationButton();
}

namespace {

/// Sets an item's check mark from its flag without running its toggled handler.
void showFlag(QAction* action, bool on)
{
    // An item that has not been made yet is skipped. The signals are blocked because the toggled
    // handlers call the very methods that use this helper, and they would be entered again.
    if (action && action->isChecked() != on) {
        const QSignalBlocker block(action);
        action->setChecked(on);
    }
}

} // namespace

// Brings the button and both menu items in line with the flags, so it is called after each change
// of _encrypt or _sign. The button looks pressed if either is on: signing alone is enough.
void MailWriterWidget::onSecureChecked()
{
    ui->toolButtonEncryption->setChecked(_encrypt || _sign);
    showFlag(_encryptAction, _encrypt);
    showFlag(_signAction, _sign);
}

// The same for the notification flags: either of them marks the button, and each item shows its
// own.
void MailWriterWidget::updateNotificationButton()
{
    ui->toolButtonNotification->setChecked(_deliveryNotification || _readNotification);
    showFlag(_deliveryNotificationAction, _deliveryNotification);
    showFlag(_readNotificationAction, _readNotification);
}

namespace {

/// The drop-down of an option button: opens centred under the whole button and stays open
/// while its items are toggled.
LibUi::PopupMenu* optionMenu(LibUi::ToolbarButton* button)
{
    button->setMenuHorizontalPosition(LibUi::AbstractButton::MenuHorizontalPosition::Center);
    button->setMenuButtonDecorative(true);
    button->setCheckable(true);
    LibUi::PopupMenu* menu = button->menu();
    if (menu)
        menu->setCloseOnTrigger(false);
    return menu;
}

// The check mark is set before the caller connects the toggled signal, so the starting state does
// not run the handler.
QAction* optionItem(LibUi::PopupMenu* menu, const QString& text, bool on)
{
    QAction* action = menu->createAction(text);
    action->setCheckable(true);
    action->setChecked(on);
    return action;
}

} // namespace

// Called after the preferences have set the flags, which give the items their starting marks.
// Later a toggled item writes its flag first and then lets onSecureChecked() refresh the button
// from both.
void MailWriterWidget::setContextMenuForSecurity()
{
    LibUi::PopupMenu* menu = optionMenu(ui->toolButtonEncryption);
    if (!menu) {
        return;
    }
    _encryptAction = optionItem(menu, tr("Encrypt the email"), _encrypt);
    _signAction = optionItem(menu, tr("Sign the email"), _sign);
    connect(_encryptAction, &QAction::toggled, this, [this](bool on) {
        _encrypt = on;
        onSecureChecked();
    });
    connect(_signAction, &QAction::toggled, this, [this](bool on) {
        _sign = on;
        onSecureChecked();
    });
}

// Built like the security menu: each item writes one flag, and updateNotificationButton() derives
// the look of the button from the two.
void MailWriterWidget::setContextMenuForNotification()
{
    LibUi::PopupMenu* menu = optionMenu(ui->toolButtonNotification);
    if (!menu) {
        return;
    }
    _deliveryNotificationAction = optionItem(menu, tr("Delivery Notification"), _deliveryNotification);
    _readNotificationAction = optionItem(menu, tr("Read Notification"), _readNotification);
    connect(_deliveryNotificationAction, &QAction::toggled, this, [this](bool on) {
        _deliveryNotification = on;
        updateNotificationButton();
    });
    connect(_readNotificationAction, &QAction::toggled, this, [this](bool on) {
        _readNotification = on;
        updateNotificationButton();
    });
}

void MailWriterWidget::enableScheduledDeliveryIfAvailable()
{
    // The Send button offers a later delivery only where the server accepts one; a new
    // account starts again with sending at once.
    ui->toolButtonSend->clearMenu();
    setSendIcon(false);
    // The menu has already been cleared above, so each early return from here on leaves a button
    // that simply sends at once.
    if (!_agent) {
        return;
    }
    MailManager* manager = _agent->getPlugin<MailManager>();
    if (!manager) {
        qWarning() << "Assertion failed: mailManager";
        return;
    }
    if (!manager->hasMaxPostponeDelay()) {
        return;
    }
    // The widget is created when it is first needed and not again while the pointer is set, so its
    // signal is not connected a second time.
    if (!_scheduledMailWriterWidget) {
        _scheduledMailWriterWidget = new ScheduledMailWriterWidget(manager, this);
        connect(_scheduledMailWriterWidget, &ScheduledMailWriterWidget::scheduleSentToggled, this,
            &MailWriterWidget::setSendIcon);
    }
    // Made without a parent, as the call below hands the ownership to the menu.
    auto* action = new QWidgetAction(nullptr);
    action->setDefaultWidget(_scheduledMailWriterWidget);
    ui->toolButtonSend->menu()->addActionAndTakeOwnership(action);
}

// ---- signature and foreign-domain banner

void MailWriterWidget::insertSignature()
{
    // The pictures of the signature put in before go with it.
    ++_signatureSerial;
    // The serial raised above also covers pictures that are still on their way: their handlers
    // compare it with the one they started with and discard a late upload.
    for (const QString& uploadId : qAsConst(_signatureImageUploadIds)) {
        _attachmentsContainer->removeAttachment(uploadId);
    }
    _signatureImageUploadIds.clear();
    _signatureHtml.clear();

    MailManager* manager = _agent ? _agent->getPlugin<MailManager>() : nullptr;
    const auto settings = manager ? manager->getSettings() : nullptr;
    if (!settings) {
        return;
    }
    // The signature of the window's own account, never of the account shown elsewhere.
    // Only the HTML signature is markup; a plain one is always shown as text.
    const bool html = ui->richTextEdit->isFormattingEnabled() && settings->hasHTMLSignature();
    // An HTML signature has its runs of white space, line breaks included, reduced to single
    // blanks. With formatting off, or without an HTML signature, the plain text is used with its
    // special characters converted, so a bracket in it cannot act as a tag.
    const QString signature = html ? settings->htmlSignature().simplified()
                                   : AppUtils::HTML::replaceSpecialSymbolsToHtml(settings->plainSignature());
    uploadSignatureImages(signature);
}

// Puts the signature into the editor, at once if it holds no embedded pictures. Otherwise each
// picture is uploaded, and the handlers swap its element for a link as the uploads finish; the
// text goes in after the last of them.
void MailWriterWidget::uploadSignatureImages(const QString& signature)
{
    // The working copy that the handlers rewrite. The matches are taken from the parameter, which
    // stays unchanged meanwhile.
    _signatureHtml = signature;
    // Pictures kept inside the signature as data: they travel as inline parts of the
    // message, so each is uploaded and its element pointed at the uploaded file.
    static const QRegularExpression picture(
        QStringLiteral("<img\\s+src=\\\\?\"\\s*data:\\w+\\/\\w+;base64,([A-Za-z0-9\\+\\/=]+)\\s*\\\\?\"\\s*>"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::MultilineOption);
    // Only an element whose single attribute is a quoted src with base64 data matches. The type
    // must consist of word characters, so a picture of type image/svg+xml does not match because
    // of its plus sign and stays in the text as it is.
    QList<QRegularExpressionMatch> matches;
    for (auto it = picture.globalMatch(signature); it.hasNext();) {
        matches << it.next();
    }
    if (matches.isEmpty()) {
        ui->richTextEdit->insertSignature(_signatureHtml);
        return;
    }
    // Each handler takes this number along. If insertSignature() has run again by the time an
    // upload ends, the numbers differ.
    const int serial = _signatureSerial;
    const auto connection = _agent->getConnectionInfo();
    bool uploading = false;
    for (const QRegularExpressionMatch& match : qAsConst(matches)) {
        // The first capture is the base64 text alone. If nothing can be decoded from it, the
        // picture is skipped and its element stays as data.
        const QByteArray bytes = QByteArray::fromBase64(match.captured(1).toLatin1());
        if (bytes.isEmpty()) {
            continue;
        }
        // Private temporary file, removed once the server has it.
        const QString path = AppUtils::FileSystem::getTemporaryFilePath(
            AppUtils::FileSystem::getTemporaryFilePathTemplate(QStringLiteral("signature"), QStringLiteral(".png")),
            bytes);
        if (path.isEmpty()) {
            continue;
        }
        UploadManager* upload = _attachmentsContainer->startFileUpload(path, nullptr, true);
        // No upload has begun, so no handler will ever delete the file; it has to be done here.
        if (!upload) {
            QFile::remove(path);
            continue;
        }
        uploading = true;
        // The whole element as it stands in the text, kept so that the handler can find and
        // replace it.
        const QString element = match.captured(0);
        connect(upload, &UploadManager::complete, this,
            [this, serial, element, path, connection](const QString& uploadId, const QString&) {
                // The file goes first, before the serial is checked, so it is also removed when
                // the signature has been replaced.
                QFile::remove(path);
                if (serial != _signatureSerial) {
                    // The signature was replaced meanwhile: its picture is not needed.
                    _attachmentsContainer->removeAttachment(uploadId);
                    return;
                }
                _signatureImageUploadIds << uploadId;
                // The link is built from the connection captured at the start, so it belongs to
                // the account the file was uploaded with. It is escaped because it stands inside a
                // quoted attribute, where a bare ampersand or quote would not be right.
                _signatureHtml.replace(element,
                    QStringLiteral("<img src=\"%1\">")
                        .arg(XIMSS::Urls::inlineViewFileUrl(connection, uploadId).toHtmlEscaped()));
                // Waits until the container is no longer loading. With two pictures, the first to
                // finish only changes the working copy, and the second puts the text with both
                // links into the editor.
                if (!_attachmentsContainer->isLoading()) {
                    ui->richTextEdit->insertSignature(_signatureHtml);
                }
            });
        connect(upload, &UploadManager::exceptionReceived, this, [this, serial, path]() {
            QFile::remove(path);
            if (serial == _signatureSerial) {
                // A picture that failed keeps its data; the signature still goes in.
                ui->richTextEdit->insertSignature(_signatureHtml);
            }
        });
        // A stopped upload removes its file and does nothing else; the signature is not inserted
        // from here.
        connect(upload, &UploadManager::stopped, this, [path]() { QFile::remove(path); });
        _attachmentsContainer->show();
    }
    // True if each picture failed before its upload began. No handler will run in that case, so
    // the insertion cannot be left to them.
    if (!uploading) {
        // No picture could be uploaded: the signature still goes in, its pictures as data.
        ui->richTextEdit->insertSignature(_signatureHtml);
    }
}

// Goes through the three address fields and shows the banner at the first address that the
// account's trusted addresses do not match; one is enough. If all match, or there are none, it is
// hidden. Without an account or its settings there is nothing to compare with, and the banner
// stays as it is.
void MailWriterWidget::showForeignDomainBannerIfNeeded()
{
    if (!_agent || !_agent->settings()) {
        return;
    }
    const TrustedAddresses& trusted = _agent->settings()->trustedAddresses();
    for (PeerListSelectorWidget* field : { ui->addressTo, ui->addressCc, ui->addressBcc }) {
        for (const Address& address : field->getAddresses()) {
            // The comparison uses the bare address, so the display name has no influence on it.
            if (!trusted.hasMatch(address.getPeer())) {
                ui->warningWidget->show();
                return;
            }
        }
    }
    ui->warningWidget->hide();
}
