/*
 * Shows a pattern as plain text and turns clicks on its two buttons into the edit and remove
 * signals, leaving the reaction to the owner. The label is the one place where the pattern is
 * stored, and the enclosing line reads it back as its submitted pattern.
 */
#include "Forms/SettingsWidget/SettingsTabs/TrustedAddresses/TrustedAddressesLineViewWidget.h"

#include "Forms/SettingsWidget/SettingsTabs/TrustedAddresses/TrustedAddressesPainting.h"
#include "Forms/UtilityClasses/QFontIconButton.h"

#include "Utils/Gui/ThemeManager.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

TrustedAddressesLineViewWidget::TrustedAddressesLineViewWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TrustedAddressesLineViewWidget"));
    resize(400, 60);
    setFixedHeight(60);
    auto* row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(8);
    row->setContentsMargins(0, 0, 0, 0);
    // The label's text is the pattern, so this placeholder counts as one until setPattern replaces
    // it; the tab does that right after it builds a line.
    m_domain = new QLabel(QStringLiteral("Some domain"), this);
    m_domain->setObjectName(QStringLiteral("labelDomain"));
    m_domain->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The pattern is the user's text: never read as rich text.
    m_domain->setTextFormat(Qt::PlainText);
    // A type selector again: the object name inserted here has to match the class name.
    m_domain->setStyleSheet(QStringLiteral("%1 QLabel { color: %2; font-family: \"Open Sans\"; font-size: 14px; "
                                           "font-style: normal; font-weight: 500 }")
                                .arg(objectName(), ThemeManager::instance()->colorString(ColorName::TxtMain)));
    row->addWidget(m_domain);
    row->addStretch(1);
    const QColor alt = ThemeManager::instance()->color(ColorName::TxtAlt);
    // Each call appends its button to the row, so the order of the calls below is the order on
    // screen, right of the stretch.
    const auto button = [this, row, alt](const char* name, LibFontAwesome::Glyph glyph, const QString& tip) {
        auto* result = new QFontIconButton(this);
        result->setObjectName(QString::fromLatin1(name));
        result->setFixedSize(28, 28);
        result->setIcon(glyph, alt, LibFontAwesome::Style::Light);
        result->setIconSize(QSize(25, 25));
        result->setToolTip(tip);
        row->addWidget(result);
        return result;
    };
    m_edit = button("buttonEdit", LibFontAwesome::Glyph(0xF304), tr("Edit"));
    m_remove = button("buttonRemove", LibFontAwesome::Glyph(0xF056), tr("Remove"));
    connect(m_edit, &QAbstractButton::clicked, this, &TrustedAddressesLineViewWidget::edit);
    connect(m_remove, &QAbstractButton::clicked, this, &TrustedAddressesLineViewWidget::remove);
}

// What is saved comes from this text. Shortening or decorating the label for display would change
// the stored pattern too.
QString TrustedAddressesLineViewWidget::pattern() const
{
    return m_domain->text();
}

void TrustedAddressesLineViewWidget::setPattern(const QString& pattern)
{
    m_domain->setText(pattern);
}

void TrustedAddressesLineViewWidget::paintEvent(QPaintEvent*)
{
    TrustedAddressesPainting::paintStyleBackground(this);
}
