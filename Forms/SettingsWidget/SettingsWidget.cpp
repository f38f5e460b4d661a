/*
 * Pairs a tree of entries with a stack of pages, one page per settings tab. A tab's position in
 * m_tabs is also its page number and the tabIndex stored in its tree item, so the list is sorted
 * once, before the pages are added, and must not be reordered later. Selecting a tree row switches
 * the page. A change of the current agent reloads every tab and rebuilds the tree, and a change of
 * its modules rebuilds the tree alone; tabs that are filtered out lose their row but keep their
 * page.
 */
#include "Forms/SettingsWidget/SettingsWidget.h"

#include "Forms/ModulePages/MainSidebar.h"
#include "Forms/SettingsContract/ISettingsTab.h"
#include "Forms/SettingsContract/PluginSettingsTab.h"
#include "Forms/SettingsContract/RootPluginSettingsTab.h"
#include "Forms/SettingsContract/SettingsTabItem.h"
#include "Forms/SettingsWidget/Accounts/AccountSettingsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/AboutTab.h"
#include "Forms/SettingsWidget/SettingsTabs/Acl/AccountACLSettingsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/AnsweringMachine/AnsweringMachineWidget.h"
#include "Forms/SettingsWidget/SettingsTabs/CalendarSettingsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/Certificate/CertificateSettingsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/ChatV2SettingsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/ContactSettingsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/Devices/DevicesSettingsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/DialerSettingsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/GeneralSettingsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/HomeSettingsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/Identities/IdentitiesWidget.h"
#include "Forms/SettingsWidget/SettingsTabs/Mail/Autoarchive/AutoarchiveTab.h"
#include "Forms/SettingsWidget/SettingsTabs/Mail/MailSettingsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/Mail/MessageTagsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/Mail/SignatureAndFont/SignatureAndFontTab.h"
#include "Forms/SettingsWidget/SettingsTabs/MailRulesTab/MailRulesTab.h"
#include "Forms/SettingsWidget/SettingsTabs/ModulesTab.h"
#include "Forms/SettingsWidget/SettingsTabs/MultimediaSettingsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/Notifications/NotificationTab.h"
#include "Forms/SettingsWidget/SettingsTabs/StorageSettingsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/TrustedAddresses/TrustedAddressesTab.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/FolderRows/FolderDelegate.h"
#include "Forms/UtilityClasses/HintWidget.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Mail/MailManager.h"
#include "Mail/RuleService/MailRuleManager.h"

#include "Agent/AgentManager.h"
#include "Agent/AgentSettings.h"
#include "Agent/XIMSSAgent.h"
#include "Settings/Preferences/PrefSettingsManager.h"

#include <CustomPluginSystem.h>
#include <ICustomPlugin.h>
#include <LibAssertion/Assert.h>
#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeView>

#include <algorithm>

namespace {

/// The tabs' building order: the position of a type here ranks its tab.
constexpr SettingsTabType BuildingOrder[] = {
    SettingsTabType::General,
    SettingsTabType::Devices,
    SettingsTabType::Multimedia,
    SettingsTabType::Notification,
    SettingsTabType::AccountACL,
    SettingsTabType::TrustedAddresses,
    SettingsTabType::Modules,
    SettingsTabType::Home,
    SettingsTabType::Mail,
    SettingsTabType::SignatureAndFont,
    SettingsTabType::ChatV2,
    SettingsTabType::Certificate,
    SettingsTabType::MailRules,
    SettingsTabType::MessageTags,
    SettingsTabType::AnsweringMachine,
    SettingsTabType::Identities,
    SettingsTabType::Autoarchive,
    SettingsTabType::Contacts,
    SettingsTabType::Dialer,
    SettingsTabType::Calendar,
    SettingsTabType::Storage,
    SettingsTabType::RootPlugin,
    SettingsTabType::Plugin,
    SettingsTabType::Accounts,
    SettingsTabType::About,
};

} // namespace

/// The tree's rows: every entry as an ordinary row (no section headings), with the tab's
/// glyph, or a plug-in page's own icon.
class SettingsWidget::Delegate : public AbstractFolderDelegate
{
public:
    using AbstractFolderDelegate::AbstractFolderDelegate;

    // Answering false for every row keeps top-level entries from being treated as roots.
    bool isRootItem(const QModelIndex&) const override { return false; }

