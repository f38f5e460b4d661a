/*
 * Fills the accounts page and keeps its card in step with the list. A click, a change of the
 * current agent, the removal of an agent and each showing of the page lead to onAccountClicked(),
 * which empties the facts block and builds it anew from the row's agent. The links made there open
 * modal dialogs for selectedAccountAgent(), so they act on the list's current row and hold no
 * agent themselves. Agents are looked up by key through AgentManager at each use; the page stores
 * none. Moving the current row from code does not refresh the card, so onAccountClicked() has to
 * be called after it.
 */
#include "Forms/SettingsWidget/Accounts/AccountSettingsTab.h"

#include "Forms/Authorization/AuthorizationForm.h"
#include "Forms/SettingsWidget/Accounts/BindMobileDeviceDialog.h"
#include "Forms/SettingsWidget/Accounts/ChangePasswordWidget.h"
#include "Forms/SettingsWidget/Accounts/RecoveryPasswordEmailDialog.h"
#include "Forms/UtilityClasses/QLabelClickable.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Forms/UtilityClasses/WidgetPair.h"

#include "Agent/AgentManager.h"
#include "Agent/AgentSettings.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Avatars/AvatarStorage.h"
#include "OwnCardEditor.h"
#include "Types/Contacts/Peer.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibUi/ToolbarButton.h>
#include <QtCore/QEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QVBoxLayout>

using Kestrune::Environment::XIMSSAgent;

namespace {

QString themeColour(ColorName name)
{
    return ThemeManager::instance()->colorString(name);
}

// The link look comes from the style sheet, not from HTML, so a caller can switch the label to
// plain text, as addUserInfo() does for the recovery address, and it stays underlined. The colour
// is read from the theme when the label is made.
QLabelClickable* linkLabel(const QString& text, QWidget* parent)
{
    auto* link = new QLabelClickable(parent);
    link->setText(text);
    link->setStyleSheet(QStringLiteral("text-decoration: underline; color: %1").arg(themeColour(ColorName::Link)));
    link->setCursor(Qt::PointingHandCursor);
    return link;
}

} // namespace

// Builds toolbar, list and card first, since the connections and the model need the widgets. The
// card holds no account yet: showEvent() fills it through selectCurrentAgent().
AccountSettingsTab::AccountSettingsTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AccountSettingsTab"));
    resize(592, 431);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* toolbar = new QFrame(this);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setFixedHeight(60);
    auto* tools = new QHBoxLayout(toolbar);
    tools->setSpacing(8);
    tools->setContentsMargins(8, 0, 8, 0);
    // Takes the spare width on the left, so the buttons stand at the right edge.
    tools->addStretch(1);
    m_add = new LibUi::ToolbarButton(toolbar);
    m_add->setObjectName(QStringLiteral("btnAccountAdd"));
    m_edit = new LibUi::ToolbarButton(toolbar);
    m_edit->setObjectName(QStringLiteral("btnAccountEdit"));
    auto* lineBox = new QHBoxLayout;
    lineBox->setContentsMargins(5, 8, 5, 8);
    auto* line = new QFrame(toolbar);
    line->setObjectName(QStringLiteral("line_2"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    lineBox->addWidget(line);
    m_remove = new LibUi::ToolbarButton(toolbar);
    m_remove->setObjectName(QStringLiteral("btnAccountRemove"));
    tools->addWidget(m_add);
    tools->addWidget(m_edit);
    tools->addLayout(lineBox);
    tools->addWidget(m_remove);
    outer->addWidget(toolbar);

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("accountListView"));
    m_list->setMinimumWidth(250);
    m_list->setMaximumWidth(320);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setIconSize(AccountListModel::AvatarSize);
    body->addWidget(m_list);

    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("accountInfo"));
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(24, 16, 24, 16);
    cardLayout->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    m_avatar = new QLabel(card);
    m_avatar->setObjectName(QStringLiteral("lblCardAvatar"));
    m_avatar->setFixedSize(64, 64);
    auto* names = new QVBoxLayout;
    m_name = new QLabel(card);
    m_name->setObjectName(QStringLiteral("settingsGroupTitle"));
    // Shown as typed. With QLabel's default AutoText, a name that looks like HTML would be
    // rendered as markup.
    m_name->setTextFormat(Qt::PlainText);
    m_address = new QLabel(card);
    m_address->setObjectName(QStringLiteral("lblCardAddress"));
    m_address->setTextFormat(Qt::PlainText);
    names->addWidget(m_name);
    names->addWidget(m_address);
    head->addWidget(m_avatar);
    head->addLayout(names, 1);
    cardLayout->addLayout(head);
    m_facts = new QFrame(card);
    m_facts->setObjectName(QStringLiteral("accountFacts"));
    // Starts empty. addServerInfo() and addUserInfo() append to it and clearFacts() empties it, so
    // nothing permanent may be put into this layout.
    m_factsLayout = new QVBoxLayout(m_facts);
    m_factsLayout->setContentsMargins(0, 8, 0, 0);
    m_factsLayout->setSpacing(8);
    cardLayout->addWidget(m_facts);
    cardLayout->addStretch(1);
    // The list is held between 250 and 320 pixels, so the card takes the width that remains.
    body->addWidget(card, 1);
    outer->addLayout(body, 1);

    connect(m_list, &QAbstractItemView::doubleClicked, this, &AccountSettingsTab::onAccountDoubleClicked);
    connect(m_list, &QAbstractItemView::clicked, this, &AccountSettingsTab::onAccountClicked);
    // A removal and a switch run the same slot: list and card move to the account that is current
    // afterwards, if there is one.
    connect(AgentManager::instance(), &AgentManager::agentRemoved, this, &AccountSettingsTab::selectCurrentAgent);
    connect(
        AgentManager::instance(), &AgentManager::currentAgentChanged, this, &AccountSettingsTab::selectCurrentAgent);
    // The model comes before the current index, because a view can only take an index of the model
    // it shows. Setting the index does not emit clicked(), so the card stays unfilled here.
    m_list->setModel(&m_model);
    m_list->setModelColumn(AccountListModel::AccountColumn);
    m_list->setCurrentIndex(m_model.index(0, 0));
    m_add->setFontAwesomeIcon(LibFontAwesome::Glyph(0xF234));
    m_edit->setFontAwesomeIcon(LibFontAwesome::Glyph(0xF044));
    m_remove->setFontAwesomeIcon(LibFontAwesome::Glyph(0xF506));
    connect(m_add, &LibUi::AbstractButton::clicked, this, &AccountSettingsTab::onAccountAddClicked);
    connect(m_edit, &LibUi::AbstractButton::clicked, this, &AccountSettingsTab::onAccountEditClicked);
    connect(m_remove, &LibUi::AbstractButton::clicked, this, &AccountSettingsTab::onAccountRemoveClicked);
    retranslateUi();
}

