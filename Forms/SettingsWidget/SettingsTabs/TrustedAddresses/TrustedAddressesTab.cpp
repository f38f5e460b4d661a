/*
 * Edits the current account's trusted patterns as a column of line widgets, and that column is the
 * working list. Loading rebuilds the lines from the account; a line's submit or remove signal
 * leads to save, which gathers the submitted patterns from all lines and hands the same list to
 * the validator and the account. Every line shares that one validator, so a pattern stored through
 * one line is at once known to the others.
 */
#include "Forms/SettingsWidget/SettingsTabs/TrustedAddresses/TrustedAddressesTab.h"

#include "Forms/SettingsWidget/SettingsTabs/TrustedAddresses/PatternValidator.h"
#include "Forms/SettingsWidget/SettingsTabs/TrustedAddresses/TrustedAddressesLineWidget.h"
#include "Forms/SettingsWidget/SettingsTabs/TrustedAddresses/TrustedAddressesPainting.h"
#include "Forms/UtilityClasses/QFontIconButton.h"

#include "Agent/AgentManager.h"
#include "Agent/AgentSettings.h"
#include "Agent/TrustedAddresses.h"
#include "Agent/XIMSSAgent.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <QtCore/QEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QShortcut>
#include <QtWidgets/QVBoxLayout>

namespace {

// Gives null without a current agent or without settings. The result points into an object owned
// by the settings, and the shared pointer taken here ends with the call, so use it at once and do
// not keep it.
TrustedAddresses* trustedAddressesOfCurrentAccount(bool reportMissingSettings)
{
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent)
        return nullptr;
    const QSharedPointer<AgentSettings> settings = agent->settings();
    if (reportMissingSettings)
        LIB_ASSERT(settings, "settings");
    return settings ? &settings->trustedAddresses() : nullptr;
}

} // namespace

TrustedAddressesTab::TrustedAddressesTab(QWidget* parent)
    : QWidget(parent)
    , m_validator(QSharedPointer<PatternValidator>::create())
{
    setObjectName(QStringLiteral("TrustedAddressesTab"));
    resize(400, 300);
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout_3"));
    column->setSpacing(24);
    column->setContentsMargins(24, 24, 24, 0);
    auto* header = new QHBoxLayout;
    header->setObjectName(QStringLiteral("horizontalLayout"));
    header->setSpacing(0);
    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("settingsGroupTitle"));
    m_add = new QFontIconButton(this);
    m_add->setObjectName(QStringLiteral("btnAdd"));
    m_add->setFixedSize(28, 28);
    m_add->setIcon(LibFontAwesome::Glyph(0xF055), ThemeManager::instance()->color(ColorName::TxtAlt),
        LibFontAwesome::Style::Light);
    m_add->setIconSize(QSize(25, 25));
    header->addWidget(m_header);
    header->addWidget(m_add);
    column->addLayout(header);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrollArea"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    auto* contents = new QWidget(m_scroll);
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* inner = new QVBoxLayout(contents);
    inner->setObjectName(QStringLiteral("verticalLayout"));
    inner->setSpacing(0);
    inner->setContentsMargins(0, 0, 0, 0);
    // The lines get a layout of their own inside the contents' layout. The stretch that pushes
    // them up stays outside it, so count() and the indexes of m_lines cover lines alone.
    m_lines = new QVBoxLayout;
    m_lines->setObjectName(QStringLiteral("trustedAddressesLayout"));
    m_lines->setSpacing(4);
    inner->addLayout(m_lines);
    inner->addStretch(1);
    m_scroll->setWidget(contents);
    column->addWidget(m_scroll);
    retranslateUi();

    // The lambda picks the overload without a pattern and drops the signal's checked argument.
    connect(m_add, &QAbstractButton::clicked, this, [this] { createLineWidget(); });
    auto* shortcut = new QShortcut(QKeySequence::New, this);
    // Makes the shortcut work with the focus anywhere in the window, not just inside this page.
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] { createLineWidget(); });
}

void TrustedAddressesTab::retranslateUi()
{
    m_header->setText(tr("Trusted Addresses"));
    m_add->setToolTip(tr("Add"));
}

int TrustedAddressesTab::lineWidgetCount() const
{
    return m_lines->count();
}

QList<TrustedAddressesLineWidget*> TrustedAddressesTab::allLineWidgets() const
{
    QList<TrustedAddressesLineWidget*> lines;
    for (int i = 0; i < m_lines->count(); ++i) {
        if (auto* line = qobject_cast<TrustedAddressesLineWidget*>(m_lines->itemAt(i)->widget()))
            lines << line;
    }
    return lines;
}

TrustedAddressesLineWidget* TrustedAddressesTab::createLineWidgetImpl(const QString& pattern)
{
    auto* line = new TrustedAddressesLineWidget(m_validator, this);
    line->setPattern(pattern);
    connect(line, &TrustedAddressesLineWidget::remove, this, &TrustedAddressesTab::onRemoved);
    // The submitted pattern in the signal is dropped, because save reads the patterns back from
    // the lines.
    connect(line, &TrustedAddressesLineWidget::submit, this, &TrustedAddressesTab::save);
    // Inserting at the top puts later lines above earlier ones: loading a, then b, shows b over a.
    m_lines->insertWidget(0, line);
    QScrollBar* bar = m_scroll->verticalScrollBar();
    bar->setRange(0, bar->maximum() + line->height());
    bar->setValue(bar->maximum());
    return line;
}

