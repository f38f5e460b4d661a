/*
 * Lays out a banner row of icon, wrapping rich text and close button, and paints the background
 * itself with a line along the bottom edge. A click on the button is only passed on as closed();
 * the banner does not hide itself. The icon colours are read from the theme once, at construction,
 * while the background and line colours are read again at each paint.
 */
#include "Forms/UtilityClasses/WarningOutsideAddressDomainWidget.h"

#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

WarningOutsideAddressDomainWidget::WarningOutsideAddressDomainWidget(QWidget* parent)
    : QWidget(parent)
    , m_text(new QLabel(this))
    , m_closeButton(new QFontIconButton(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 8, 16, 8);
    layout->setSpacing(16);

    ThemeManager* themes = ThemeManager::instance();
    auto* glyph = new QFontIconLabel(this);
    glyph->setFixedSize(24, 20);
    glyph->setIcon(
        LibFontAwesome::Glyph(0xE247), themes->color(ColorName::CalendarYellowLine), LibFontAwesome::Style::Solid);
    layout->addWidget(glyph);

    QFont font = QApplication::font();
    // Changes a copy of the application's font, so the family follows the application while the
    // size stays at 12 px.
    font.setPixelSize(12);
    m_text->setFont(font);
    m_text->setTextFormat(Qt::RichText);
    // The text wraps: a narrow reader pane or composer shows all of it instead of cutting it.
    m_text->setWordWrap(true);
    // Together with the stretch of 1 below, this gives the text the width left by the fixed-size
    // icon and button.
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_text->setText(tr("<span style=\"font-weight: 700\">Attention.</span> Some addresses are outside your "
                       "domain. Make sure the people you want are listed."));
    layout->addWidget(m_text, 1);

    m_closeButton->setFixedSize(20, 20);
    m_closeButton->setIcon(
        LibFontAwesome::Glyph(0xF057), themes->color(ColorName::TxtAltTretiary), LibFontAwesome::Style::Solid);
    layout->addWidget(m_closeButton);
    connect(m_closeButton, &QFontIconButton::clicked, this, &WarningOutsideAddressDomainWidget::closed);
}

void WarningOutsideAddressDomainWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    ThemeManager* themes = ThemeManager::instance();
    QColor background;
    background.setNamedColor(themes->colorString(ColorName::CalendarYellow));
    QColor line;
    line.setNamedColor(themes->colorString(ColorName::FgLine));
    QPainter painter(this);
    painter.fillRect(rect(), background);
    // Drawn after the background, which would otherwise cover it. In a banner 40 px high the line
    // fills row 39.
    painter.fillRect(QRect(0, height() - 1, width(), 1), line);
}
