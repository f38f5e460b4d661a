/*
 * Switches one pattern between a view page and an edit page. The view page holds the submitted
 * pattern, and the edit page's text replaces it through submitPattern. Entering edit mode copies
 * the pattern into the field; cancelling goes back to the view page, or asks for removal if there
 * is no submitted pattern to go back to.
 */
#include "Forms/SettingsWidget/SettingsTabs/TrustedAddresses/TrustedAddressesLineWidget.h"

#include "Forms/SettingsWidget/SettingsTabs/TrustedAddresses/TrustedAddressesLineEditWidget.h"
#include "Forms/SettingsWidget/SettingsTabs/TrustedAddresses/TrustedAddressesLineViewWidget.h"
#include "Forms/SettingsWidget/SettingsTabs/TrustedAddresses/TrustedAddressesPainting.h"

#include "Utils/Gui/ThemeManager.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QStackedWidget>

TrustedAddressesLineWidget::TrustedAddressesLineWidget(
    QSharedPointer<const PatternValidator> validator, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TrustedAddressesLineWidget"));
    resize(748, 60);
    setFixedHeight(60);
    auto* form = new QFormLayout(this);
    form->setObjectName(QStringLiteral("formLayout"));
    form->setSpacing(0);
    form->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_stack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_view = new TrustedAddressesLineViewWidget(m_stack);
    m_edit = new TrustedAddressesLineEditWidget(m_stack);
    // QStackedWidget makes the first page added the current one, so a new line starts in view
    // mode.
    m_stack->addWidget(m_view);
    m_stack->addWidget(m_edit);
    form->addRow(m_stack);
    m_edit->setPatternValidator(std::move(validator));

    connect(m_view, &TrustedAddressesLineViewWidget::remove, this, &TrustedAddressesLineWidget::remove);
    connect(m_view, &TrustedAddressesLineViewWidget::edit, this, &TrustedAddressesLineWidget::toEditMode);
    connect(m_edit, &TrustedAddressesLineEditWidget::submit, this, &TrustedAddressesLineWidget::submitPattern);
    connect(m_edit, &TrustedAddressesLineEditWidget::cancelEdit, this, &TrustedAddressesLineWidget::cancelEdit);
}

void TrustedAddressesLineWidget::toViewMode()
{
    m_stack->setCurrentWidget(m_view);
}

// The page is switched first because setEditFocus does nothing in view mode. Refilling the field
// from the view page drops text left over from a cancelled edit.
void TrustedAddressesLineWidget::toEditMode()
{
    m_stack->setCurrentWidget(m_edit);
    m_edit->setPattern(m_view->pattern());
    setEditFocus();
}

void TrustedAddressesLineWidget::setEditFocus()
{
    if (isEditMode())
        m_edit->setEditFocus();
}

bool TrustedAddressesLineWidget::isEditMode() const
{
    return m_stack->currentWidget() == m_edit;
}

bool TrustedAddressesLineWidget::isViewMode() const
{
    return m_stack->currentWidget() == m_view;
}

// Goes by the shown page, so in edit mode text that is typed but not submitted counts as well.
bool TrustedAddressesLineWidget::hasPattern() const
{
    return !pattern().isEmpty();
}

// Fills both pages so that pattern() agrees in either mode. It emits no submit, so loading
// patterns does not trigger a save.
void TrustedAddressesLineWidget::setPattern(const QString& pattern)
{
    m_view->setPattern(pattern);
    m_edit->setPattern(pattern);
}

QString TrustedAddressesLineWidget::pattern() const
{
    if (isViewMode())
        return m_view->pattern();
    if (isEditMode())
        return m_edit->pattern();
    return QString();
}

QString TrustedAddressesLineWidget::submittedPattern() const
{
    return m_view->pattern();
}

// The view page must hold the new pattern before submit is emitted: the tab's save runs on that
// signal and reads submittedPattern, which would otherwise still return the old text.
void TrustedAddressesLineWidget::submitPattern(const QString& pattern)
{
    toViewMode();
    m_view->setPattern(pattern);
    Q_EMIT submit(pattern);
}

void TrustedAddressesLineWidget::cancelEdit()
{
    if (!m_view->pattern().isEmpty())
        toViewMode();
    else
        Q_EMIT remove();
}

// The type selector keeps the border on this widget; a bare rule would also reach the child
// widgets.
void TrustedAddressesLineWidget::setBorderBottom(bool on)
{
    const QString border = on
        ? QStringLiteral("1px solid %1").arg(ThemeManager::instance()->colorString(ColorName::FgLine))
        : QStringLiteral("none");
    setStyleSheet(QStringLiteral("%1 { background-color: transparent;border-radius: 0px;border-left: none;"
                                 "border-right: none;border-top: none;border-bottom: %2; }")
                      .arg(objectName(), border));
}

void TrustedAddressesLineWidget::paintEvent(QPaintEvent*)
{
    TrustedAddressesPainting::paintStyleBackground(this);
}
