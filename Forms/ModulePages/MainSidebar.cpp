/*
 * Builds the sidebar's column of buttons and keeps its state: the checked button, the badges, the
 * undocked buttons and whether texts fit the height. The constructor lays out the frames, then
 * initialize() creates the remaining buttons, tags them with a WidgetType property, puts all but
 * the profile button into one exclusive group, sets the texts and restores the last choice. Later
 * calls name a built-in module by its type and find its button through that property. Changes of
 * height, visibility and language end in one comparison that switches the module buttons between
 * icon only and icon with text. The destructor saves the checked button.
 */
#include "MainSidebar.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Application/ShellUi/HolidaysStyle.h"
#include "CallsGui/FileTransfer/FileTransferHistoryWidget.h"
#include "CustomPluginSystem.h"
#include "Forms/UtilityClasses/Hotkeys/HotkeysGlobalInfoWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "ICustomPlugin.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <LibFontAwesome/FontAwesome.h>
#include <QtCore/QDebug>
#include <QtCore/QMetaEnum>
#include <QtGui/QPainter>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

using Type = MainSidebar::WidgetType;

// Types whose buttons lose their text when the sidebar is low. A new module type has to be added
// here as well, or its button is neither counted in the needed height nor switched to the narrow
// style.
constexpr MainSidebar::WidgetTypes moduleSet()
{
    return MainSidebar::WidgetTypes(int(Type::Home) | int(Type::Mails) | int(Type::Chats) | int(Type::ChatsV2)
        | int(Type::CallHistory) | int(Type::Contacts) | int(Type::Calendars) | int(Type::Files) | int(Type::Tasks)
        | int(Type::Settings) | int(Type::Plugin) | int(Type::Downloads));
}

// Types whose buttons keep their style at any height. They still count towards the needed height,
// each with its own minimum height.
constexpr MainSidebar::WidgetTypes fixedSet()
{
    return MainSidebar::WidgetTypes(int(Type::Profile) | int(Type::HotKeysInfo) | int(Type::ConnectionStatus));
}

// One row describes one built-in button. The rows are read twice: initialize() creates the buttons
// from them, and retranslateUi() takes text and shortcut from them again after a language change.
struct ModuleButton
{
    Type type;
    const char* objectName;
    // Untranslated source text, marked for the "MainSidebar" context so that tr() finds it when
    // retranslateUi() runs. Translating it here would fix the language at program start.
    const char* text;
    quint16 glyph;
    const char* shortcut;
    bool checked;
};

// Every module has its own shortcut, so that no key opens two pages.
const ModuleButton moduleButtonsBeforePlugins[] = {
    { Type::Home, "buttonHome", QT_TRANSLATE_NOOP("MainSidebar", "Home"), 0xF015, "Ctrl+1", true },
    { Type::Mails, "buttonMail", QT_TRANSLATE_NOOP("MainSidebar", "Mails"), 0xF0E0, "Ctrl+2", false },
    { Type::Chats, "buttonTalk", QT_TRANSLATE_NOOP("MainSidebar", "Talks"), 0xF075, "Ctrl+3", false },
    { Type::ChatsV2, "buttonChatV2", QT_TRANSLATE_NOOP("MainSidebar", "Chats 2.0 Beta"), 0xF27A, "Ctrl+5", false },
    { Type::CallHistory, "buttonHistory", QT_TRANSLATE_NOOP("MainSidebar", "Calls"), 0xF095, "Ctrl+4", false },
    { Type::Contacts, "buttonContacts", QT_TRANSLATE_NOOP("MainSidebar", "Contacts"), 0xF007, "Ctrl+6", false },
    { Type::Calendars, "buttonCalendar", QT_TRANSLATE_NOOP("MainSidebar", "Calendar"), 0xF073, "Ctrl+7", false },
    { Type::Files, "buttonFiles", QT_TRANSLATE_NOOP("MainSidebar", "Files"), 0xF07B, "Ctrl+8", false },
    { Type::Tasks, "buttonTasks", QT_TRANSLATE_NOOP("MainSidebar", "Tasks"), 0xF0AE, "Ctrl+9", false },
};

// Kept apart from the table because its button is created after the plugin buttons and so stands
// below them.
const ModuleButton settingsButton
    = { Type::Settings, "toolButtonSettings", QT_TRANSLATE_NOOP("MainSidebar", "Settings"), 0xF013, "Ctrl+0", false };

