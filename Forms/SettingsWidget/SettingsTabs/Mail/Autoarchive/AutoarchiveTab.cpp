/*
 * Shows the archiving rules as a column of row widgets, or a placeholder page when there are none.
 * loadSettings reads the rules of the current agent and passes them to setRules, which makes a row
 * for each; saveSettings collects the rows again through rows() and writes the complete list. The
 * layout m_rules is the only record of the rules on screen. It holds pairs of a row and a
 * separator, an arrangement that addRuleWidget creates and onRuleDelete relies on. Labels made by
 * translatedLabel are remembered so that a language change can set their texts again.
 */
#include "Forms/SettingsWidget/SettingsTabs/Mail/Autoarchive/AutoarchiveTab.h"

#include "Forms/SettingsWidget/SettingsTabs/Mail/Autoarchive/ArchivingRuleWidget.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"

#include "Agent/AgentManager.h"
#include "Mail/Archiving/EmailArchivationSystem.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QVBoxLayout>

namespace {

// These match the order in which the constructor adds the pages to m_pages; swapping the addWidget
// calls would swap their meaning.
constexpr int PlaceholderPage = 0;
constexpr int RulesPage = 1;

QLabel* label(const QString& text, const QString& name, QWidget* parent)
{
    auto* made = new QLabel(text, parent);
    made->setObjectName(name);
    return made;
}

QFrame* separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

} // namespace

