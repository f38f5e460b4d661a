/*
 * Builds the grid of notification checkboxes and moves its state between the GUI settings, the
 * boxes and the notification manager. One integer, the kind, ties everything together: it is the
 * NotifyType value, the index into the box arrays, the position in the stored list and, plus one,
 * the grid row. loadSettings() passes the stored flags through the manager into the boxes, and
 * saveSettings() reads the boxes back into both. The manager is optional: without it the tab works
 * on the settings alone. applyStoredSettings() does the manager's share of a load without any
 * widgets.
 */
#include "Forms/SettingsWidget/SettingsTabs/Notifications/NotificationTab.h"

#include "Forms/SettingsWidget/SettingsTabs/CloudButton.h"
#include "Forms/SettingsWidget/SettingsTabs/Notifications/NotificationPositionChooser.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"

#include "Application/Settings/GuiApplicationSettings.h"

#include <LibUi/Checkbox.h>
#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString FlagsKey = QStringLiteral("NotificationSettings/Flags");
const QString PositionKey = QStringLiteral("NotificationSettings/Position");
// Must equal the length of the banner, sound and blink arrays in Ui_NotificationTab, and the name
// tables must follow the order of the NotifyType values, since all of them are indexed by kind.
constexpr int KindCount = 5;
const char* const BoxNames[KindCount] = { "Mail", "Message", "Friend", "Error", "Utility" };

QFontIconLabel* headingIcon(QWidget* parent, const char* name, int glyph, QSize size)
{
    auto* label = new QFontIconLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFixedSize(size);
    label->setIcon(LibFontAwesome::Glyph(glyph), QColor(QStringLiteral("#5F6D74")), LibFontAwesome::Style::Solid);
    return label;
}

} // namespace

void Ui_NotificationTab::setupUi(QWidget* tab)
{
    tab->setObjectName(QStringLiteral("NotificationTab"));
    auto* column = new QVBoxLayout(tab);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    frameActivation = SettingsParts::groupFrame(tab, QStringLiteral("frameActivation"));
    auto* grid = new QGridLayout(frameActivation);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(40);
    grid->setVerticalSpacing(16);
    grid->setContentsMargins(20, 20, 20, 20);
    lblNotifications = SettingsParts::groupTitle(frameActivation, QStringLiteral("lblNotifications"));
    grid->addWidget(lblNotifications, 0, 0, 1, 2);
    // The banner column's heading: a speech bubble.
    lblBanner = headingIcon(frameActivation, "lblBanner", 0xF075, QSize(16, 16));
    // A loudspeaker and a flash: the glyphs of the font's free edition.
    lblSound = headingIcon(frameActivation, "lblSound", 0xF028, QSize(16, 16));
    lblBlink = headingIcon(frameActivation, "lblBlink", 0xF0E7, QSize(16, 16));
    grid->addWidget(lblBanner, 0, 3);
    grid->addWidget(lblSound, 0, 4);
    // Spans columns 5 to 7; the stretch on the empty column 8 takes the spare width and keeps the
    // boxes together on the left.
    grid->addWidget(lblBlink, 0, 5, 1, 3);
    QLabel** rowLabels[KindCount] = { &lblMail, &lblMessages, &lblFriend, &lblError, &lblUtilities };
    const char* const rowNames[KindCount] = { "lblMail", "lblMessages", "lblFriend", "lblError", "lblUtilities" };
    for (int kind = 0; kind < KindCount; ++kind) {
        *rowLabels[kind] = new QLabel(frameActivation);
        (*rowLabels[kind])->setObjectName(QLatin1String(rowNames[kind]));
        grid->addWidget(*rowLabels[kind], kind + 1, 0);
        const auto box = [&](const char* suffix, int gridColumn) {
            auto* checkbox = new LibUi::Checkbox(frameActivation);
            // The object name joins the kind and the column suffix: the mail row gets cbMailB,
            // cbMailS and cbMailBl.
            checkbox->setObjectName(QStringLiteral("cb%1%2").arg(QLatin1String(BoxNames[kind]), QLatin1String(suffix)));
            // The form's own state: everything on but the errors.
            checkbox->setChecked(kind != Error);
            grid->addWidget(checkbox, kind + 1, gridColumn);
            return checkbox;
        };
        banner[kind] = box("B", 3);
        sound[kind] = box("S", 4);
        // The utilities entry of blink stays null, so code that walks the blink boxes has to test
        // the pointer first.
        if (kind != Utility)
            blink[kind] = box("Bl", 5);
    }
    label_14 = new QLabel(frameActivation);
    label_14->setObjectName(QStringLiteral("label_14"));
    label_14->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Fills the cell where the utilities row has no blink box.
    grid->addWidget(label_14, Utility + 1, 5);
    grid->setColumnStretch(8, 1);
    column->addWidget(frameActivation);

    framePosition = SettingsParts::groupFrame(tab, QStringLiteral("framePosition"));
    auto* positionGrid = new QGridLayout(framePosition);
    positionGrid->setObjectName(QStringLiteral("gridLayout_2"));
    positionGrid->setSpacing(12);
    positionGrid->setContentsMargins(20, 20, 20, 20);
    lblShowPlace = SettingsParts::groupTitle(framePosition, QStringLiteral("lblShowPlace"));
    positionGrid->addWidget(lblShowPlace, 0, 0, 1, 2);
    notificationPositionChooser = new NotificationPositionChooser(framePosition);
    notificationPositionChooser->setMinimumSize(220, 130);
    positionGrid->addWidget(notificationPositionChooser, 1, 0);
    positionGrid->setColumnStretch(1, 1);
    column->addWidget(framePosition);
    column->addStretch(1);
    retranslateUi(tab);
}