    // The model's icon is either a glyph, left to the shared painting primitives, or a QIcon,
    // drawn here. Both ways return a width for the icon.
    int paintMainIcon(QPainter& painter, const QRect& rect, const QModelIndex& index) const override
    {
        const QVariant icon = index.data(SettingsModel::IconRole);
        if (icon.userType() == qMetaTypeId<LibFontAwesome::Glyph>()) {
            return primitives().paintMainIcon(
                painter, rect, icon.value<LibFontAwesome::Glyph>(), FolderPaintingPrimitives::NotShared);
        }
        const QIcon picture = icon.value<QIcon>();
        // Centres an 18-pixel square vertically. QRect::bottom() is top + height - 1, hence 17:
        // for a row 36 high starting at 0, (35 - 17) / 2 = 9, leaving 9 pixels above and below.
        // The 32 returned below equals 7 + 18 + 7, the picture with equal side margins.
        const QRect square(rect.left() + 7, rect.top() + (rect.bottom() - rect.top() - 17) / 2, 18, 18);
        picture.paint(
            &painter, square, Qt::AlignCenter, isPaintingSelected() ? QIcon::Selected : QIcon::Normal, QIcon::Off);
        return 32;
    }
};

// The selection model attaches itself to m_model when it is built, so the model member has to be
// declared, and thus constructed, before it.
SettingsWidget::SettingsWidget(QWidget* parent)
    : QWidget(parent)
    , m_selection(&m_model)
{
    setupUi();
    setProperty(MainSidebar::WidgetTypePropertyName, QVariant::fromValue(MainSidebar::WidgetType::Settings));
    // Created after setupUi so that it stacks above the tree and the pages. It belongs to no
    // layout; resizeEvent places it.
    m_hint = new HintSettingsWidget(this);
    m_hint->hide();

    connect(&m_selection, &QItemSelectionModel::currentRowChanged, this, &SettingsWidget::settingsCategoryChanged);
    m_tree->setModel(&m_model);
    // Must follow setModel, which gives the view a new selection model of its own and would
    // replace this one; settingsCategoryChanged listens to m_selection.
    m_tree->setSelectionModel(&m_selection);
    m_tree->setIconSize(QSize(20, 20));
    // Every entry is shown expanded: no branch marks, children indented.
    m_tree->setRootIsDecorated(false);
    m_tree->setIndentation(16);
    m_tree->setItemsExpandable(false);
    m_tree->setItemDelegate(new Delegate(this));

    // The sorted list has to be complete before the loop: pages are added in its order, which
    // makes page i the page of m_tabs.at(i).
    createTabs();
    for (ISettingsTab* tab : qAsConst(m_tabs))
        m_pages->addTab(pageOf(tab), tab->tabName());

    // The tree does the navigating, so the tab widget serves as a plain page stack.
    m_pages->tabBar()->hide();
    connect(m_revertButton, &QAbstractButton::clicked, this, &SettingsWidget::onCancelClicked);
    connect(m_saveButton, &QAbstractButton::clicked, this, &SettingsWidget::onSaveClicked);
}

// The child widgets are destroyed by the QWidget base, after this class's members. The tree would
// outlive m_model and m_selection, so it is detached from the model here.
SettingsWidget::~SettingsWidget()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_connections))
        disconnect(connection);
    m_tree->setModel(nullptr);
    // The tab widgets are children of the page stack; the interface-only tabs are ours.
    for (ISettingsTab* tab : qAsConst(m_tabs)) {
        // The test works because the child widgets are still alive at this point. A tab that is
        // also a QWidget must not be deleted here, as its parent does that.
        if (!dynamic_cast<QWidget*>(tab))
            delete tab;
    }
}