AutoarchiveTab::AutoarchiveTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AutoarchiveTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("stackedWidget"));
    column->addWidget(m_pages);

    // Page 0: no rule yet.
    auto* placeholder = new QWidget(m_pages);
    placeholder->setObjectName(QStringLiteral("rulesPlaceholder"));
    auto* centre = new QVBoxLayout(placeholder);
    auto* frame = new QFrame(placeholder);
    frame->setObjectName(QStringLiteral("framePlaceholder"));
    // Together with the minimum width, this lets the frame vary between 460 and 500 pixels, while
    // the stretches around it keep it centred.
    frame->setMaximumSize(500, 350);
    // Wide enough for the wrapped texts to take their full height.
    frame->setMinimumWidth(460);
    auto* inner = new QVBoxLayout(frame);
    inner->setSpacing(12);
    auto* image = new QFontIconLabel(frame);
    image->setObjectName(QStringLiteral("lblImage"));
    image->setMinimumSize(40, 40);
    image->setAlignment(Qt::AlignCenter);
    image->setIcon(LibFontAwesome::Glyph(0xF1DE), ThemeManager::instance()->color(ColorName::Accent),
        LibFontAwesome::Style::Solid);
    // QT_TR_NOOP marks the text for the translation tools but leaves it untranslated.
    // translatedLabel needs the source text, since tr() has to look it up again after each
    // language change.
    auto* title = translatedLabel(QT_TR_NOOP("There are no rules for transferring to local folders for this account"),
        QStringLiteral("title"), frame);
    auto* subtitle
        = translatedLabel(QT_TR_NOOP("Configure rules for automatic transfer of messages to folders for local storage. "
                                     "This will help you save server space allocated to your account."),
            QStringLiteral("subtitle"), frame);
    for (QLabel* text : { title, subtitle }) {
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
    }
    m_createFirst = new PrimaryButton(frame);
    m_createFirst->setObjectName(QStringLiteral("btnRuleCreateFirst"));
    m_createFirst->setText(tr("Create"));
    m_createFirst->setMinimumHeight(32);
    inner->addWidget(image, 0, Qt::AlignHCenter);
    inner->addWidget(title);
    inner->addWidget(subtitle);
    inner->addWidget(m_createFirst, 0, Qt::AlignHCenter);
    auto* across = new QHBoxLayout;
    across->addStretch(1);
    across->addWidget(frame);
    across->addStretch(1);
    centre->addStretch(1);
    centre->addLayout(across);
    centre->addStretch(1);
    m_pages->addWidget(placeholder);

    // Page 1: the rules.
    auto* browser = new QWidget(m_pages);
    browser->setObjectName(QStringLiteral("rulesBrowser"));
    auto* rulesColumn = new QVBoxLayout(browser);
    rulesColumn->setContentsMargins(20, 20, 20, 20);
    rulesColumn->setSpacing(8);
    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    auto* rulesTitle
        = translatedLabel(QT_TR_NOOP("Automatic mail archiving"), QStringLiteral("settingsGroupTitle"), browser);
    auto* rulesSubtitle
        = translatedLabel(QT_TR_NOOP("Transferring emails from your account to your computer to free up your mailbox."),
            QStringLiteral("lblRulesSubtitle"), browser);
    rulesSubtitle->setWordWrap(true);
    titles->addWidget(rulesTitle);
    titles->addWidget(rulesSubtitle);
    header->addLayout(titles, 1);
    m_create = new QFontIconButton(browser);
    m_create->setObjectName(QStringLiteral("btnRuleCreate"));
    m_create->setIconSize(QSize(20, 20));
    m_create->setIcon(LibFontAwesome::Glyph(0xF055), ThemeManager::instance()->color(ColorName::TxtAlt),
        LibFontAwesome::Style::Light);
    header->addWidget(m_create);
    rulesColumn->addLayout(header);

    auto* headings = new QHBoxLayout;
    headings->setSpacing(25);
    const struct
    {
        const char* name;
        const char* text;
        int width;
    } columns[] = { { "lblFrom", QT_TR_NOOP("Emails from"), 180 }, { "lblInterval", QT_TR_NOOP("Older"), 109 },
        { "lblTo", QT_TR_NOOP("Move to"), 180 } };
    for (const auto& heading : columns) {
        auto* made = translatedLabel(heading.text, QString::fromLatin1(heading.name), browser);
        made->setMinimumWidth(heading.width);
        headings->addWidget(made);
    }
    headings->addStretch(1);
    rulesColumn->addLayout(headings);
    auto* line = separator(browser);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShadow(QFrame::Sunken);
    rulesColumn->addWidget(line);

    auto* scroll = new QScrollArea(browser);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the contents take the width of the viewport and grow in height with the rows.
    scroll->setWidgetResizable(true);
    auto* contents = new QWidget(scroll);
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* contentsColumn = new QVBoxLayout(contents);
    contentsColumn->setContentsMargins(0, 0, 0, 0);
    m_rules = new QVBoxLayout;
    m_rules->setObjectName(QStringLiteral("layoutRules"));
    m_rules->setSpacing(8);
    contentsColumn->addLayout(m_rules);
    // The stretch follows the nested layout, so a few rows stay at the top instead of spreading
    // over the height. Being outside m_rules, it does not disturb the pairs of row and separator
    // there.
    contentsColumn->addStretch(1);
    scroll->setWidget(contents);
    rulesColumn->addWidget(scroll, 1);
    m_pages->addWidget(browser);
    m_pages->setCurrentIndex(RulesPage);

    connect(m_createFirst, &QAbstractButton::clicked, this, &AutoarchiveTab::onRuleCreateClicked);
    connect(m_create, &QAbstractButton::clicked, this, &AutoarchiveTab::onRuleCreateClicked);
}

QList<ArchivingRuleWidget*> AutoarchiveTab::rows() const
{
    QList<ArchivingRuleWidget*> found;
    for (int i = 0; i < m_rules->count(); ++i) {
        // Separators fail the cast and are skipped. Two rules give four layout items but a list of
        // two rows.
        if (auto* row = qobject_cast<ArchivingRuleWidget*>(m_rules->itemAt(i)->widget())) {
            found << row;
        }
    }
    return found;
}

ArchivingRuleWidget* AutoarchiveTab::addRuleWidget(const MailboxArchivationSettings& rule)
{
    auto* row = new ArchivingRuleWidget(rule, this);
    // Adding the widgets to the layout moves them from the tab to the scroll area's contents. The
    // separator must directly follow its row, because onRuleDelete removes the two together.
    m_rules->addWidget(row);
    m_rules->addWidget(separator(this));
    connect(row, &ArchivingRuleWidget::deleted, this, &AutoarchiveTab::onRuleDelete);
    return row;
}

