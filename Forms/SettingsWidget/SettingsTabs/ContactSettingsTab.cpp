/*
 * Shows three account preferences, each as an editor with a cloud button, and writes them back on
 * save. Loading binds the page to the current agent's preference store, rebuilds the folder model
 * and passes each preference through updateWidgetValue; later announcements from the store take
 * the same path. The button decides whether the user's value or the server's default is shown, and
 * toggling it refills the editor from the store. The page itself writes to the store only in
 * saveSettings.
 */
#include "Forms/SettingsWidget/SettingsTabs/ContactSettingsTab.h"

#include "Forms/SettingsWidget/SettingsTabs/CloudButton.h"
#include "Forms/UtilityClasses/PeerTreeSelectorWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Folders/BaseMailboxItem.h"
#include "Folders/BaseMailboxItemModel.h"
#include "Logging/LoggerRegistry.h"
#include "Settings/Preferences/PrefSettingsManager.h"

#include <LibAssertion/Assert.h>
#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

// Keys of the preference store, matched exactly in updateWidgetValue, followed by the two words in
// which a switch is stored.
const QString ContactsBox = QStringLiteral("ContactsBox");
const QString ServerSearch = QStringLiteral("ServerSearch");
const QString EnableDomainBooks = QStringLiteral("EnableDomainBooks");
const QString Yes = QStringLiteral("YES");
const QString No = QStringLiteral("NO");

Switcher* makeSwitch(QWidget* parent, const QString& name)
{
    auto* switcher = new Switcher(parent);
    switcher->setObjectName(name);
    switcher->setMaximumWidth(36);
    return switcher;
}

/// A row of the cloud button, the switch and a stretch, across two columns.
QWidget* switchRow(QWidget* parent, QFontIconButton* button, Switcher* switcher)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // Both were created as children of the group frame; from here on the row owns them, and they
    // are shown, hidden and deleted with it.
    button->setParent(row);
    switcher->setParent(row);
    layout->addWidget(button);
    layout->addWidget(switcher);
    layout->addStretch(1);
    return row;
}

} // namespace

void Ui_ContactSettingsTab::setupUi(QWidget* tab)
{
    tab->setObjectName(QStringLiteral("ContactSettingsTab"));
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    frameDefaultFolder = SettingsParts::groupFrame(tab, QStringLiteral("frameDefaultFolder"));
    auto* grid = new QGridLayout(frameDefaultFolder);
    grid->setSpacing(12);
    grid->setContentsMargins(20, 20, 20, 20);
    lblDefaultFolder = SettingsParts::groupTitle(frameDefaultFolder, QStringLiteral("lblDefaultFolder"));
    grid->addWidget(lblDefaultFolder, 0, 0, 1, 4);

    lblDefaultMainFolder = new QLabel(frameDefaultFolder);
    lblDefaultMainFolder->setObjectName(QStringLiteral("lblDefaultMainFolder"));
    btnDefaultMainFolder = SettingsParts::cloudButton(frameDefaultFolder, QStringLiteral("btnDefaultMainFolder"));
    cbDefaultMainFolder = new TreeComboBox(frameDefaultFolder);
    cbDefaultMainFolder->setObjectName(QStringLiteral("cbDefaultMainFolder"));
    cbDefaultMainFolder->setMinimumWidth(240);
    grid->addWidget(lblDefaultMainFolder, 1, 0);
    grid->addWidget(btnDefaultMainFolder, 1, 1);
    grid->addWidget(cbDefaultMainFolder, 1, 2);

    labelServerSearch = new QLabel(frameDefaultFolder);
    labelServerSearch->setObjectName(QStringLiteral("labelServerSearch"));
    btnDefaultServerSearch = SettingsParts::cloudButton(frameDefaultFolder, QStringLiteral("btnDefaultServerSearch"));
    spacerServerSearch = makeSwitch(frameDefaultFolder, QStringLiteral("spacerServerSearch"));
    grid->addWidget(labelServerSearch, 2, 0);
    grid->addWidget(switchRow(frameDefaultFolder, btnDefaultServerSearch, spacerServerSearch), 2, 1, 1, 2);

    label = new QLabel(frameDefaultFolder);
    label->setObjectName(QStringLiteral("label"));
    btnDefaultEnableDomainBooks
        = SettingsParts::cloudButton(frameDefaultFolder, QStringLiteral("btnDefaultEnableDomainBooks"));
    spacerEnableDomainBooks = makeSwitch(frameDefaultFolder, QStringLiteral("spacerEnableDomainBooks"));
    grid->addWidget(label, 3, 0);
    grid->addWidget(switchRow(frameDefaultFolder, btnDefaultEnableDomainBooks, spacerEnableDomainBooks), 3, 1, 1, 2);
    // Column 3 holds no editor. It takes the spare width, so that label, button and editor stay
    // together at the left.
    grid->setColumnStretch(3, 1);
    column->addWidget(frameDefaultFolder);
    column->addStretch(1);
    // Comes last because it writes to labels that must exist by then.
    retranslateUi(tab);
}