void SettingsWidget::setupUi()
{
    setObjectName(QStringLiteral("SettingsWidget"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/Images/Logos/maerlune.svg")));
    resize(555, 317);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_37"));
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(6);
    grid->setContentsMargins(0, 0, 0, 0);

    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("treeViewSettingsTabs"));
    // Equal minimum and maximum give the tree a constant width, so a resize goes to the pages.
    m_tree->setMinimumWidth(260);
    m_tree->setMaximumWidth(260);
    m_tree->setFrameShape(QFrame::NoFrame);
    m_tree->setDragDropOverwriteMode(false);
    m_tree->setProperty("showDropIndicator", false);
    m_tree->header()->setVisible(false);
    m_tree->header()->setMinimumSectionSize(0);
    m_tree->header()->setDefaultSectionSize(0);
    m_tree->header()->setStretchLastSection(true);
    grid->addWidget(m_tree, 0, 0);

    m_content = new QFrame(this);
    m_content->setObjectName(QStringLiteral("frameTabsContent"));
    m_content->setFrameShape(QFrame::NoFrame);
    auto* contentLayout = new QGridLayout(m_content);
    contentLayout->setObjectName(QStringLiteral("gridLayout"));
    contentLayout->setVerticalSpacing(0);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QTabWidget(m_content);
    m_pages->setObjectName(QStringLiteral("tabWidget"));
    // The pages' own minimum sizes must not widen the main window on a small screen.
    m_pages->setMinimumSize(320, 200);
    contentLayout->addWidget(m_pages, 1, 0);

    m_actionButtons = new QFrame(m_content);
    m_actionButtons->setObjectName(QStringLiteral("frameActionButtons"));
    // resizeEvent subtracts this strip's height when it places the hint.
    m_actionButtons->setFixedHeight(48);
    auto* buttons = new QHBoxLayout(m_actionButtons);
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setSpacing(4);
    buttons->addStretch(1);
    m_saveButton = new PrimaryButton(m_actionButtons);
    m_saveButton->setObjectName(QStringLiteral("toolButtonOk"));
    m_saveButton->setMinimumSize(92, 28);
    m_revertButton = new MainButton(m_actionButtons);
    m_revertButton->setObjectName(QStringLiteral("toolButtonCancel"));
    m_revertButton->setMinimumSize(92, 28);
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_revertButton);
    contentLayout->addWidget(m_actionButtons, 2, 0);
    grid->addWidget(m_content, 0, 1);
    // Sets the button texts, so both buttons must exist by now.
    retranslateUi();
}

void SettingsWidget::retranslateUi()
{
    setWindowTitle(tr("Settings"));
    m_saveButton->setText(tr("Save"));
    m_revertButton->setText(tr("Revert"));
}

void SettingsWidget::retranslateTabTitles()
{
    // A plug-in's page keeps the name its plug-in gave; every other entry asks its tab again.
    m_model.retitle([this](const SettingsTabItem& item) {
        // An item whose index lies outside m_tabs also keeps its present title, which guards the
        // at() below.
        if (item.type() == SettingsTabType::Plugin || item.tabIndex() < 0 || item.tabIndex() >= m_tabs.size())
            return item.title();
        return m_tabs.at(item.tabIndex())->tabName();
    });
    // Uses the shared numbering: text i belongs to tab i. The lower of the two counts bounds the
    // loop, so neither list is read past its end.
    for (int i = 0; i < m_tabs.size() && i < m_pages->count(); ++i) {
        if (m_tabs.at(i)->tabType() != SettingsTabType::Plugin)
            m_pages->setTabText(i, m_tabs.at(i)->tabName());
    }
}

// A lower rank comes earlier: General gives 0, TrustedAddresses 5 and About 24. For a type missing
// from the list std::find returns the end, so it gets 25 and sorts after About.
int SettingsWidget::buildingRank(SettingsTabType type)
{
    const auto* end = std::end(BuildingOrder);
    return int(std::find(std::begin(BuildingOrder), end, type) - std::begin(BuildingOrder));
}

void SettingsWidget::createTabs()
{
    // Each module's tab joins this list; the sort below puts it in its place.
    m_tabs << new GeneralSettingsTab;
    m_tabs << new ModulesTab;
    // The tabs kept in members are the same objects as in m_tabs, not extra ones; the members
    // spare a search and a cast when a tab's own methods are needed.
    m_homeTab = new HomeSettingsTab;
    m_tabs << m_homeTab;
    m_accountsTab = new AccountSettingsTab;
    m_tabs << m_accountsTab;
    m_mailRulesTab = new MailRulesTab;
    m_tabs << m_mailRulesTab;
    m_tabs << new AboutTab;
    m_tabs << new DevicesSettingsTab;
    m_tabs << new AccountACLSettingsTab;
    m_tabs << new CertificateSettingsTab;
    m_tabs << new MailSettingsTab << new TrustedAddressesTab << new IdentitiesWidget << new AnsweringMachineWidget
           << new MessageTagsTab << new SignatureAndFontTab << new AutoarchiveTab;
    m_notificationTab = new NotificationTab;
    m_tabs << m_notificationTab << new MultimediaSettingsTab;
    m_tabs << new CalendarSettingsTab << new ContactSettingsTab << new ChatV2SettingsTab << new DialerSettingsTab
           << new StorageSettingsTab;

    bool anyPluginPage = false;
    QVector<ISettingsTab*> pluginTabs;
    for (ICustomPlugin* plugin : CustomPluginSystem::instance()->plugins()) {
        // Null plug-ins and plug-ins without a settings page are skipped.
        if (ICustomSettingsPlugin* page = plugin ? plugin->settingsPlugin() : nullptr) {
            anyPluginPage = true;
            pluginTabs << new PluginSettingsTab(page);
        }
    }
    // The root entry is added once, and only if at least one plug-in has a page.
    if (anyPluginPage)
        m_tabs << new RootPluginSettingsTab << pluginTabs;

    // All plug-in pages share one rank, so the stable sort is what keeps them in the order the
    // plug-in system lists them.
    std::stable_sort(m_tabs.begin(), m_tabs.end(), [](const ISettingsTab* a, const ISettingsTab* b) {
        return buildingRank(a->tabType()) < buildingRank(b->tabType());
    });
}