void AutoarchiveTab::onRuleCreateClicked()
{
    // Both buttons end up here, but only the one on the placeholder page has to bring up the rules
    // first.
    if (sender() == m_createFirst) {
        m_pages->setCurrentIndex(RulesPage);
    }
    // The new row starts at 180 days without subfolders and names no folders. It is not stored
    // until saveSettings runs.
    addRuleWidget(MailboxArchivationSettings(QString(), QString(), 180, false));
}

void AutoarchiveTab::onRuleDelete()
{
    // The row is found through sender(), so this works only as a slot of a row's signal. Called
    // directly, it finds no row and returns.
    auto* row = qobject_cast<ArchivingRuleWidget*>(sender());
    const int position = row ? m_rules->indexOf(row) : -1;
    if (position < 0) {
        return;
    }
    // The row and the separator after it.
    for (int taken = 0; taken < 2 && position < m_rules->count(); ++taken) {
        // Taking an item moves the later ones up, so the same position is used twice. With rows at
        // 0, 2 and 4, deleting the one at 2 takes the row and then its separator, and the last row
        // moves from 4 to 2.
        QLayoutItem* item = m_rules->takeAt(position);
        if (QWidget* widget = item->widget()) {
            // The row is still emitting deleted, so destroying it at once would pull the object
            // from under its own signal. Hiding it makes it vanish now, and the event loop deletes
            // it later.
            widget->deleteLater();
            widget->hide();
        }
        // takeAt hands the layout item over to the caller, and deleting the item does not delete
        // its widget.
        delete item;
    }
    if (m_rules->isEmpty()) {
        m_pages->setCurrentIndex(PlaceholderPage);
    }
}

void AutoarchiveTab::clear()
{
    while (QLayoutItem* item = m_rules->takeAt(0)) {
        // Deletes at once, unlike onRuleDelete, so this must not be reached from a signal of one
        // of the rows. The page shown stays the same.
        delete item->widget();
        delete item;
    }
}

void AutoarchiveTab::setRules(const QList<MailboxArchivationSettings>& rules)
{
    // Returns before clear(), so a caller that wants the old rows gone has to clear them itself,
    // as loadSettings does.
    if (rules.isEmpty()) {
        m_pages->setCurrentIndex(PlaceholderPage);
        return;
    }
    m_pages->setCurrentIndex(RulesPage);
    clear();
    for (const MailboxArchivationSettings& rule : rules) {
        addRuleWidget(rule);
    }
}

void AutoarchiveTab::loadSettings()
{
    // Runs before the agent check, so without an agent no rows of an earlier account remain.
    clear();
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent) {
        return;
    }
    const QList<MailboxArchivationSettings> rules = EmailArchivationSystem::instance()->readSettings(agent);
    // A new rule finds at least the default local folder as its target.
    EmailLocalStorageSystem::instance()->createDefaultMailbox();
    setRules(rules);
}

void AutoarchiveTab::saveSettings()
{
    QList<MailboxArchivationSettings> rules;
    // The display order becomes the stored order. A row without both folders contributes the empty
    // rule.
    for (const ArchivingRuleWidget* row : rows()) {
        rules << row->rule();
    }
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent) {
        return;
    }
    // Writing has to come first, as settingsUpdated makes the archiving system read the list
    // again.
    EAS::Helpers::writeSettings(agent, rules);
    EmailArchivationSystem::instance()->settingsUpdated(agent);
}

QLabel* AutoarchiveTab::translatedLabel(const char* source, const QString& name, QWidget* parent)
{
    QLabel* made = label(tr(source), name, parent);
    // Only the pointer to the source text is kept, so it must outlive the tab, as string literals
    // do. The label pointer stays valid because the labels live as long as the pages they are on.
    m_translatedLabels.emplace_back(made, source);
    return made;
}

void AutoarchiveTab::retranslateUi()
{
    for (const auto& [shown, source] : m_translatedLabels)
        shown->setText(tr(source));
    // A button and not a label, so it is missing from m_translatedLabels and is renewed by hand.
    m_createFirst->setText(tr("Create"));
}

void AutoarchiveTab::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void AutoarchiveTab::paintEvent(QPaintEvent*)
{
    // A plain QWidget subclass does not draw the background or border of a style sheet by itself;
    // drawing PE_Widget through the style does that.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
