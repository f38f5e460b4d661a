/*
 * Checks a typed pattern on the key press itself, before the field acts on it. A rejected Return
 * stops in handleKey, which shows the error; an accepted one goes on to the field, whose
 * returnPressed then leads to submit. The validator is shared and read-only here, so its owner can
 * change the known patterns without touching this widget.
 */
#include "Forms/SettingsWidget/SettingsTabs/TrustedAddresses/TrustedAddressesLineEditWidget.h"

#include "Forms/SettingsWidget/SettingsTabs/TrustedAddresses/PatternValidator.h"
#include "Forms/SettingsWidget/SettingsTabs/TrustedAddresses/TrustedAddressesPainting.h"

#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <LibCore/EventFilter.h>
#include <LibUi/ContextMenuWrappers.h>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyle>

TrustedAddressesLineEditWidget::TrustedAddressesLineEditWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TrustedAddressesLineEditWidget"));
    resize(353, 60);
    // The height is fixed so that the line does not jump when an error appears: 32 for the field,
    // 4 of spacing and 8 of bottom margin leave 16 for the error label.
    setFixedHeight(60);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(4);
    grid->setContentsMargins(0, 0, 0, 8);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("boxedInput"));
    m_edit->setFixedHeight(32);
    grid->addWidget(m_edit, 0, 0);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("labelError"));
    // The object name goes in without a "#", so the style sheet reads it as a type selector; it
    // must stay equal to the class name and be set before this line.
    m_error->setStyleSheet(QStringLiteral("%1 QLabel { color: %2; font-family: \"Open Sans\"; font-size: 12px; "
                                          "font-style: normal; font-weight: 400 }")
                               .arg(objectName(), ThemeManager::instance()->colorString(ColorName::Error50)));
    m_error->setIndent(12);
    m_error->hide();
    grid->addWidget(m_error, 1, 0);
    retranslateUi();

    connect(m_edit, &QLineEdit::returnPressed, this, &TrustedAddressesLineEditWidget::onReturnPressed);
    // The filter sees the key before QLineEdit does, which is what lets handleKey hold back
    // returnPressed.
    LibCore::EventFilter::ConstructFilter(
        *m_edit, QEvent::KeyPress, [this](QEvent& event) { return handleKey(event); });
    LibUi::WrapAsPopupMenu(*m_edit);
}

void TrustedAddressesLineEditWidget::retranslateUi()
{
    m_edit->setPlaceholderText(tr("An address, such as bob@example.com, or a whole domain, such as example.com"));
}

void TrustedAddressesLineEditWidget::setPatternValidator(QSharedPointer<const PatternValidator> validator)
{
    m_validator = std::move(validator);
}

QString TrustedAddressesLineEditWidget::pattern() const
{
    return m_edit->text().trimmed().toLower();
}

void TrustedAddressesLineEditWidget::setPattern(const QString& pattern)
{
    m_edit->setText(pattern.trimmed().toLower());
}

void TrustedAddressesLineEditWidget::setEditFocus()
{
    m_edit->setFocus(Qt::OtherFocusReason);
}

// Returns true to consume the key and false to let the field handle it. Ordinary typing therefore
// passes through, and an error already shown stays until the next accepted Return.
bool TrustedAddressesLineEditWidget::handleKey(QEvent& event)
{
    const int key = static_cast<QKeyEvent&>(event).key();
    if (key == Qt::Key_Escape) {
        Q_EMIT cancelEdit();
        return true;
    }
    // Key_Enter is the keypad's key; QLineEdit emits returnPressed for both, so both need the
    // check.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    LIB_ASSERT(m_validator, "_validator");
    if (!m_validator)
        return false;
    switch (m_validator->validate(m_edit->text())) {
    case PatternValidator::Invalid:
        setError(tr("Invalid Pattern"));
        return true;
    case PatternValidator::AlreadyExists:
        setError(tr("Such Pattern Already Exists"));
        return true;
    case PatternValidator::Valid:
        clearError();
        return false;
    }
    return false;
}

// Relies on handleKey having checked the text already; a direct call emits whatever is typed.
void TrustedAddressesLineEditWidget::onReturnPressed()
{
    Q_EMIT submit(pattern());
}

void TrustedAddressesLineEditWidget::setError(const QString& text)
{
    m_error->setText(text);
    m_error->show();
    m_edit->setProperty("error", true);
    polishField();
}

void TrustedAddressesLineEditWidget::clearError()
{
    m_error->hide();
    m_edit->setProperty("error", false);
    polishField();
}

// Qt does not re-evaluate style-sheet rules when a dynamic property changes, so the field is
// polished again for its "error" state to show.
void TrustedAddressesLineEditWidget::polishField()
{
    style()->unpolish(m_edit);
    style()->polish(m_edit);
}

void TrustedAddressesLineEditWidget::paintEvent(QPaintEvent*)
{
    TrustedAddressesPainting::paintStyleBackground(this);
}

void TrustedAddressesLineEditWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}