// The badge's left edge inside its button.
int badgeX(const QAbstractButton* button)
{
    // Counts from the right edge, so the result depends on the button's current width: a button 80
    // pixels wide gets its badge at x = 50. The badge has to be moved again after the width
    // changes.
    return button->width() - 30;
}

} // namespace

void Ui_MainSidebar::setupUi(QWidget* sidebar)
{
    sidebar->setObjectName(QStringLiteral("MainSidebar"));
    sidebar->resize(98, 629);
    verticalLayout_3 = new QVBoxLayout(sidebar);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(0);
    // Without this the layout would force its own minimum height on the sidebar, which could then
    // not become low enough for the narrow style to be needed.
    verticalLayout_3->setSizeConstraint(QLayout::SetNoConstraint);
    verticalLayout_3->setContentsMargins(2, 8, 2, 8);

    mainButtons = new QFrame(sidebar);
    mainButtons->setObjectName(QStringLiteral("mainButtons"));
    mainLayout = new QVBoxLayout(mainButtons);
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    mainLayout->setSpacing(8);
    mainLayout->setSizeConstraint(QLayout::SetNoConstraint);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout_3->addWidget(mainButtons);

    line = new QFrame(sidebar);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    verticalLayout_3->addWidget(line, 0, Qt::AlignHCenter);

    secondaryButtons = new QFrame(sidebar);
    secondaryButtons->setObjectName(QStringLiteral("secondaryButtons"));
    secondaryLayout = new QVBoxLayout(secondaryButtons);
    secondaryLayout->setObjectName(QStringLiteral("secondaryLayout"));
    secondaryLayout->setSpacing(8);
    secondaryLayout->setSizeConstraint(QLayout::SetNoConstraint);
    secondaryLayout->setContentsMargins(0, 0, 0, 0);

    btnDownloads = new QFontIconButton(secondaryButtons);
    btnDownloads->setObjectName(QStringLiteral("btnDownloads"));
    btnDownloads->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    btnDownloads->setMinimumHeight(57);
    btnDownloads->setIconSize(QSize(28, 28));
    btnDownloads->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    secondaryLayout->addWidget(btnDownloads);
    // The expanding spacer keeps the downloads button just under the line and pushes the status
    // and shortcut buttons to the bottom.
    secondaryLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    btnConnectionStatus = new QFontIconButton(secondaryButtons);
    btnConnectionStatus->setObjectName(QStringLiteral("btnConnectionStatus"));
    secondaryLayout->addWidget(btnConnectionStatus, 0, Qt::AlignHCenter);
    btnHotkeysInfo = new QFontIconButton(secondaryButtons);
    btnHotkeysInfo->setObjectName(QStringLiteral("btnHotkeysInfo"));
    secondaryLayout->addWidget(btnHotkeysInfo, 0, Qt::AlignHCenter);
    verticalLayout_3->addWidget(secondaryButtons);
    // Index 2 is the secondaryButtons frame, after mainButtons and the line. It takes the spare
    // height, which its spacer then uses up.
    verticalLayout_3->setStretch(2, 1);
}

MainSidebar::MainSidebar(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_MainSidebar)
    , m_group(new QButtonGroup(this))
{
    // Registers the nested enum under its qualified name, which queued and string-based
    // connections look up.
    qRegisterMetaType<MainSidebar::WidgetType>("MainSidebar::WidgetType");
    ui->setupUi(this);
    initialize();
    ui->btnConnectionStatus->setVisible(true);
}

MainSidebar::~MainSidebar()
{
    // Has to run in the destructor's body: the group and the buttons are children of this widget
    // and are deleted only afterwards, by the base class.
    saveLastToggledButton();
    delete ui;
    m_badges.clear();
    m_pluginButtons.clear();
}

QString MainSidebar::toQString(WidgetType type)
{
    // Gives the enumerator's name, for example "Mails". A value without a key of its own, such as
    // a combination of several types, gives an empty string.
    const char* key = QMetaEnum::fromType<WidgetTypes>().valueToKey(int(type));
    return key ? QString::fromLatin1(key) : QString();
}

MainSidebar::WidgetType MainSidebar::fromQString(const QString& name)
{
    if (name.isEmpty())
        return WidgetType::None;
    bool ok = false;
    const int value = QMetaEnum::fromType<WidgetTypes>().keyToValue(name.toLatin1().constData(), &ok);
    // An unknown name, perhaps from stored settings, becomes None just like an empty one, so
    // callers have one case to handle.
    return ok ? WidgetType(value) : WidgetType::None;
}