void Ui_ContactSettingsTab::retranslateUi(QWidget* tab)
{
    // The context lupdate gives the texts of this function (its class).
    const auto tr = [](const char* text) { return QCoreApplication::translate("Ui_ContactSettingsTab", text); };
    tab->setWindowTitle(tr("Form"));
    lblDefaultFolder->setText(tr("Default contacts folder"));
    lblDefaultMainFolder->setText(tr("Main folder"));
    labelServerSearch->setText(tr("Use server search"));
    label->setText(tr("Enable Domain book load"));
}

ContactSettingsTab::ContactSettingsTab(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui_ContactSettingsTab>())
{
    ui->setupUi(this);
    connect(ui->btnDefaultMainFolder, &QAbstractButton::toggled, this, &ContactSettingsTab::onDefaultMainFolderToggled);
    connect(ui->btnDefaultServerSearch, &QAbstractButton::toggled, this, &ContactSettingsTab::onDefaultServerSearch);
    connect(ui->btnDefaultEnableDomainBooks, &QAbstractButton::toggled, this,
        &ContactSettingsTab::onDefaultEnableDomainBooks);

    // The combo box offers only server folders of the address type. Recursive filtering keeps a
    // parent that does not match when a folder below it does, so nested books stay reachable.
    m_proxy.setInclusionFilter(BaseMailboxItemProxyModel::InclusionFilter(BaseMailboxItemProxyModel::ServerFolders));
    m_proxy.setFilterFolderType(ContactFolderItem::Address);
    m_proxy.setRecursiveFilteringEnabled(true);
    m_proxy.sort(0, Qt::DescendingOrder);
    ui->cbDefaultMainFolder->setModel(&m_proxy);
    // The folder model, like the store, comes with the first load that finds an account.
}

ContactSettingsTab::~ContactSettingsTab()
{
    disconnectAgent();
    // The proxy lets go of the folder model while both still exist: m_proxy is a member and is
    // destroyed right after this body, before the base class deletes the child objects.
    m_proxy.setSourceModel(nullptr);
}

// Binds the page to the agent's store; a null agent, or one without that plugin, leaves m_prefs
// null and the page unbound. Call disconnectAgent first, as loadSettings does: connections add up,
// and a second one to the same store would run updateWidgetValue twice for each change.
void ContactSettingsTab::connectAgent(Kestrune::Environment::XIMSSAgent* agent)
{
    m_prefs = agent ? agent->getPlugin<PrefSettingsManager>() : nullptr;
    if (m_prefs) {
        m_connections << connect(
            m_prefs.data(), &PrefSettingsManager::prefUpdated, this, &ContactSettingsTab::updateWidgetValue);
    }
}

// Stops following the store but keeps m_prefs. That pointer changes when connectAgent or
// loadSettings sets it, or turns null by itself when the store is destroyed.
void ContactSettingsTab::disconnectAgent()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_connections))
        disconnect(connection);
    m_connections.clear();
}

QModelIndex ContactSettingsTab::mailboxItemIndex(const QString& name, bool own) const
{
    // No folder model exists until a load has found both an account and its contacts module.
    if (!m_folders)
        return {};
    const QString text = shown(name, own);
    // Depth first through the offered books, for the first exact full name.
    QVector<QModelIndex> pending { QModelIndex() };
    while (!pending.isEmpty()) {
        const QModelIndex parent = pending.takeFirst();
        for (int row = 0; row < m_proxy.rowCount(parent); ++row) {
            const QModelIndex index = m_proxy.index(row, 0, parent);
            if (index.data(BaseMailboxItemModel::FullNameRole).toString() == text)
                return index;
            // Siblings are all compared before any of their children. As each goes to the front of
            // the list, the last one is opened first: with A and B at the top, the order is A, B,
            // the children of B, then the children of A.
            pending.prepend(index);
        }
    }
    return {};
}

// Picks the text an editor has to show: the user's value when own is true, else the server's
// default. Without a store it is empty, which the switches show as off.
QString ContactSettingsTab::shown(const QString& name, bool own) const
{
    if (!m_prefs)
        return QString();
    return own ? m_prefs->value(name) : m_prefs->defaultValue(name);
}

void ContactSettingsTab::showSwitch(Switcher* editor, const QString& name, bool own)
{
    editor->setEnabled(own);
    // Only the exact word counts as on: "YES" checks the switch, while "NO", "yes" or an empty
    // value leaves it off.
    editor->setChecked(shown(name, own) == Yes);
}