// Gives every tab a page, in three steps: the plug-in's own widget, the tab itself if it is a
// widget, or else an empty widget. The empty one matters, since skipping a page would shift the
// numbers of all later pages against m_tabs.
QWidget* SettingsWidget::pageOf(ISettingsTab* tab)
{
    if (tab->tabType() == SettingsTabType::Plugin) {
        // The static cast relies on createTabs: PluginSettingsTab must remain the one class that
        // reports the type Plugin.
        auto* pluginTab = static_cast<PluginSettingsTab*>(tab);
        if (QWidget* page = pluginTab->plugin() ? pluginTab->plugin()->widget() : nullptr)
            return page;
    }
    if (auto* widget = dynamic_cast<QWidget*>(tab))
        return widget;
    return new QWidget(this);
}

// Returns the first match, so for Plugin it finds the first plug-in page alone; null if the type
// has no tab.
ISettingsTab* SettingsWidget::tab(SettingsTabType type) const
{
    for (ISettingsTab* candidate : m_tabs)
        if (candidate->tabType() == type)
            return candidate;
    return nullptr;
}

// The stack reports -1 when it has no page, which gives null here.
ISettingsTab* SettingsWidget::currentTab() const
{
    const int index = m_pages->currentIndex();
    return index >= 0 && index < m_tabs.size() ? m_tabs.at(index) : nullptr;
}

// Call once the agent manager is ready. The first load is done by hand, as the signal reports
// later changes only; the unique connection keeps a repeated call from doubling the reaction.
void SettingsWidget::initialize()
{
    onAgentChanged();
    connect(AgentManager::instance(), &AgentManager::currentAgentChanged, this, &SettingsWidget::onAgentChanged,
        Qt::UniqueConnection);
}

void SettingsWidget::activateSettingsTab(const SettingsTabType& type)
{
    // A tab that is filtered out of the tree has no item, and the present selection then stays.
    // Otherwise the new tree index leads to settingsCategoryChanged, which switches the page.
    if (SettingsTabItem* item = m_model.tabItem(type))
        m_tree->setCurrentIndex(item->dataIndex());
}

void SettingsWidget::createNewMailRule(QSharedPointer<MailRule> rule)
{
    // A null or empty rule is ignored.
    if (rule && !rule->isEmpty())
        m_mailRulesTab->createNewMailRule(rule);
}

// Reloads every tab, including those without a tree row, so edits not yet saved on other pages are
// replaced too. Revert, an agent change and the arrival of custom settings all come through here.
void SettingsWidget::updateSettings()
{
    for (ISettingsTab* tab : qAsConst(m_tabs))
        tab->loadSettings();
}

void SettingsWidget::settingsCategoryChanged(const QModelIndex& current, const QModelIndex& previous)
{
    Q_UNUSED(previous)
    const SettingsTabItem* item = m_model.itemAt(current);
    // An index without an item, such as the invalid one of an emptied tree, leaves the page as it
    // is.
    if (!item)
        return;
    m_pages->setCurrentIndex(item->tabIndex());
    // Tabs that store each change themselves, such as the trusted addresses, hide Save and Revert.
    m_actionButtons->setVisible(item->isSaveButtonsEnable());
    if (item->type() == SettingsTabType::MailRules) {
        // The rules are taken from the current mail manager on each visit to the page; without a
        // manager the page keeps what it had.
        if (MailManager* mail = MailManager::current(); mail && mail->mailRuleManager())
            m_mailRulesTab->setRules(mail->mailRuleManager()->mailRules());
    }
    if (item->type() == SettingsTabType::Mail || item->type() == SettingsTabType::Calendar)
        m_hint->show();
    else
        m_hint->hide();
}