// Tells whether a button's type lies within the given set. A button without the type property
// never matches, not even an empty set.
bool MainSidebar::matches(const QObject* button, WidgetTypes types)
{
    const QVariant property = button->property(WidgetTypePropertyName);
    if (!property.isValid())
        return false;
    bool converts = true;
    int value = 0;
    // The property may hold the enum itself or a plain number, or text that converts to one.
    // Anything else counts as no type and matches only the empty set.
    if (property.userType() == qMetaTypeId<WidgetType>())
        value = int(property.value<WidgetType>());
    else
        value = property.toInt(&converts);
    if (!converts)
        return types == WidgetTypes();
    const WidgetTypes current(value);
    // No bit may lie outside the set. With types = 6, a current value of 2 gives 2 & ~6 = 0 and is
    // inside, while 8 leaves 8 and is outside.
    const bool inside = (int(current) & ~int(types)) == 0;
    // A value of 0 passes the bit test for every set, so it is accepted only when the set is empty
    // too.
    return inside && (current != WidgetTypes() || types == WidgetTypes());
}

// Looks only among QFontIconButton objects. The profile and plugin buttons are plain QToolButtons,
// so they are not found here and have lookups of their own. Callers must expect null.
QAbstractButton* MainSidebar::buttonBy(WidgetType type) const
{
    const auto found = buttons<QFontIconButton>(WidgetTypes(type));
    return found.isEmpty() ? nullptr : found.first();
}

QToolButton* MainSidebar::buttonProfile() const
{
    const auto found = buttons<QToolButton>(WidgetTypes(WidgetType::Profile));
    return found.isEmpty() ? nullptr : found.first();
}

QToolButton* MainSidebar::buttonPlugin(ICustomPlugin* plugin) const
{
    LIB_ASSERT(
        plugin, QStringLiteral("Input argument '%1' equal nullptr!").arg(QStringLiteral("plugin")).toStdString());
    // All plugin buttons share the type Plugin, so only this map tells them apart. A plugin
    // without a button gives null.
    return plugin ? m_pluginButtons.value(plugin) : nullptr;
}

QAbstractButton* MainSidebar::checkedButton() const
{
    return m_group->checkedButton();
}