// The model is a member and the list a child widget: members are destroyed before the QWidget base
// deletes its children. Detaching the model first keeps the view from outliving a model it still
// uses.
AccountSettingsTab::~AccountSettingsTab()
{
    m_list->setModel(nullptr);
}

// Covers the toolbar only; the card's captions are translated whenever onAccountClicked() builds
// them.
void AccountSettingsTab::retranslateUi()
{
    m_add->setText(tr("Add Account"));
    m_edit->setText(tr("Edit"));
    m_remove->setText(tr("Remove Account"));
}

void AccountSettingsTab::setCurrentAgent(const QString& key)
{
    const int row = m_model.getPeers().indexOf(key);
    if (row >= 0)
        m_list->setCurrentIndex(m_model.index(row, 0));
}

XIMSSAgent* AccountSettingsTab::selectedAccountAgent() const
{
    // An invalid index gives an empty key, so this one test also covers a list without a current
    // row.
    const QString key = m_model.getPeer(m_list->currentIndex());
    return key.isEmpty() ? nullptr : AgentManager::instance()->getAgent(key);
}

void AccountSettingsTab::onAccountAddClicked()
{
    // A signed-in account is announced by AgentManager; the model appends its row.
    AuthorizationForm form;
    form.exec();
}

void AccountSettingsTab::onAccountRemoveClicked()
{
    // The key is copied before the question opens. The account removed is therefore the one named
    // in the text, even if the current row changes while the question is shown.
    const QString key = m_model.getPeer(m_list->currentIndex());
    if (key.isEmpty())
        return;
    // The removal signs out and deletes what the account keeps on this computer, changes not yet
    // sent among them: it is asked for, Cancel being the default.
    const int answer = StyledMessageBox::question(this, tr("Remove Account"),
        tr("Remove the account %1 from this computer?\n\nYou are signed out, and its mail, calendars and "
           "contacts kept here are deleted with the changes not yet sent to the server. The account itself "
           "stays on the server.")
            .arg(key),
        tr("Remove"), tr("Cancel"), QString(), 1, 1);
    // Answer 0 is the first button, Remove; every other answer leaves the account as it is.
    if (answer == 0)
        AgentManager::instance()->removeAgent(key);
}