void SettingsWidget::onCancelClicked()
{
    updateSettings();
}

// Saves all tabs, not just the visible one, matching Revert, which reloads them all.
void SettingsWidget::onSaveClicked()
{
    for (ISettingsTab* tab : qAsConst(m_tabs))
        tab->saveSettings();
    StyledMessageBox::information(this, tr("Success save"), tr("Settings have been saved"), QMessageBox::Ok);
}

void SettingsWidget::onAgentChanged()
{
    // Drops the connections made for the previous agent. Without this, each switch would add
    // another set and the old agent's preferences could still reload the tabs.
    for (const QMetaObject::Connection& connection : qAsConst(m_connections))
        disconnect(connection);
    m_connections.clear();
    // Runs before the agent check so that the tabs also learn that there is no account; the
    // trusted addresses page, for one, then empties itself.
    updateSettings();

    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent) {
        m_prefs = nullptr;
        return;
    }
    m_prefs = agent->getPlugin<PrefSettingsManager>();
    LIB_ASSERT(m_prefs, "_settings");
    if (m_prefs) {
        // The tabs were loaded above with what was known then; they load again once the custom
        // settings have been read.
        m_connections << connect(
            m_prefs, &PrefSettingsManager::readCustomSettingsCompleted, this, &SettingsWidget::updateSettings);
    }
    m_connections << connect(
        AgentManager::instance(), &AgentManager::modulesChanged, this, &SettingsWidget::onModulesUpdated);
    // Builds the tree for the new agent right away instead of waiting for its modules to change.
    onModulesUpdated(agent, AgentModules(agent->modules()));
    m_accountsTab->setCurrentAgent(agent->peer());
}

void SettingsWidget::onModulesUpdated(Kestrune::Environment::XIMSSAgent* agent, const AgentModules& modules)
{
    // The signal comes from the manager and can concern another account, whose modules must not
    // shape this tree.
    if (!agent || agent != AgentManager::instance()->getCurrentAgent())
        return;
    m_model.clear();
    // The loop counter is passed on as the tab index, not the row number. If tab 1 is left out,
    // tab 2 takes the second row but still stores 2 and so opens its own page.
    for (int i = 0; i < m_tabs.size(); ++i) {
        ISettingsTab* tab = m_tabs.at(i);
        const AgentModules::Module required = tab->requiredModule();
        if (required != AgentModules::Module::None && !modules.hasModule(required))
            continue;
        if (tab->tabType() == SettingsTabType::Plugin) {
            // The item is made from the plug-in's page instead of the tab; a tab without a page
            // gets no row.
            if (ICustomSettingsPlugin* page = static_cast<PluginSettingsTab*>(tab)->plugin())
                m_model.addItem(page, i);
            continue;
        }
        // Needs more than its module: the account must be allowed to change the list. The page's
        // own loadSettings has the same condition and would stay empty without it.
        if (tab->tabType() == SettingsTabType::TrustedAddresses) {
            if (!agent->settings() || !agent->settings()->trustedAddresses().canChange())
                continue;
        }
        m_model.addItem(tab, i);
    }
    // Every rebuild moves the selection to the first entry, even if another page was open.
    m_tree->setCurrentIndex(m_model.index(0, 0));
    // The rebuilt rows start collapsed and the user cannot open them, since expanding is switched
    // off in the constructor; child entries would stay out of reach.
    m_tree->expandAll();
}

void SettingsWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // The tree and page titles were copied from the tabs, so they have to be asked for again.
        retranslateTabTitles();
    }
    QWidget::changeEvent(event);
}

// Keeps the hint in the lower right corner, 8 pixels from the edge. In a 1000 by 700 widget, a
// hint of 200 by 50 over a 48-pixel button strip goes to x = 792 and y = 700 - 8 - 50 - 48 = 594.
void SettingsWidget::resizeEvent(QResizeEvent* event)
{
    const QSize size = event->size();
    // Above the Save and Revert buttons, which it must not cover.
    m_hint->move(size.width() - 8 - m_hint->width(), size.height() - 8 - m_hint->height() - m_actionButtons->height());
    QWidget::resizeEvent(event);
}