void MainSidebar::initialize()
{
    // The colour is read once, while the sidebar is built. The type selector keeps it off the
    // child buttons, and paintEvent() is what makes the background appear.
    if (HolidaysStyle::instance()->isActivated()) {
        setStyleSheet(QStringLiteral("MainSidebar { background-color: %1; }")
                          .arg(HolidaysStyle::instance()->sidebarColor().name(QColor::HexRgb)));
    }
    m_group->setExclusive(true);

    // The profile button stays out of the group, so it takes no part in the choice of the current
    // page.
    auto* profile = new QToolButton(ui->mainButtons);
    profile->setProperty(WidgetTypePropertyName, QVariant::fromValue(WidgetType::Profile));
    profile->setObjectName(QStringLiteral("btnProfile"));
    profile->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    profile->setMinimumSize(0, 58);
    profile->setFixedSize(58, 58);
    profile->setIconSize(QSize(52, 52));
    ui->mainLayout->addWidget(profile, 0, Qt::AlignCenter);

    const QColor white(QStringLiteral("#FFFFFF"));
    auto addModuleButton = [this, &white](const ModuleButton& entry) {
        auto* button = new QFontIconButton(ui->mainButtons);
        button->setProperty(WidgetTypePropertyName, QVariant::fromValue(entry.type));
        button->setObjectName(QString::fromLatin1(entry.objectName));
        button->setIcon(LibFontAwesome::Glyph(entry.glyph), white, LibFontAwesome::Style::Light);
        button->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
        // The checked state is set before the button joins the group. Home, the only row with
        // true, is therefore the choice that stays if nothing is restored.
        applySettings(button, entry.checked);
        m_group->addButton(button);
        ui->mainLayout->addWidget(button, 0, Qt::AlignCenter);
        // This list is handed to the shortcut overview, in the order of the sidebar. Plugin
        // buttons get no shortcut and are left out.
        m_explicitHotkeys.append(button);
    };
    for (const ModuleButton& entry : moduleButtonsBeforePlugins)
        addModuleButton(entry);

    for (ICustomPlugin* plugin : CustomPluginSystem::instance()->plugins()) {
        auto* button = new QToolButton(ui->mainButtons);
        button->setProperty(WidgetTypePropertyName, QVariant::fromValue(WidgetType::Plugin));
        // Must be filled here, as buttonPlugin() has no other way to get from a plugin to its
        // button.
        m_pluginButtons.insert(plugin, button);
        button->setIconSize(QSize(28, 28));
        button->setMinimumSize(0, DefaultMinimumButtonSize);
        button->setIcon(plugin->icon());
        button->setText(plugin->name());
        button->setToolTip(plugin->description());
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setCheckable(true);
        button->setChecked(false);
        m_group->addButton(button);
        ui->mainLayout->addWidget(button, 0, Qt::AlignCenter);
    }
    addModuleButton(settingsButton);

    ui->btnDownloads->setProperty(WidgetTypePropertyName, QVariant::fromValue(WidgetType::Downloads));
    ui->btnDownloads->setIcon(LibFontAwesome::Glyph(0xF187), white, LibFontAwesome::Style::Light);
    connect(ui->btnDownloads, &QAbstractButton::clicked, this, &MainSidebar::onButtonDownloadsClicked);
    m_group->addButton(ui->btnDownloads);

    ui->btnConnectionStatus->setProperty(WidgetTypePropertyName, QVariant::fromValue(WidgetType::ConnectionStatus));
    ui->btnConnectionStatus->setIcon(LibFontAwesome::Glyph(0xE560),
        ThemeManager::instance()->color(ColorName::FgSelected), LibFontAwesome::Style::Light);
    m_group->addButton(ui->btnConnectionStatus);

    ui->btnHotkeysInfo->setObjectName(QStringLiteral("buttonHotkeysInfo"));
    ui->btnHotkeysInfo->setProperty(WidgetTypePropertyName, QVariant::fromValue(WidgetType::HotKeysInfo));
    ui->btnHotkeysInfo->setIconSize(QSize(20, 20));
    ui->btnHotkeysInfo->setIcon(LibFontAwesome::Glyph(0xF059), ThemeManager::instance()->color(ColorName::FgSelected50),
        LibFontAwesome::Style::Light);
    ui->btnHotkeysInfo->setShortcut(QKeySequence(QStringLiteral("Ctrl+/")));
    connect(ui->btnHotkeysInfo, &QAbstractButton::clicked, this, &MainSidebar::onButtonHotKeysInfoClicked);
    m_group->addButton(ui->btnHotkeysInfo);
    m_explicitHotkeys.append(ui->btnHotkeysInfo);

    // Runs once all buttons exist, because it finds them by type. Restoring the choice comes last,
    // so that the exclusive group unchecks Home when another button is checked.
    retranslateUi();
    loadLastToggledButton();
}

void MainSidebar::retranslateUi()
{
    if (QToolButton* profile = buttonProfile())
        profile->setText(tr("Profile"));
    auto retranslate = [this](const ModuleButton& entry) {
        QAbstractButton* button = buttonBy(entry.type);
        if (!button)
            return;
        // Setting a text replaces the shortcut by the text's mnemonic: the module's key comes back.
        button->setText(tr(entry.text));
        button->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
        // The tooltip names the module too: the narrow sidebar may elide or drop the text.
        button->setToolTip(
            QStringLiteral("%1 (%2)").arg(button->text(), button->shortcut().toString(QKeySequence::NativeText)));
    };
    for (const ModuleButton& entry : moduleButtonsBeforePlugins)
        retranslate(entry);
    retranslate(settingsButton);
    ui->btnDownloads->setText(tr("File History"));
    ui->btnConnectionStatus->setToolTip(tr("No Connection to the server"));
    // Only the tooltip changes here. Setting a text would replace the Ctrl+/ shortcut given in
    // initialize().
    ui->btnHotkeysInfo->setToolTip(tr("Shortcuts"));
}

// Gives a module button the look shared by all of them: a light icon that turns solid and white
// when checked. The minimum width of 0 leaves the width to the layout.
void MainSidebar::applySettings(QFontIconButton* button, bool checked)
{
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setCheckedIconFont(LibFontAwesome::Style::Solid);
    button->setCheckable(true);
    button->setChecked(checked);
    button->setIconSize(QSize(28, 28));
    button->setMinimumSize(0, DefaultMinimumButtonSize);
    button->setCheckedIconColor(QColor(QStringLiteral("#FFFFFF")));
}

// The badge is a child of its button, so it moves, hides and is deleted with it. It starts hidden
// and is shown by the first value other than 0.
QLabel* MainSidebar::createBadge(QAbstractButton* button) const
{
    auto* badge = new QLabel(button);
    badge->setObjectName(QStringLiteral("unreadCounter"));
    badge->hide();
    badge->setMinimumSize(16, 16);
    badge->setMaximumSize(36, 16);
    badge->setAlignment(Qt::AlignCenter);
    return badge;
}

