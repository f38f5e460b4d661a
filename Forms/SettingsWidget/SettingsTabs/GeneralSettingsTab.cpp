/*
 * Builds the general settings page and moves its values between the controls and
 * GuiApplicationSettings. The constructor creates the controls and one button per colour scheme,
 * loadSettings() fills them, and saveSettings() compares each with the stored value and writes
 * only the differences. A style is stored as its button's id, which is the scheme's position in
 * ThemeManager::themes(). A new language applies at once and comes back as a LanguageChange event
 * that renews the texts; the other announced changes are gathered into one restart notice. The
 * feedback button works apart from this and starts an external report program.
 */
#include "Forms/SettingsWidget/SettingsTabs/GeneralSettingsTab.h"

#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"

#include "Agent/AgentManager.h"
#include "Agent/DatabaseDir.h"
#include "Agent/XIMSSAgent.h"
#include "Application/CommandLineOptions.h"
#include "Application/CrashHandler/CrashReport.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Application/ShellUi/HolidaysStyle.h"
#include "Logging/LoggerRegistry.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/Gui/ColorScheme.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/PixmapManipulation.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/LanguageManager.h"

#include <LibUi/Checkbox.h>
#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QProcess>
#include <QtCore/QTimeZone>
#include <QtCore/QVector>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace {

// Loading and saving read these keys with the same defaults (0 for the style, true for the two
// check boxes). The defaults must stay equal in both places, or a page nobody touched would look
// changed when saved.
const QString StyleKey = QStringLiteral("SettingsWidget/Style");
const QString HolidaysKey = QStringLiteral("HolidaysStyle");
const QString LanguageKey = QStringLiteral("Language");
const QString TimeZoneKey = QStringLiteral("TimeZone");
const QString HighDpiKey = QStringLiteral("HighDpiScaling");

// The miniature's own size in units; the pixmap is drawn at four times that.
constexpr qreal PreviewWidth = 114;
constexpr qreal PreviewHeight = 62;

// All groups share one object name, so that the single style sheet rule for QFrame#settingsGroup
// reaches them; what tells them apart is kept in the "formName" property.
QFrame* groupFrame(QWidget* parent, const QString& name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("settingsGroup"));
    frame->setProperty("formName", name);
    return frame;
}

QLabel* groupTitle(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("settingsGroupTitle"));
    label->setProperty("formName", name);
    return label;
}

} // namespace