void TrustedAddressesTab::createLineWidget()
{
    for (const TrustedAddressesLineWidget* line : allLineWidgets()) {
        if (line->isEditMode())
            return;
    }
    // Taken before the insertion, which changes the count. The new line goes on top, so it needs a
    // separator just when other lines are already below it.
    const bool hadLines = lineWidgetCount() > 0;
    TrustedAddressesLineWidget* line = createLineWidgetImpl(QString());
    line->setBorderBottom(hadLines);
    line->toEditMode();
    line->setEditFocus();
}

void TrustedAddressesTab::createLineWidget(const QString& pattern)
{
    if (pattern.isEmpty()) {
        createLineWidget();
        return;
    }
    TrustedAddressesLineWidget* line = createLineWidgetImpl(pattern);
    // Counted after the insertion, so 1 means that this line stands alone and gets no separator.
    line->setBorderBottom(lineWidgetCount() > 1);
    line->toViewMode();
}

void TrustedAddressesTab::updateSeparatorLines()
{
    const QList<TrustedAddressesLineWidget*> lines = allLineWidgets();
    for (TrustedAddressesLineWidget* line : lines)
        line->setBorderBottom(true);
    if (!lines.isEmpty())
        lines.constLast()->setBorderBottom(false);
}

// Deletes the widgets at once, not later, so it must not run while one of these lines is
// delivering a signal. A layout item does not own its widget, hence the two deletes; takeAt
// returns null once the layout is empty and ends the loop.
void TrustedAddressesTab::removeLineWidgets()
{
    while (QLayoutItem* item = m_lines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    updateSeparatorLines();
}

// sender() is set only while a signal is being delivered to this slot; a direct call passes null,
// which removeLineWidget ignores after its assertion.
void TrustedAddressesTab::onRemoved()
{
    removeLineWidget(dynamic_cast<TrustedAddressesLineWidget*>(sender()));
}

void TrustedAddressesTab::removeLineWidget(TrustedAddressesLineWidget* line)
{
    LIB_ASSERT(line, "widget");
    if (!line)
        return;
    // The last line is not removed but turned into an empty field, so the page keeps a place to
    // type. toEditMode comes first because it copies the old pattern into the field; setPattern
    // then empties both pages, and save stores an empty list.
    if (lineWidgetCount() == 1 && m_lines->itemAt(0)->widget() == line) {
        line->toEditMode();
        line->setPattern(QString());
        save();
        return;
    }
    QScrollBar* bar = m_scroll->verticalScrollBar();
    if (bar->maximum() != 0)
        bar->setRange(0, qMax(0, bar->maximum() - line->height()));
    const int index = m_lines->indexOf(line);
    if (index >= 0) {
        // Deletes the layout item alone; the widget lives on, hidden, until the event loop deletes
        // it.
        delete m_lines->takeAt(index);
        line->hide();
        // The line's own signal is still being delivered.
        line->deleteLater();
    }
    updateSeparatorLines();
    // Runs after the line has left the layout, since save collects from the layout and would
    // otherwise store the removed pattern again.
    save();
    if (lineWidgetCount() == 0)
        createLineWidget();
}

void TrustedAddressesTab::save()
{
    TrustedAddresses* trusted = trustedAddressesOfCurrentAccount(false);
    if (!trusted || !trusted->canChange())
        return;
    // A line being edited keeps its last submitted pattern: what is typed there is not yet
    // checked, and must not become a trusted pattern (a bare "*" would trust everyone).
    QStringList patterns;
    for (const TrustedAddressesLineWidget* line : allLineWidgets()) {
        const QString pattern = line->submittedPattern().trimmed().toLower();
        if (!pattern.isEmpty())
            patterns << pattern;
    }
    // The validator gets the same list as the account, so a pattern just removed can be added
    // again and one just submitted is refused as a duplicate.
    m_validator->setPatterns(patterns);
    trusted->setPatterns(patterns);
}

void TrustedAddressesTab::loadSettings()
{
    // Clearing comes before the checks, so a missing account, or one that may not change its
    // patterns, leaves the page empty instead of showing the previous account's lines.
    removeLineWidgets();
    TrustedAddresses* trusted = trustedAddressesOfCurrentAccount(true);
    if (!trusted || !trusted->canChange())
        return;
    const QStringList patterns = trusted->patterns();
    m_validator->setPatterns(patterns);
    // An account without patterns opens with one empty line ready for typing.
    if (patterns.isEmpty()) {
        createLineWidget();
        return;
    }
    for (const QString& pattern : patterns)
        createLineWidget(pattern);
}

void TrustedAddressesTab::saveSettings()
{
    save();
}

void TrustedAddressesTab::paintEvent(QPaintEvent*)
{
    TrustedAddressesPainting::paintStyleBackground(this);
}

void TrustedAddressesTab::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}