void MainSidebar::setBadgeValue(WidgetType type, int value)
{
    // Rejects None and Plugin, the values with no bit outside Plugin. Plugin stands for many
    // buttons, so a badge for it would have no single owner.
    if ((int(type) & ~int(WidgetType::Plugin)) == 0) {
        qWarning().noquote() << QStringLiteral("Set badge for widget type '%1' failed!").arg(toQString(type));
        return;
    }
    QAbstractButton* button = buttonBy(type);
    QLabel* badge = m_badges.value(type);
    // A badge is created on first use and kept in the map, so later values reuse it. Without a
    // button none is created, and the call below ends with a warning.
    if (!badge && button) {
        badge = createBadge(button);
        m_badges.insert(type, badge);
    }
    setBadgeValue(badge, button, value);
}

void MainSidebar::setBadgeValue(QLabel* badge, QAbstractButton* button, int value)
{
    if (!badge) {
        qWarning().noquote() << "Input argument 'badge' equal nullptr!";
        return;
    }
    if (!button) {
        qWarning().noquote() << "Input argument 'button' equal nullptr!";
        return;
    }
    // Only 0 hides the badge. Its old text stays, but is replaced before the badge is next sized.
    if (value == 0) {
        badge->hide();
        return;
    }
    badge->move(badgeX(button), 0);
    badge->show();
    // Numbers up to 99 are shown as they are and 100 becomes "99+", which keeps the text short
    // enough for the badge. The size is adjusted afterwards because it depends on the text.
    badge->setText(value > 99 ? QStringLiteral("99+") : QString::number(value));
    badge->adjustSize();
}

void MainSidebar::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // A plain QWidget subclass does not paint a style sheet background by itself. Drawing
    // PE_Widget through the style does it.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void MainSidebar::showEvent(QShowEvent* event)
{
    updateTextsForHeight();
    // Button widths may have changed since the values were set, for example by the first layout,
    // so each badge is placed again from the current width.
    for (auto it = m_badges.cbegin(); it != m_badges.cend(); ++it) {
        if (QAbstractButton* button = buttonBy(it.key()))
            it.value()->move(badgeX(button), 0);
    }
    QWidget::showEvent(event);
}

void MainSidebar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // Longer texts may no longer fit under the icons.
        updateTextsForHeight();
    }
    QWidget::changeEvent(event);
}

// Gives the height the sidebar needs with texts shown. It must not depend on the style in use, or
// the sidebar could flip between the two styles at the same height.
int MainSidebar::totalMinSizeOfButtons() const
{
    const QMargins margins = ui->verticalLayout_3->contentsMargins();
    int total = margins.top() + margins.bottom() + ui->line->height() + 2 * ui->verticalLayout_3->spacing();
    const int spacing = ui->mainLayout->spacing();
    // Buttons that will be on screen count, also before the window is first shown (a resize
    // comes before the show: counting only what is on screen then kept the texts in a low
    // window).
    for (QAbstractButton* button : buttons<QAbstractButton>(moduleSet())) {
        if (button->isVisibleTo(this))
            total += DefaultMinimumButtonSize + spacing;
    }
    for (QAbstractButton* button : buttons<QAbstractButton>(fixedSet())) {
        if (button->isVisibleTo(this))
            total += button->minimumHeight() + spacing;
    }
    // Every button added a spacing, but each of the two columns has one gap fewer than buttons.
    // With 11 buttons above the line and 3 below, 14 spacings were added and 2 are taken back,
    // which leaves 10 + 2 gaps.
    return total - spacing - ui->secondaryLayout->spacing();
}