GeneralSettingsTab::GeneralSettingsTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("GeneralSettingsTab"));
    // The colours are read once, when the page is built. HexArgb keeps their alpha, and the arg()
    // overload with several strings fills all places in one pass.
    setStyleSheet(QStringLiteral("QToolButton#styleButton { border: 1px solid %1; background: %1; border-radius: 4px;"
                                 " color: %2; font-size: 14px; }"
                                 "QToolButton#styleButton:checked { border: 1px solid %3; background: %3; color: %4; }"
                                 "QScrollArea QFrame#settingsGroup { background: %5; }")
                      .arg(ThemeManager::instance()->color(ColorName::FgLine).name(QColor::HexArgb),
                          ThemeManager::instance()->color(ColorName::TxtMain).name(QColor::HexArgb),
                          ThemeManager::instance()->color(ColorName::Accent).name(QColor::HexArgb),
                          ThemeManager::instance()->color(ColorName::FgSelected).name(QColor::HexArgb),
                          ThemeManager::instance()->color(ColorName::BgLight).name(QColor::HexArgb)));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the contents follow the width of the scroll area instead of keeping their own size.
    scroll->setWidgetResizable(true);
    auto* contents = new QWidget(scroll);
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* column = new QVBoxLayout(contents);
    column->setSpacing(12);
    scroll->setWidget(contents);
    outer->addWidget(scroll);

    // General settings
    QFrame* general = groupFrame(contents, QStringLiteral("frameGeneral"));
    auto* generalGrid = new QGridLayout(general);
    generalGrid->setSpacing(12);
    m_generalTitle = groupTitle(general, QStringLiteral("labelGeneralSettings"));
    generalGrid->addWidget(m_generalTitle, 0, 0, 1, 2);
    m_languageCaption = new QLabel(general);
    m_languageCaption->setObjectName(QStringLiteral("labelLanguageCaption"));
    m_language = new QComboBox(general);
    m_language->setObjectName(QStringLiteral("comboBoxLanguage"));
    generalGrid->addWidget(m_languageCaption, 1, 0);
    generalGrid->addWidget(m_language, 1, 1);
    m_timeZoneCaption = new QLabel(general);
    m_timeZoneCaption->setObjectName(QStringLiteral("labelTimeZoneCaption"));
    m_timeZone = new QComboBox(general);
    m_timeZone->setObjectName(QStringLiteral("comboBoxTimeZone"));
    generalGrid->addWidget(m_timeZoneCaption, 2, 0);
    generalGrid->addWidget(m_timeZone, 2, 1);
    m_highDpiCaption = new QLabel(general);
    m_highDpiCaption->setObjectName(QStringLiteral("labelHighDpi"));
    m_highDpi = new LibUi::Checkbox(general);
    m_highDpi->setObjectName(QStringLiteral("checkBoxHighDpi"));
    generalGrid->addWidget(m_highDpiCaption, 3, 0);
    generalGrid->addWidget(m_highDpi, 3, 1, Qt::AlignLeft);
    generalGrid->setColumnStretch(2, 1);
    column->addWidget(general);

    // Interface style
    QFrame* styles = groupFrame(contents, QStringLiteral("frameStyles"));
    auto* stylesGrid = new QGridLayout(styles);
    stylesGrid->setSpacing(12);
    m_styleTitle = groupTitle(styles, QStringLiteral("labelStyle"));
    stylesGrid->addWidget(m_styleTitle, 0, 0);
    auto* selector = new QFrame(styles);
    selector->setObjectName(QStringLiteral("verticalStyleSelector"));
    m_styleRow = new QHBoxLayout(selector);
    m_styleRow->setObjectName(QStringLiteral("horizontalLayout_9"));
    m_styleRow->setSpacing(24);
    m_styleRow->setContentsMargins(0, 0, 0, 0);
    // This stretch must remain the last item, as addStyle() inserts each button just in front of
    // it.
    m_styleRow->addStretch(1);
    stylesGrid->addWidget(selector, 1, 0);
    m_holidays = new LibUi::Checkbox(styles);
    m_holidays->setObjectName(QStringLiteral("checkBoxHolidays"));
    stylesGrid->addWidget(m_holidays, 2, 0, Qt::AlignLeft);
    column->addWidget(styles);

    // Help developers
    QFrame* help = groupFrame(contents, QStringLiteral("frameHelp"));
    auto* helpGrid = new QGridLayout(help);
    helpGrid->setContentsMargins(20, 20, 20, 20);
    helpGrid->setHorizontalSpacing(4);
    helpGrid->setVerticalSpacing(12);
    m_helpTitle = groupTitle(help, QStringLiteral("labelHelpDevelopers"));
    helpGrid->addWidget(m_helpTitle, 1, 0);
    m_helpText = new QLabel(help);
    m_helpText->setObjectName(QStringLiteral("labelTelemetryWarning"));
    m_helpText->setWordWrap(true);
    helpGrid->addWidget(m_helpText, 3, 0);
    m_sendLogs = new PrimaryButton(help);
    m_sendLogs->setObjectName(QStringLiteral("toolButtonSendLogs"));
    helpGrid->addWidget(m_sendLogs, 4, 0, Qt::AlignLeft);
    column->addWidget(help);
    column->addStretch(1);

    // addStyle() uses both the group and the row, so the two must exist before the loop below.
    m_styles = new QButtonGroup(this);
    m_styles->setExclusive(true);
    const QVector<ColorScheme> schemes = ThemeManager::instance()->themes();
    for (const ColorScheme& scheme : schemes)
        addStyle(scheme.name(), GenerateStylePreview(scheme));

    // Every label, check box and style button has to exist by now, since retranslateUi() uses them
    // without null checks.
    retranslateUi();
    connect(m_sendLogs, &QAbstractButton::clicked, this, &GeneralSettingsTab::sendLogs);
    // A hidden box is still loaded and saved; as the user cannot toggle it, the stored value stays
    // as it was.
    m_holidays->setVisible(HolidaysStyle::instance()->isValid());
}