// Does nothing without a selected agent or without its connection info, from which the user name
// and real name for the editor are taken.
void AccountSettingsTab::onAccountEditClicked()
{
    XIMSSAgent* agent = selectedAccountAgent();
    if (!agent || !agent->getConnectionInfo())
        return;
    const auto info = agent->getConnectionInfo();
    // The card holds copies of the name and avatar, so it is rebuilt after an edit the editor
    // reports as done; otherwise it would go on showing the old ones.
    if (OwnCardEditor::Instance().editOwnCard(this, agent, Peer(info->getUserName(), info->getRealName())))
        onAccountClicked(m_list->currentIndex());
}

// Only tells AgentManager which account is current. List and card follow through
// currentAgentChanged, which the constructor ties to selectCurrentAgent().
void AccountSettingsTab::onAccountDoubleClicked(const QModelIndex& index)
{
    if (index.isValid())
        AgentManager::instance()->setCurrentAgentPeer(index.data(AccountListModel::PeerRole).toString());
}

// Rebuilds the whole card for the row of the index. It is also called directly, after an edit and
// by selectCurrentAgent(), so it must not rely on a real mouse click. An invalid index leaves the
// card as it was.
void AccountSettingsTab::onAccountClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    XIMSSAgent* agent = AgentManager::instance()->getAgent(index.data(AccountListModel::PeerRole).toString());
    // Has to run before the facts are added, as they are appended: without it each click would put
    // another set below the last. It also runs when no agent is found, so no facts of the previous
    // account remain.
    clearFacts();
    if (!agent) {
        m_avatar->clear();
        m_name->clear();
        m_address->clear();
        return;
    }
    // Goes back to the account column of the same row, so the roles are read from there whatever
    // column the index had.
    const QModelIndex account = m_model.index(index.row(), AccountListModel::AccountColumn);
    const Peer card(
        account.data(AccountListModel::PeerRole).toString(), account.data(AccountListModel::NameRole).toString());
    m_avatar->setPixmap(AvatarStorage::instance()->avatarOf(&card, m_avatar->size()));
    m_name->setText(account.data(AccountListModel::NameRole).toString());
    m_address->setText(account.data(AccountListModel::PeerRole).toString());
    // The order of these calls is the order on the card: account and domain on top, the rows with
    // the links below.
    addServerInfo(agent);
    addUserInfo(agent);
}

// Without a current agent, or without a row for it, selection and card stay unchanged.
void AccountSettingsTab::selectCurrentAgent()
{
    XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent)
        return;
    const QModelIndexList hits = m_model.match(
        m_model.index(0, 0), AccountListModel::PeerRole, agent->peer(), 24, Qt::MatchStartsWith | Qt::MatchWrap);
    if (hits.isEmpty())
        return;
    // setCurrentIndex() moves the row but emits no clicked(), so the card is refreshed by the
    // explicit call that follows.
    m_list->setCurrentIndex(hits.first());
    onAccountClicked(hits.first());
}