void Ui_NotificationTab::retranslateUi(QWidget* tab)
{
    // The context lupdate gives the texts of this function (its class).
    const auto tr = [](const char* text) { return QCoreApplication::translate("Ui_NotificationTab", text); };
    tab->setWindowTitle(tr("Form"));
    lblNotifications->setText(tr("Notifications"));
    lblBanner->setToolTip(tr("Banner"));
    lblSound->setToolTip(tr("Sound"));
    lblBlink->setToolTip(tr("Blinking application icons"));
    lblMail->setText(tr("Emails"));
    lblMessages->setText(tr("Messages"));
    lblFriend->setText(tr("Add to friends"));
    lblError->setText(tr("Errors"));
    lblUtilities->setText(tr("Utilities"));
    label_14->setText(tr("  -"));
    lblShowPlace->setText(tr("Show place"));
}

NotificationTab::NotificationTab(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui_NotificationTab>())
{
    ui->setupUi(this);
    // Connected after setupUi(), so the initial check states set there do not run the dependence.
    // The kind is captured by value because the loop variable is gone when the signal arrives.
    for (int kind = 0; kind < KindCount; ++kind) {
        connect(ui->banner[kind], &LibUi::Checkbox::toggled, this,
            [this, kind] { setCheckedDependence(ui->banner[kind], dependentsOf(kind)); });
    }
}

NotificationTab::~NotificationTab() = default;

void NotificationTab::setNotificationManager(NotificationManager* manager)
{
    // Only remembers the manager; it receives flags and corner at the next load or save. The
    // QPointer turns null if the manager is destroyed, which the null tests in this class rely on.
    m_manager = manager;
}

void NotificationTab::applyStoredSettings(NotificationManager* manager)
{
    if (!manager)
        return;
    GuiApplicationSettings* settings = GuiApplicationSettings::instance();
    // The invalid default tells "never stored" apart from "stored but empty": the first gets the
    // defaults, the second leaves the manager's flags and corner untouched.
    const QVariant stored = settings->value(FlagsKey, QVariant());
    if (!stored.isValid()) {
        // The form's defaults after setDefaultCheckboxes(): every kind on, friendship
        // requests too (the utilities have no blinking).
        QList<NotifyFlags> defaults;
        for (int kind = 0; kind < KindCount; ++kind)
            defaults << (NotifyFlags(Banner | Sound) | (kind != Utility ? NotifyFlags(Blink) : NotifyFlags()));
        manager->setSettingsFlags(defaults);
        return;
    }
    const QVariantList flags = stored.toList();
    if (flags.isEmpty())
        return;
    manager->setSettingsFlags(flags.mid(0, KindCount));
    manager->setPosition(NotificationManager::Position(settings->value(PositionKey, 0).toInt()));
}

// The kind is used as an index unchecked, so callers must pass 0 to KindCount - 1. The list has
// two boxes, or one for the utilities.
QList<LibUi::Checkbox*> NotificationTab::dependentsOf(int kind) const
{
    QList<LibUi::Checkbox*> dependents { ui->sound[kind] };
    if (ui->blink[kind])
        dependents << ui->blink[kind];
    return dependents;
}

void NotificationTab::setCheckedDependence(LibUi::Checkbox* master, const QList<LibUi::Checkbox*>& dependents)
{
    for (LibUi::Checkbox* dependent : dependents) {
        dependent->setEnabled(master->isChecked());
        // Unchecking is not undone: when the master is checked again, the dependents become
        // enabled but stay unchecked until the user sets them.
        if (!master->isChecked())
            dependent->setChecked(false);
    }
}