QPixmap GeneralSettingsTab::GenerateStylePreview(const ColorScheme& scheme)
{
    const qreal ratio = AppUtils::Image::devicePixelRatio();
    // The size is in device pixels: at a ratio of 1.5 the pixmap is 684 by 372, at a ratio of 1 it
    // is 456 by 248.
    const QSize size(
        int(std::round(std::round(4 * PreviewWidth) * ratio)), int(std::round(std::round(4 * PreviewHeight) * ratio)));
    QPixmap pixmap(size);
    // A new pixmap has undefined contents, and the rounded shapes are blended onto what lies
    // beneath them.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // From here on coordinates are in miniature units. In the 684 by 372 case one unit is 684 /
    // 114 = 6 pixels wide and 372 / 62 = 6 pixels high.
    painter.scale(size.width() / PreviewWidth, size.height() / PreviewHeight);
    const auto rect = [&](qreal x, qreal y, qreal w, qreal h, ColorName role, qreal radius = 0) {
        painter.setBrush(scheme.color(role));
        painter.drawRoundedRect(QRectF(x, y, w, h), radius, radius);
    };
    const auto circle = [&](qreal x, qreal y, ColorName role) {
        painter.setBrush(scheme.color(role));
        painter.drawEllipse(QPointF(x, y), 3, 3);
    };
    // The outer border, then the window's parts in the order in which they overlap.
    QPainterPath border;
    // Two nested rectangles in one path: under the default odd-even rule the inner one is cut out,
    // which leaves a frame one unit thick.
    border.addRect(0, 0, PreviewWidth, PreviewHeight);
    border.addRect(1, 1, PreviewWidth - 2, PreviewHeight - 2);
    painter.setBrush(QColor(QStringLiteral("#16222D")));
    painter.drawPath(border);
    rect(1, 1, 11, 60, ColorName::BgDark);
    rect(1, 14, 10, 10, ColorName::FgSelected30, 1);
    circle(6, 7, ColorName::FgSelected30);
    circle(6, 19, ColorName::FgSelected);
    // Continues the column of dots at the same distance of 12 units: 7, 19, 31, 43, 55. The second
    // one sits in the middle of the tile that runs from 14 to 24 and has the stronger colour.
    for (const qreal y : { 31.0, 43.0, 55.0 })
        circle(6, y, ColorName::FgSelected30);
    rect(12, 1, 1, 60, ColorName::FgLine);
    rect(12, 1, 33, 60, ColorName::BgMedium);
    rect(16, 4, 25, 2, ColorName::TxtAltSecondary, 1);
    rect(13, 9, 31, 8, ColorName::Accent);
    rect(16, 12, 25, 2, ColorName::FgSelected, 1);
    rect(16, 20, 25, 2, ColorName::TxtAltSecondary, 1);
    // Has to follow the middle panel, which covers x from 12 to 45 and would hide it. The light
    // panel starts at 45 and leaves it visible.
    rect(44, 1, 1, 60, ColorName::FgLine);
    rect(45, 1, 68, 60, ColorName::BgLight);
    rect(60, 6.25, 28, 2, ColorName::TxtAlt, 1);
    rect(49, 17, 48, 2, ColorName::TxtAlt, 1);
    rect(49, 25, 29, 2, ColorName::TxtAlt, 1);
    rect(49, 21, 39, 2, ColorName::TxtAlt, 1);
    rect(60, 10.25, 18, 2, ColorName::Accent, 1);
    // A radius of half the side turns this square into a circle.
    rect(49, 5, 8, 8, ColorName::TxtAlt, 4);
    painter.end();
    // Set only after the painting is done: a painter opened on a pixmap with a ratio applies that
    // ratio itself, and the scale above already includes it. The 684 pixel wide image now counts
    // as 456 wide in layouts.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// Translates the scheme names it knows and passes others through unchanged, so a further scheme
// still gets a label.
QString GeneralSettingsTab::LocalizeStyleName(const QString& name)
{
    if (name == QLatin1String("Light"))
        return tr("Classic");
    if (name == QLatin1String("Space"))
        return tr("Space");
    return name;
}

QString GeneralSettingsTab::nativeLanguageName(const QString& language)
{
    const QLocale locale = LanguageManager::toLocale(language);
    // The locale's own name of English is that of its country's variant ("American English").
    if (locale.language() == QLocale::English)
        return QStringLiteral("English");
    const QString native = locale.nativeLanguageName();
    // Without a native name the language manager's own name is shown, so no entry is blank.
    if (native.isEmpty())
        return language;
    // Some locales write their language name in lower case; "русский" becomes "Русский", so that
    // the list looks uniform.
    return native.left(1).toUpper() + native.mid(1);
}

void GeneralSettingsTab::addStyle(const QString& schemeName, const QPixmap& preview)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("styleButton"));
    button->setCheckable(true);
    // Keeps the untranslated name. The button's text cannot serve for this, because
    // retranslateUi() could not get from "Classic" back to "Light".
    button->setProperty("schemeName", schemeName);
    button->setText(LocalizeStyleName(schemeName));
    button->setMinimumSize(250, 150);
    button->setIconSize(QSize(240, 120));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(QIcon(PixmapManipulation::Scale(preview, QSize(240, 120))));
    // The id is the number of buttons before this one joins: 0 for the first, 1 for the second.
    // These ids are what the settings store, so a different order of the schemes would change what
    // a stored number selects.
    m_styles->addButton(button, m_styles->buttons().size());
    // The index before the last item: with only the stretch in the row the first button goes to 0,
    // the next one to 1.
    m_styleRow->insertWidget(m_styleRow->count() - 1, button);
}

