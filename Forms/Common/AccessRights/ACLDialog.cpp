/*
 * Edits the access list of a shared object: one row for each grantee, an input line to add more,
 * and a save step that accepts only if something changed. Three copies of the list carry the
 * state: m_data is worked on, m_result takes it over on saving, and m_source stays as it was
 * passed in, so that difference() can compare. Rows and lookups in m_data use the key from
 * peerNameOrPeer(). Rights chosen in a row reach m_data only in save().
 */
#include "AccessRights/ACLDialog.h"

#include "ACL/ACLData.h"
#include "AccessRights/AclUserWidget.h"
#include "AccessRights/CustomAclMenu.h"
#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/ContactsModelCompleter.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Types/Contacts/Peer.h"
#include "Utils/StringUtils.h"

#include <LibAssertion/Assert.h>
#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/Checkbox.h>
#include <LibUi/ContextMenuWrappers.h>

#include <QtCore/QDebug>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

using namespace Kestrune::Environment;

namespace {
// Gives an empty string when no agent is current, so callers need no null check.
QString currentServer()
{
    const XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    return agent ? agent->getConnectionInfo()->getServer() : QString();
}

QString currentUserName()
{
    const XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    return agent ? agent->getConnectionInfo()->getUserName() : QString();
}

QPixmap glyph(uint codepoint, const char* color, int size)
{
    return LibFontAwesome::Rasterize(
        LibFontAwesome::Style::Solid, LibFontAwesome::Glyph(codepoint), QColor(QLatin1String(color)), size);
}
} // namespace

void Ui_ACLDialog::setupUi(QDialog* dialog)
{
    dialog->setObjectName(QStringLiteral("ACLDialog"));
    dialog->resize(569, 584);
    dialog->setWindowIcon(QIcon(QStringLiteral(":/Resources/Images/Logos/maerlune.svg")));
    auto* root = new QVBoxLayout(dialog);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    frameHeader = new QFrame(dialog);
    frameHeader->setObjectName(QStringLiteral("frameHeader"));
    auto* header = new QGridLayout(frameHeader);
    header->setContentsMargins(12, 12, 12, 12);
    header->setHorizontalSpacing(4);
    header->setVerticalSpacing(0);
    lblFolderIcon = new QLabel(frameHeader);
    lblFolderIcon->setObjectName(QStringLiteral("lblFolderIcon"));
    lblFolderIcon->setFixedSize(48, 48);
    lblFolderIcon->setAlignment(Qt::AlignCenter);
    lblFilename = new QLabel(frameHeader);
    lblFilename->setObjectName(QStringLiteral("lblFilename"));
    lblFilename->setTextFormat(Qt::PlainText);
    lblShareIcon = new QLabel(frameHeader);
    lblShareIcon->setObjectName(QStringLiteral("lblShareIcon"));
    lblShareIcon->setFixedSize(16, 16);
    lblShareCount = new QLabel(frameHeader);
    lblShareCount->setObjectName(QStringLiteral("lblShareCount"));
    // The icon spans both rows and the file name spans the two columns above share icon and count;
    // the last column takes the spare width.
    header->addWidget(lblFolderIcon, 0, 0, 2, 1);
    header->addWidget(lblFilename, 0, 1, 1, 2);
    header->addWidget(lblShareIcon, 1, 1);
    header->addWidget(lblShareCount, 1, 2);
    header->setColumnStretch(2, 1);
    root->addWidget(frameHeader);

    frameInput = new QFrame(dialog);
    frameInput->setObjectName(QStringLiteral("frameInput"));
    auto* input = new QHBoxLayout(frameInput);
    input->setSpacing(8);
    input->setContentsMargins(16, 12, 12, 12);
    lblAddUserIcon = new QLabel(frameInput);
    lblAddUserIcon->setObjectName(QStringLiteral("lblAddUserIcon"));
    lblAddUserIcon->setFixedSize(20, 20);
    lePeer = new QLineEdit(frameInput);
    lePeer->setObjectName(QStringLiteral("lePeer"));
    lePeer->setPlaceholderText(QDialog::tr("Name or e-mail"));
    defaultAcl = new CustomAclMenu(frameInput);
    defaultAcl->setObjectName(QStringLiteral("defaultAcl"));
    btnAdd = new PrimaryButton(frameInput);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->setFixedSize(78, 28);
    btnAdd->setCursor(Qt::PointingHandCursor);
    input->addWidget(lblAddUserIcon);
    input->addWidget(lePeer);
    input->addWidget(defaultAcl);
    input->addWidget(btnAdd);
    root->addWidget(frameInput);

    saAcl = new QScrollArea(dialog);
    saAcl->setObjectName(QStringLiteral("saAcl"));
    saAcl->setFrameShape(QFrame::NoFrame);
    // Lets the contents follow the width of the scroll area instead of keeping their own size.
    saAcl->setWidgetResizable(true);
    // Created without a parent because setWidget() below takes ownership.
    saContents = new QWidget();
    saContents->setObjectName(QStringLiteral("saContents"));
    auto* contents = new QVBoxLayout(saContents);
    contents->setContentsMargins(12, 12, 12, 0);
    contents->setSpacing(0);
    cbSubfolders = new LibUi::Checkbox(saContents);
    cbSubfolders->setObjectName(QStringLiteral("cbSubfolders"));
    cbSubfolders->setLayoutDirection(Qt::RightToLeft);
    cbSubfolders->setChecked(true);
    contents->addWidget(cbSubfolders);
    layoutRightsWidgets = new QVBoxLayout();
    layoutRightsWidgets->setObjectName(QStringLiteral("layoutRightsWidgets"));
    layoutRightsWidgets->setSpacing(12);
    layoutRightsWidgets->setContentsMargins(0, 12, 0, 12);
    contents->addLayout(layoutRightsWidgets);
    // Takes the free height below the rows, so that a short list stays at the top instead of
    // spreading out.
    contents->addStretch(1);
    saAcl->setWidget(saContents);
    // The rows sit on the dialog's own background in every theme.
    saAcl->setStyleSheet(QStringLiteral("QScrollArea#saAcl, QWidget#saContents { background: transparent; }"));
    saAcl->viewport()->setAutoFillBackground(false);
    // The only band with a stretch factor: header, input and buttons keep their height while the
    // list grows with the dialog.
    root->addWidget(saAcl, 1);

    frameControls = new QFrame(dialog);
    frameControls->setObjectName(QStringLiteral("frameControls"));
    auto* controls = new QHBoxLayout(frameControls);
    controls->setSpacing(8);
    controls->setContentsMargins(12, 4, 12, 12);
    controls->addStretch(1);
    btnSave = new PrimaryButton(frameControls);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setFixedSize(85, 28);
    btnSave->setCursor(Qt::PointingHandCursor);
    btnCancel = new MainButton(frameControls);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setMinimumSize(80, 30);
    btnCancel->setMaximumSize(100, 30);
    btnCancel->setCursor(Qt::PointingHandCursor);
    controls->addWidget(btnSave);
    controls->addWidget(btnCancel);
    root->addWidget(frameControls);

    btnAdd->setText(ACLDialog::tr("Add"));
    cbSubfolders->setText(ACLDialog::tr("Include subfolders"));
    btnSave->setText(ACLDialog::tr("Save"));
    btnCancel->setText(ACLDialog::tr("Cancel"));
    lePeer->setPlaceholderText(ACLDialog::tr("Name or e-mail"));
}