void MainSidebar::setToolButtonStyle(bool narrow)
{
    processButtonsBy<QToolButton>(moduleSet(), [narrow](QToolButton* button) {
        button->setToolButtonStyle(narrow ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
        // The minimum height has to shrink with the style. Otherwise dropping the texts would free
        // no room in the layout.
        button->setMinimumHeight(narrow ? DefaultNarrowMinimumButtonSize : DefaultMinimumButtonSize);
    });
}

void MainSidebar::updateTextsForHeight()
{
    // The comparison includes equality: a sidebar exactly as high as needed already drops its
    // texts.
    setToolButtonStyle(height() <= totalMinSizeOfButtons());
}

void MainSidebar::resizeEvent(QResizeEvent* event)
{
    setToolButtonStyle(event->size().height() <= totalMinSizeOfButtons());
    // The line spans 85 percent of the width, rounded down: 98 pixels give 83.
    ui->line->setFixedWidth(int(event->size().width() * 0.85));
    QWidget::resizeEvent(event);
}

void MainSidebar::setButtonVisible(WidgetType type, bool visible)
{
    QAbstractButton* button = buttonBy(type);
    LIB_ASSERT(button, "button");
    if (!button)
        return;
    button->setVisible(visible);
    // Hidden and undocked buttons stay outside the exclusive group, so they neither uncheck the
    // docked page's button nor are returned by checkedButton(). Showing an undocked button must
    // therefore not add it again.
    if (visible && !button->property("undocked").toBool())
        m_group->addButton(button);
    else
        m_group->removeButton(button);
    // Another button needs room, or one less does.
    updateTextsForHeight();
}

// Marks a button whose page has left the main window, or come back to it. An unknown type is
// ignored here, while setButtonVisible() asserts.
void MainSidebar::setUndockedStyleToButton(WidgetType type, bool undocked)
{
    QAbstractButton* button = buttonBy(type);
    if (!button)
        return;
    if (undocked)
        m_group->removeButton(button);
    else if (button->isVisible())
        m_group->addButton(button);
    // setButtonVisible() reads this property to decide about the group, and style sheets can
    // select on it. Qt does not re-evaluate such selectors when a property changes, hence the
    // unpolish and polish that follow.
    button->setProperty("undocked", undocked);
    button->style()->unpolish(button);
    button->style()->polish(button);
}

QString MainSidebar::lastToggledButtonKey() const
{
    return QStringLiteral("%1/%2").arg(QStringLiteral("MainSidebar"), QStringLiteral("LastToggledButton"));
}

void MainSidebar::saveLastToggledButton()
{
    QAbstractButton* button = checkedButton();
    // With nothing checked, the previously stored choice is kept.
    if (!button)
        return;
    const QVariant property = button->property(WidgetTypePropertyName);
    if (!property.isValid()) {
        qWarning().noquote() << "Save last toggled button failed!";
        return;
    }
    const auto type = property.userType() == qMetaTypeId<WidgetType>() ? property.value<WidgetType>()
                                                                       : WidgetType(property.toInt());
    // Stores the name instead of the number, so the entry keeps its meaning if the enum's values
    // change.
    GuiApplicationSettings::instance()->setValue(lastToggledButtonKey(), toQString(type));
    GuiApplicationSettings::instance()->sync();
}

// Restores the stored choice. With no stored entry, or with no usable entry and no current
// account, the button checked in initialize() stays.
void MainSidebar::loadLastToggledButton()
{
    const QVariant stored = GuiApplicationSettings::instance()->value(lastToggledButtonKey());
    if (!stored.isValid()) {
        qWarning().noquote() << "Load last toggled button failed!";
        return;
    }
    // A stored "Plugin" finds nothing here, since plugin buttons are not QFontIconButtons, so it
    // goes on to the fallback.
    if (QAbstractButton* button = buttonBy(fromQString(stored.toString()))) {
        button->setChecked(true);
        return;
    }
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent)
        return;
    // An account with the mail module starts on Mails, any other on Settings.
    QAbstractButton* fallback
        = buttonBy(agent->hasModule(AgentModules::Module::Mail) ? WidgetType::Mails : WidgetType::Settings);
    if (fallback)
        fallback->setChecked(true);
}

void MainSidebar::onButtonDownloadsClicked()
{
    FileTransferHistoryWidget* window = FileTransferHistoryWidget::instance();
    window->show();
    // show() alone would leave a window that is already open behind the others, so it is also
    // raised and activated.
    window->raise();
    window->activateWindow();
}

void MainSidebar::onButtonHotKeysInfoClicked()
{
    HotkeysGlobalInfoWidget::Sources sources;
    sources.navigation = m_explicitHotkeys;
    auto* popup = new HotkeysGlobalInfoWidget(sources, nullptr);
    const QPoint corner = mapToGlobal(rect().bottomRight());
    // Places the popup 8 pixels right of the sidebar, its lower edge about 8 above the sidebar's.
    // For a corner at (97, 628) and a hint 300 high this gives (105, 320). The size hint serves
    // because the popup has not been shown yet.
    popup->move(corner.x() + 8, corner.y() - popup->sizeHint().height() - 8);
    popup->show();
}