void GeneralSettingsTab::setLauncher(Launcher launcher)
{
    // When set, this callable receives the program and its arguments in sendLogs() in place of
    // QProcess; an empty one restores the normal start.
    m_launcher = std::move(launcher);
}

void GeneralSettingsTab::loadSettings()
{
    auto* settings = GuiApplicationSettings::instance();
    LanguageManager& languages = LanguageManager::instance();
    // Cleared first, because loading can happen repeatedly and would otherwise append the
    // languages again.
    m_language->clear();
    // Each language is offered by its own name ("Deutsch", "Русский"), whatever the current
    // one; the item's data is the name the language manager knows it by.
    for (const QString& language : languages.allLanguages())
        m_language->addItem(nativeLanguageName(language), language);
    // A current language missing from the list gives index -1 and no selection; its data then
    // reads as an empty string, which saveSettings() skips.
    m_language->setCurrentIndex(m_language->findData(languages.currentLanguage()));

    m_timeZone->clear();
    const QList<QByteArray> zones = QTimeZone::availableTimeZoneIds();
    for (const QByteArray& zone : zones)
        m_timeZone->addItem(QString::fromUtf8(zone));
    m_timeZone->view()->setMaximumHeight(500);
    // A zone the system does not list (an alias such as "Etc/UTC") heads the list, so that
    // it stays selected and a save without a change keeps it instead of storing the first zone.
    const QString current = QString::fromUtf8(settings->getTimeZone());
    // If the stored zone is empty, this adds a blank entry at the top, and saveSettings() ignores
    // a blank zone.
    if (m_timeZone->findText(current) < 0)
        m_timeZone->insertItem(0, current);
    m_timeZone->setCurrentIndex(m_timeZone->findText(current));

    const int style = settings->value(StyleKey, 0).toInt();
    if (QAbstractButton* button = m_styles->button(style)) {
        button->setChecked(true);
    } else if (QAbstractButton* checked = m_styles->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so the rule is lifted
        // for a moment. This happens when the stored id has no button, for example 5 with two
        // schemes whose ids are 0 and 1.
        m_styles->setExclusive(false);
        checked->setChecked(false);
        m_styles->setExclusive(true);
    }
    m_holidays->setChecked(settings->value(HolidaysKey, true).toBool());
    m_highDpi->setChecked(settings->value(HighDpiKey, true).toBool());
}