NotifyFlags NotificationTab::checkboxes(NotifyType type) const
{
    // A NotifyType may be a cast integer, so the range is tested before it indexes the arrays.
    const int kind = int(type);
    if (kind < 0 || kind >= KindCount)
        return {};
    NotifyFlags flags;
    flags.setFlag(Banner, ui->banner[kind]->isChecked());
    flags.setFlag(Sound, ui->sound[kind]->isChecked());
    // With banner and sound checked and blink clear the result is Banner | Sound; the utilities
    // row never yields Blink.
    if (ui->blink[kind])
        flags.setFlag(Blink, ui->blink[kind]->isChecked());
    return flags;
}

void NotificationTab::setCheckboxes(NotifyType type, NotifyFlags flags)
{
    const int kind = int(type);
    if (kind < 0 || kind >= KindCount)
        return;
    // If this unchecks the banner, its toggled signal clears and disables the dependents at once.
    // The lines below still apply the given flags, as setChecked() works on disabled boxes too;
    // loadSettings() therefore runs the dependence again afterwards.
    ui->banner[kind]->setChecked(flags.testFlag(Banner));
    ui->sound[kind]->setChecked(flags.testFlag(Sound));
    if (ui->blink[kind])
        ui->blink[kind]->setChecked(flags.testFlag(Blink));
}

QVariantList NotificationTab::getCheckboxesValue()
{
    QVariantList flags;
    // The list has one integer per kind, in kind order, because loadSettings() knows an entry's
    // kind only by its position.
    for (int kind = 0; kind < KindCount; ++kind)
        flags << int(checkboxes(NotifyType(kind)));
    if (m_manager)
        m_manager->setSettingsFlags(flags);
    return flags;
}

void NotificationTab::setDefaultCheckboxes()
{
    // The friendship row keeps what it shows.
    for (const int kind : { int(Mail), int(Message), int(Error), int(Utility) }) {
        // Banner first: if it was off, its toggled signal enables the dependents before they are
        // checked.
        ui->banner[kind]->setChecked(true);
        for (LibUi::Checkbox* dependent : dependentsOf(kind))
            dependent->setChecked(true);
    }
}

void NotificationTab::loadSettings()
{
    GuiApplicationSettings* settings = GuiApplicationSettings::instance();
    const QVariant stored = settings->value(FlagsKey, QVariant());
    if (!stored.isValid()) {
        qDebug() << "Settings is null!!!";
        setDefaultCheckboxes();
        // Called for its side effect of handing the flags to the manager; the returned list is
        // dropped, so nothing is written to the settings until a save.
        getCheckboxesValue();
        return;
    }
    const QVariantList flags = stored.toList();
    if (flags.isEmpty()) {
        qDebug() << "Settings is empty!!!";
        return;
    }
    // Only the five kinds: entries past them are no kind of this client.
    const QVariantList kinds = flags.mid(0, KindCount);
    if (m_manager)
        m_manager->setSettingsFlags(kinds);
    // A shorter list sets only its own rows: with three entries, kinds 3 and 4 keep what they
    // show. The cut to KindCount above keeps the index inside the arrays.
    for (int kind = 0; kind < kinds.size(); ++kind) {
        // With a manager the boxes show the flags it reports after taking the list; otherwise the
        // stored integer is decoded directly.
        const NotifyFlags applied
            = m_manager ? m_manager->settingsFlags(NotifyType(kind)) : NotifyFlags(kinds.at(kind).toInt());
        setCheckboxes(NotifyType(kind), applied);
    }
    // toggled fires only when a state changes. A banner that was already off, as the errors banner
    // is on a new form, sends nothing when loaded as off, so the dependence is applied here for
    // every row.
    for (int kind = 0; kind < KindCount; ++kind)
        setCheckedDependence(ui->banner[kind], dependentsOf(kind));

    const int position = settings->value(PositionKey, 0).toInt();
    // The chooser ignores a number that is none of its corners and keeps its current choice.
    ui->notificationPositionChooser->setPosition(NotificationManager::Position(position));
    if (m_manager)
        m_manager->setPosition(NotificationManager::Position(position));
}

void NotificationTab::saveSettings()
{
    GuiApplicationSettings* settings = GuiApplicationSettings::instance();
    // getCheckboxesValue() also updates the manager, so the new flags take effect in the same step
    // that stores them.
    settings->setValue(FlagsKey, getCheckboxesValue());
    const NotificationManager::Position position = ui->notificationPositionChooser->getPosition();
    if (m_manager)
        m_manager->setPosition(position);
    settings->setValue(PositionKey, int(position));
}

void NotificationTab::changeEvent(QEvent* event)
{
    // Only the texts are set again, so unsaved choices survive a language change.
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