void ContactSettingsTab::onDefaultMainFolderToggled(bool own)
{
    ui->cbDefaultMainFolder->setEnabled(own);
    // The index belongs to m_proxy, the combo box's own model, so it can be selected without
    // mapping. When no offered book has the name, -1 clears the selection; otherwise the previous
    // book would still be displayed as if it were the value.
    const QModelIndex index = mailboxItemIndex(ContactsBox, own);
    if (index.isValid())
        ui->cbDefaultMainFolder->selectIndex(index);
    else
        ui->cbDefaultMainFolder->setCurrentIndex(-1);
}

// Refills the switch from the store on each toggle, so turning the button off and on again brings
// back the stored value and not an unsaved edit.
void ContactSettingsTab::onDefaultServerSearch(bool own)
{
    showSwitch(ui->spacerServerSearch, ServerSearch, own);
}

void ContactSettingsTab::onDefaultEnableDomainBooks(bool own)
{
    showSwitch(ui->spacerEnableDomainBooks, EnableDomainBooks, own);
}

// Finds the button and the slot that belong to the preference, then brings both up to date. Names
// the page does not show are ignored, since the store announces its other preferences through the
// same signal.
void ContactSettingsTab::updateWidgetValue(const QString& name)
{
    if (!m_prefs)
        return;
    const bool own = !m_prefs->isDefault(name);
    QFontIconButton* button = nullptr;
    void (ContactSettingsTab::*slot)(bool) = nullptr;
    if (name == ContactsBox) {
        button = ui->btnDefaultMainFolder;
        slot = &ContactSettingsTab::onDefaultMainFolderToggled;
    } else if (name == ServerSearch) {
        button = ui->btnDefaultServerSearch;
        slot = &ContactSettingsTab::onDefaultServerSearch;
    } else if (name == EnableDomainBooks) {
        button = ui->btnDefaultEnableDomainBooks;
        slot = &ContactSettingsTab::onDefaultEnableDomainBooks;
    } else {
        return;
    }
    // The button emits toggled only when its state changes, so the slot is also called directly.
    // If the user's own ServerSearch goes from YES to NO, the button stays checked, no signal
    // comes, and only the direct call moves the switch. When the state does change, the slot runs
    // twice with the same result.
    button->setChecked(own);
    (this->*slot)(own);
}

void ContactSettingsTab::loadSettings()
{
    // The previous account's store must fall silent first, or its changes would still reach a page
    // that shows another account.
    disconnectAgent();
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent) {
        m_prefs = nullptr;
        return;
    }
    connectAgent(agent);
    // Only the presence of the module matters here; the folder model is built from the agent.
    auto* contacts = agent->getPlugin<ContactsManager>();
    if (!contacts) {
        KLOG_WARNING(Kestrune::LoggerRegistry::instance()->defaultLogger(), "ContactsManager is empty!");
        return;
    }
    // The old model is deleted only after the proxy has moved to the new one, so the proxy never
    // refers to a deleted source. On the first load the pointer is null and the delete does
    // nothing.
    ContactsFolderModel* previous = m_folders;
    m_folders = ContactsFolderModel::createContactsFolderModel(agent, false, this);
    m_proxy.setSourceModel(m_folders);
    ui->cbDefaultMainFolder->setModel(&m_proxy);
    ui->cbDefaultMainFolder->expandAll();
    delete previous;

    // The values come after the model, because showing ContactsBox searches the proxy for the
    // stored folder name.
    for (const QString& name : { ContactsBox, ServerSearch, EnableDomainBooks })
        updateWidgetValue(name);
}

void ContactSettingsTab::saveSettings()
{
    if (!m_prefs)
        return;
    const auto write = [this](QFontIconButton* button, const QString& name, const QString& value) {
        if (button->isChecked())
            m_prefs->setValue(name, value, true);
        else if (m_prefs->contains(name)) // one the store does not hold has no own value
            m_prefs->setValueToDefault(name, true);
    };
    // The folder does not go through write, because a checked button with no book selected must
    // store nothing, whereas write would store whatever text it was given.
    if (!ui->btnDefaultMainFolder->isChecked()) {
        if (m_prefs->contains(ContactsBox))
            m_prefs->setValueToDefault(ContactsBox, true);
    } else if (const auto* item
        = ui->cbDefaultMainFolder->selectedData(BaseMailboxItemModel::MailboxItemRole).value<BaseMailboxItem*>()) {
        // No book chosen: the stored name stays.
        m_prefs->setValue(ContactsBox, item->fullName(), true);
    }
    // The switch is read in either case, but its value counts only when the button is checked.
    // With the button off and a default of YES the switch shows on, yet that YES is not stored as
    // the user's own value.
    write(ui->btnDefaultServerSearch, ServerSearch, ui->spacerServerSearch->isChecked() ? Yes : No);
    write(ui->btnDefaultEnableDomainBooks, EnableDomainBooks, ui->spacerEnableDomainBooks->isChecked() ? Yes : No);
}

void ContactSettingsTab::changeEvent(QEvent* event)
{
    // Only the fixed texts are set again, so edits not yet saved survive a change of language.
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