void GeneralSettingsTab::saveSettings()
{
    auto* settings = GuiApplicationSettings::instance();
    // Named once the language below is applied: a language chosen with them names them in it.
    QVector<const char*> changed;

    const int style = m_styles->checkedId();
    if (style != settings->value(StyleKey, 0).toInt()) {
        settings->setValue(StyleKey, style);
        // QT_TR_NOOP only marks the literal for translation and leaves the pointer as it is.
        // Literals live as long as the program, so keeping bare pointers in the vector is enough.
        changed << QT_TR_NOOP("theme");
    }
    bool holidaysChanged = false;
    if (m_holidays->isChecked() != settings->value(HolidaysKey, true).toBool()) {
        settings->setValue(HolidaysKey, m_holidays->isChecked());
        holidaysChanged = true;
    }
    LanguageManager& languages = LanguageManager::instance();
    const QString language = m_language->currentData().toString();
    // Compared with the language in use, not with the stored key. The value is stored before the
    // switch, so code that reacts to the switch already finds the new one.
    if (!language.isEmpty() && language != languages.currentLanguage()) {
        // The switch applies at once (every window gets its texts anew), so no restart is
        // announced for it: the window's own confirmation is the only box the user sees.
        settings->setValue(LanguageKey, language);
        languages.setCurrentLanguage(language);
    }
    const QString zone = m_timeZone->currentText();
    // The combo box gives text and the settings give bytes, so both are compared as QString.
    if (!zone.isEmpty() && zone != QString::fromUtf8(settings->getTimeZone())) {
        settings->setValue(TimeZoneKey, zone);
        changed << QT_TR_NOOP("time zone");
    }
    if (m_highDpi->isChecked() != settings->value(HighDpiKey, true).toBool()) {
        settings->setValue(HighDpiKey, m_highDpi->isChecked());
        changed << QT_TR_NOOP("high DPI scaling");
    }
    // Comes before the notice, so that it does not depend on when the user closes the box.
    settings->sync();

    // The holiday look on its own needs no notice: the list has no word for it, and an
    // empty item in the sentence would read as nonsense.
    Q_UNUSED(holidaysChanged)
    if (!changed.isEmpty()) {
        QStringList names;
        // Translated only now, hence in the language just chosen. A new theme and a new time zone
        // together read "Changing the theme, time zone requires a restart of the application."
        for (const char* name : qAsConst(changed))
            names << tr(name);
        StyledMessageBox::information(this, QStringLiteral("Maerlune"),
            tr("Changing the %1 requires a restart of the application.").arg(names.join(QStringLiteral(", "))));
    }
}

void GeneralSettingsTab::sendLogs()
{
    // Writes out buffered log lines first, so that the report program finds them in the files.
    Kestrune::LoggerRegistry::instance()->flush();
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    // A missing agent and an agent without connection info both end up as a null pointer and get
    // the same message.
    const QSharedPointer<XIMSSConnectionInfo> info = agent ? agent->getConnectionInfo() : nullptr;
    if (info.isNull()) {
        // The tool reports for an account: without one there is nothing to start it with.
        StyledMessageBox::information(
            this, QStringLiteral("Maerlune"), tr("Sign in to an account to send feedback with the log files."));
        return;
    }
    const QString programFolder = QCoreApplication::applicationDirPath();
    QStringList line = CrashReport::command(info, CommandLineOptions::instance()->isSet(CommandLineOptions::flatpak),
        LanguageManager::instance().currentLanguage(), DATABASE_DIR, programFolder, Kestrune::ReportType::Feedback);
    // The command's first element is the program; takeFirst() removes it, so that line holds just
    // the arguments from here on. The list must not be empty.
    const QString program = line.takeFirst();
    KLOG_INFO(Kestrune::LoggerRegistry::instance()->defaultLogger(), "Starting Feedback Report at path '{}'...",
        programFolder.toStdString());
    // A tool that cannot start shows nothing: the line above is already in the log.
    if (m_launcher)
        m_launcher(program, line);
    else
        QProcess::startDetached(program, line);
}

void GeneralSettingsTab::changeEvent(QEvent* event)
{
    // Also reached from within saveSettings(), when applying a language makes Qt send this event
    // to the widgets.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void GeneralSettingsTab::retranslateUi()
{
    m_generalTitle->setText(tr("General settings"));
    m_languageCaption->setText(tr("Language"));
    m_timeZoneCaption->setText(tr("Time Zone"));
    m_highDpiCaption->setText(tr("High DPI scaling"));
    m_styleTitle->setText(tr("Interface style"));
    // The check box draws its text as it is: the doubled ampersand shows as one.
    m_holidays->setText(tr("Holiday look&&feel").replace(QStringLiteral("&&"), QStringLiteral("&")));
    m_helpTitle->setText(tr("Help Developers"));
    m_helpText->setText(tr("We would love to hear your thoughts, suggestions, questions or any issues you have "
                           "encountered while using application. Your feedback will help us make application even "
                           "better. To send a message, please use form below."));
    m_sendLogs->setText(tr("Feedback"));
    // The style buttons are labelled anew from their stored scheme names. The language list needs
    // no such step, as its entries are native names that do not depend on the current language.
    for (QAbstractButton* button : m_styles->buttons())
        button->setText(LocalizeStyleName(button->property("schemeName").toString()));
}