ACLDialog::ACLDialog(DomainType type, const QString& objectName, const ACLData& data, QWidget* parent)
    : QDialog(parent)
    , m_ui(new Ui_ACLDialog)
    , m_type(type)
    , m_data(data)
    , m_result(data)
    , m_source(data)
{
    initialize(objectName);
}

ACLDialog::~ACLDialog()
{
    delete m_ui;
}

void ACLDialog::initialize(const QString& objectName)
{
    m_ui->setupUi(this);
    // The menu beside the input line holds the rights for the next grantee. It needs the dialog's
    // type, and it stands for no existing row, so its delete entry is hidden.
    m_ui->defaultAcl->initializeBy(ACLRecord(m_type));
    m_ui->defaultAcl->hideDelete(true);

    m_ui->lblFilename->setText(objectName);
    // Style sheets and findChild() see these names from here on; the ones given in setupUi() no
    // longer match.
    m_ui->lePeer->setObjectName(QStringLiteral("lineEditUnderlined"));
    m_ui->lblFilename->setObjectName(QStringLiteral("filename"));
    m_ui->lblShareCount->setObjectName(QStringLiteral("shared"));

    // textChanged does not fire for the line's initial empty text, so the disabled state has to be
    // set by hand.
    m_ui->btnAdd->setEnabled(false);
    m_ui->defaultAcl->setEnabled(false);

    // A stored file shows as a file, everything else that is shared as a folder.
    m_ui->lblFolderIcon->setPixmap(glyph(m_type == DomainType::File ? 0xF15B : 0xF07B, "#50C7FF", 40));
    m_ui->lblAddUserIcon->setPixmap(glyph(0xF234, "#96ABB6", 18));

    connect(m_ui->btnAdd, &QAbstractButton::clicked, this, &ACLDialog::addUser);
    connect(m_ui->btnSave, &QAbstractButton::clicked, this, &ACLDialog::save);
    connect(m_ui->btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    // The connection is queued, so both controls change only when control is back in the event
    // loop. The clear() at the end of addUser() disables them again by the same path.
    connect(
        m_ui->lePeer, &QLineEdit::textChanged, this,
        [this](const QString& text) {
            m_ui->btnAdd->setEnabled(!text.isEmpty());
            m_ui->defaultAcl->setEnabled(!text.isEmpty());
        },
        Qt::QueuedConnection);

    // Hiding the box leaves its check state alone, so subfoldersChecked() keeps answering for a
    // file as well.
    m_ui->cbSubfolders->setVisible(m_type != DomainType::File);

    m_completer = new ContactsModelCompleter(m_ui->lePeer, this);
    m_completer->setAgent(AgentManager::instance()->getCurrentAgent());
    m_ui->lePeer->setCompleter(m_completer);

    // The copies are compared with each other later, so they all get the same type; otherwise the
    // type alone could count as a change.
    m_data.setType(m_type);
    m_result.setType(m_type);
    m_source.setType(m_type);

    // Counts the entries present on opening; rows added or removed later do not update this label.
    const int count = m_data.size();
    if (count == 0) {
        m_ui->lblShareIcon->setPixmap(glyph(0xF023, "#5F6D74", 14));
        m_ui->lblShareCount->setText(tr("Available only to me"));
    } else {
        m_ui->lblShareIcon->setPixmap(glyph(0xF1E1, "#5F6D74", 14));
        m_ui->lblShareCount->setText(tr("Available to %1 user").arg(count));
        for (auto it = m_data.data().cbegin(); it != m_data.data().cend(); ++it) {
            addRightsWidget(it.key(), it.value());
        }
    }

    LibUi::WrapAsPopupMenu(*m_ui->lePeer);
}

// Compares the list as passed in with the last saved one. Before a successful save() both are
// equal, so pending edits do not show here.
ACLData ACLDialog::difference() const
{
    return Kestrune::Environment::ACLData::difference(m_source, m_result);
}

bool ACLDialog::subfoldersChecked() const
{
    return m_ui->cbSubfolders->isChecked();
}

void ACLDialog::setSubfoldersChecked(bool checked)
{
    m_ui->cbSubfolders->setChecked(checked);
}

QList<AclUserWidget*> ACLDialog::rows() const
{
    QList<AclUserWidget*> result;
    for (const auto& row : m_rows) {
        // The map holds guarded pointers, which turn null when a row is destroyed elsewhere; such
        // entries are skipped.
        if (row) {
            result << row.data();
        }
    }
    return result;
}

bool ACLDialog::isPeerInDomain(const QSharedPointer<Peer>& peer)
{
    if (!peer) {
        return false;
    }
    const QString address = peer->getPeer();
    const int at = address.indexOf(QLatin1Char('@'));
    // Without an at sign the whole address is taken as the domain, so a bare "example.com" can
    // match as well.
    const QString domain = at < 0 ? address : address.mid(at + 1);
    // Domain names are case-insensitive: "Example.COM" is the account's own domain. A grantee
    // written with the server's name is the account's too.
    return domain.compare(accountDomain(), Qt::CaseInsensitive) == 0
        || domain.compare(currentServer(), Qt::CaseInsensitive) == 0;
}

QString ACLDialog::accountDomain()
{
    const QString userName = currentUserName();
    const int at = userName.indexOf(QLatin1Char('@'));
    return at >= 0 && at + 1 < userName.size() ? userName.mid(at + 1) : currentServer();
}

QString ACLDialog::withAccountDomain(const QString& address)
{
    // An address that has an at sign comes back unchanged, so a second call does no harm. Both
    // arguments go into one arg() call, so a percent sequence in the address is not replaced in
    // turn.
    return address.contains(QLatin1Char('@')) ? address : QStringLiteral("%1@%2").arg(address, accountDomain());
}

QString ACLDialog::getOnlyPeerName(const QSharedPointer<Peer>& peer)
{
    if (!peer) {
        return QString();
    }
    const QString address = peer->getPeer();
    const int at = address.indexOf(QLatin1Char('@'));
    return at < 0 ? address : address.left(at);
}

QString ACLDialog::peerNameOrPeer(const QSharedPointer<Peer>& peer)
{
    if (!peer) {
        return QString();
    }
    return isPeerInDomain(peer) ? getOnlyPeerName(peer) : peer->getPeer();
}

// Parses typed text and stored keys in the same way, so that both end up under comparable keys.
// The result is never null, but its address may be empty.
QSharedPointer<Peer> ACLDialog::createPeer(const QString& text)
{
    QString address;
    QString name;
    StringUtils::parsePeerAndRealName(text, address, name);
    // If the parser finds no address and hands the whole text back as the name, the text is used
    // as the address: a plain "bob" then means that user in the account's domain.
    if (address.isEmpty() && name == text) {
        address = name;
    }
    // An empty address stays empty; completing it would give an at sign and a domain without a
    // user.
    return QSharedPointer<Peer>::create(address.isEmpty() ? address : withAccountDomain(address), name);
}

void ACLDialog::addRightsWidget(const QString& key, const ACLRecord& record)
{
    addRightsWidget(createPeer(key), record);
}

void ACLDialog::addRightsWidget(const QSharedPointer<Peer>& peer, const ACLRecord& record)
{
    if (!peer) {
        qWarning() << "Invalid input argument: peer is null";
        return;
    }
    const QString key = peerNameOrPeer(peer);
    // The first row for a key stays as it is and the new record is dropped. addUser() checks
    // before calling, so that the user gets a message instead of this log line.
    if (m_rows.contains(key)) {
        qInfo() << "Current peer already exists!";
        return;
    }
    // Deleting a row leaves its entry in m_data marked as clear. When the same grantee is added
    // again, the mark has to go, or the entry would still stand for a removal until save() writes
    // the row's rights.
    if (m_data.mode(key) == ACLRecord::clear) {
        m_data.data()[key].setMode(ACLRecord::null);
    }
    auto* row = new AclUserWidget(peer, record, this);
    // The layout moves the row from the dialog to the scroll area's contents, which own it from
    // then on.
    m_ui->layoutRightsWidgets->addWidget(row);
    m_rows.insert(key, row);
    // Queued, so that the row has finished emitting its signal before the slot takes it out of the
    // layout and schedules its deletion.
    connect(row, &AclUserWidget::deleted, this, &ACLDialog::onACLUserWidgetDelete, Qt::QueuedConnection);
}

// Enter adds the typed grantee. Passed on to QDialog, it could press a default button and close
// the dialog instead. Other keys, such as Escape, keep their usual effect.
void ACLDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        addUser();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Checks the input, then adds a row with the rights currently set in the menu beside it. After an
// error the text stays in the line, so that it can be corrected. Enter gets here even while the
// button is disabled, hence the test for empty text.
void ACLDialog::addUser()
{
    const QString text = m_ui->lePeer->text();
    if (text.isEmpty()) {
        StyledMessageBox::warning(this, tr("Input error"), tr("Current text is empty!"), QMessageBox::Ok);
        return;
    }
    const QSharedPointer<Peer> peer = createPeer(text);
    if (m_rows.contains(peerNameOrPeer(peer))) {
        StyledMessageBox::warning(this, tr("Input error"), tr("Current peer already exists!"), QMessageBox::Ok);
        return;
    }
    addRightsWidget(peer, ACLRecord(m_type, m_ui->defaultAcl->currentACL()));
    m_ui->lePeer->clear();
}

// Finds its row through sender(), so it works only as a slot of a row's signal and not as a direct
// call.
void ACLDialog::onACLUserWidgetDelete()
{
    auto* row = qobject_cast<AclUserWidget*>(sender());
    LibAssertion::Assert(row != nullptr, "widget", LIBASSERTION_LOCATION);
    if (!row) {
        return;
    }
    // Hidden at once, because deleteLater() destroys the row only when the event loop runs again.
    row->hide();
    const QString key = peerNameOrPeer(row->peer());
    // Taking the entry out makes a repeated signal harmless: the second time the pointer is null
    // and nothing more happens.
    const QPointer<AclUserWidget> held = m_rows.take(key);
    if (held) {
        // The entry is marked rather than erased, so that save() sees a change and the removal
        // reaches m_result. The contains() test matters because indexing would create an entry for
        // a grantee who was added and removed again without saving.
        if (m_data.contains(key)) {
            m_data.data()[key].setMode(ACLRecord::clear);
        }
        m_ui->layoutRightsWidgets->removeWidget(held);
        held->deleteLater();
    }
}

void ACLDialog::save()
{
    // Collects the rights from the rows still present. Removed grantees have no row any more, so
    // their clear mark in m_data is not overwritten.
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        if (it.value()) {
            m_data.update(it.key(), it.value()->aclRecord());
        }
    }
    // Without a change the dialog closes as if cancelled, so a caller that acts on acceptance has
    // nothing to send.
    if (m_data == m_result) {
        qInfo() << "The current and the source access lists are equal";
        reject();
        return;
    }
    // Must come before accept(), whose signals may lead a listener to call difference() at once.
    m_result = m_data;
    accept();
}