void AccountSettingsTab::clearFacts()
{
    // takeAt() only detaches the item, and a layout item does not own its widget: the widget would
    // remain a visible child of m_facts. Both are deleted, the widget first because the item is
    // needed to reach it. An empty layout gives null, which ends the loop.
    while (QLayoutItem* item = m_factsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// Expects a non-null agent, which onAccountClicked() has checked. The frame becomes a child of
// m_facts and lives until the next clearFacts().
void AccountSettingsTab::addServerInfo(const XIMSSAgent* agent)
{
    auto* frame = new QFrame(m_facts);
    frame->setObjectName(QStringLiteral("accountServerInfo"));
    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    grid->setContentsMargins(0, 0, 0, 8);
    const QString caption = QStringLiteral("color: %1").arg(themeColour(ColorName::TxtAlt));
    auto* accountCaption = new QLabel(tr("Account"), frame);
    accountCaption->setStyleSheet(caption);
    auto* user = new QLabel(agent->getConnectionInfo()->getUserName(), frame);
    user->setTextFormat(Qt::PlainText);
    auto* separator = new QFrame(frame);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Plain);
    separator->setFixedWidth(1);
    auto* domainCaption = new QLabel(tr("Domain"), frame);
    domainCaption->setStyleSheet(caption);
    auto* domain = new QLabel(agent->getConnectionInfo()->getServer(), frame);
    domain->setTextFormat(Qt::PlainText);
    grid->addWidget(accountCaption, 0, 0);
    grid->addWidget(user, 1, 0);
    // Captions are in row 0 and values in row 1; the line sits in column 1 and spans both rows,
    // between the account in column 0 and the domain in column 2.
    grid->addWidget(separator, 0, 1, 2, 1);
    grid->addWidget(domainCaption, 0, 2);
    grid->addWidget(domain, 1, 2);
    // Column 3 holds no widget. It takes all spare width, which keeps the two pairs together at
    // the left.
    grid->setColumnStretch(3, 1);
    m_factsLayout->addWidget(frame);
}

// Appends one row per fact or action. The server version and the device link are there for every
// agent, the other two depend on the agent: with neither there are 2 rows, with both 4.
void AccountSettingsTab::addUserInfo(const XIMSSAgent* agent)
{
    const QString rowStyle = QStringLiteral("color: %1").arg(themeColour(ColorName::TxtAlt));
    // rowStyle is captured by reference, so addRow may only be used within this call and must not
    // be kept in a connection.
    auto addRow = [this, &rowStyle](LibFontAwesome::Glyph glyph, QList<QWidget*> widgets) {
        auto* row = new WidgetTuple(glyph, widgets, m_facts);
        // A style sheet without a selector also applies to the row's children. The links keep
        // their own colour because a widget's own sheet wins over an inherited one.
        row->setStyleSheet(rowStyle);
        m_factsLayout->addWidget(row);
        return row;
    };
    auto* version = new QLabel(agent->getConnectionInfo()->getServerVersion(), m_facts);
    version->setObjectName(QStringLiteral("lblServerVersion"));
    version->setTextFormat(Qt::PlainText);
    addRow(LibFontAwesome::Glyph(0xF233), { version });
    QLabelClickable* bind = linkLabel(tr("Bind Device"), m_facts);
    bind->setObjectName(QStringLiteral("linkBindDevice"));
    connect(bind, &QLabelClickable::clicked, this, &AccountSettingsTab::onBindDeviceClicked);
    addRow(LibFontAwesome::Glyph(0xF029), { bind });
    if (agent->canChangePassword()) {
        QLabelClickable* change = linkLabel(tr("Change Password"), m_facts);
        change->setObjectName(QStringLiteral("linkChangePassword"));
        connect(change, &QLabelClickable::clicked, this, &AccountSettingsTab::onChangePasswordClicked);
        addRow(LibFontAwesome::Glyph(0xF084), { change });
    }
    if (agent->hasPasswordRecovery()) {
        // The caption stands over the address, as the account and domain captions do: side by
        // side the two did not fit the card of a 1024-pixel window and both were cut.
        auto* pair = new QWidget(m_facts);
        pair->setObjectName(QStringLiteral("recoveryEmailPair"));
        auto* lines = new QVBoxLayout(pair);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        auto* caption = new QLabel(tr("Password recovery E-mail:"), pair);
        caption->setObjectName(QStringLiteral("lblRecoveryEmail"));
        // The agent may have no settings; the address is then empty, as when none is set, and the
        // link offers to set one.
        const QString address = agent->settings() ? agent->settings()->mailPasswordRecovery() : QString();
        QLabelClickable* link = linkLabel(address.isEmpty() ? tr("Set E-mail") : address, pair);
        link->setObjectName(QStringLiteral("linkRecoveryEmail"));
        // The address is data, not markup, so it is shown literally.
        link->setTextFormat(Qt::PlainText);
        connect(link, &QLabelClickable::clicked, this, &AccountSettingsTab::onSetRecoveryEmail);
        lines->addWidget(caption);
        lines->addWidget(link);
        addRow(LibFontAwesome::Glyph(0xF813), { pair });
    }
}

void AccountSettingsTab::onBindDeviceClicked(const QString& text)
{
    Q_UNUSED(text)
    if (XIMSSAgent* agent = selectedAccountAgent()) {
        // The dialog lives on the stack: exec() returns once it is closed, and it is destroyed at
        // the end of the block.
        BindMobileDeviceDialog dialog(agent, this);
        dialog.exec();
    }
}

void AccountSettingsTab::onChangePasswordClicked(const QString& text)
{
    Q_UNUSED(text)
    if (XIMSSAgent* agent = selectedAccountAgent()) {
        ChangePasswordWidget dialog(agent, this);
        dialog.exec();
    }
}

void AccountSettingsTab::onSetRecoveryEmail(const QString& text)
{
    Q_UNUSED(text)
    auto* link = qobject_cast<QLabelClickable*>(sender());
    XIMSSAgent* agent = selectedAccountAgent();
    if (!agent)
        return;
    RecoveryPasswordEmailDialog dialog(agent, this);
    // Only an accepted dialog changes the link; the new address is taken from the dialog, without
    // rebuilding the card.
    if (dialog.exec() == QDialog::Accepted && link)
        link->setText(dialog.recoveryPasswordEmail());
}

void AccountSettingsTab::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

// Each showing starts from the current account, so a row merely clicked earlier does not stay
// selected when there is a current agent.
void AccountSettingsTab::showEvent(QShowEvent* event)
{
    selectCurrentAgent();
    QWidget::showEvent(event);
}
