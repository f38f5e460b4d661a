#include "LibUi/ActionItem.h"

#include "LibUi/ColorPalette.h"
#include "LibUi/Font.h"

#include <LibFontAwesome/FontAwesome.h>
#include <QtCore/QRegularExpression>
#include <QtGui/QFontMetrics>
#include <QtGui/QFontMetricsF>
#include <QtGui/QKeySequence>
#include <QtGui/QPainter>
#include <QtWidgets/QAction>
#include <cmath>

namespace LibUi {

namespace {

constexpr int TextPixelSize = 13;
constexpr int HintPixelSize = 12;
constexpr int GlyphPixelSize = 16;

int roundedUpAdvance(const QFont& font, const QString& text)
{
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

} // namespace

int HintOrControlWidth(QAction& action, QStringView hint)
{
    using LibFontAwesome::Glyph;
    using LibFontAwesome::Style;
    if (action.menu())
        return LibFontAwesome::GlyphWidth(Style::Light, Glyph::AngleRight, GlyphPixelSize);
    if (action.isCheckable())
        return LibFontAwesome::GlyphWidth(Style::Light, Glyph::Check, GlyphPixelSize);
    const QString text
        = action.shortcut().isEmpty() ? hint.toString() : action.shortcut().toString(QKeySequence::NativeText);
    return roundedUpAdvance(Font().setPixelSize(HintPixelSize), text);
}

ActionItem::ActionItem(QAction& action)
    : AbstractMenuItem(action)
{
    const ColorPalette& palette = GetPalette();
    m_textColor = palette.txtMain;
    m_selectedTextColor = palette.fgSelected;
    m_disabledTextColor = palette.txtAltTretiary;
    m_backgroundColor = QColor(Qt::transparent);
    m_hoveredBackgroundColor = palette.accent20;
    m_pressedBackgroundColor = palette.accent;
    m_hintColor = palette.txtAltSecondary;
    m_checkedBoxColor = palette.accent;
    m_controlColor = palette.txtAlt;
    parseTextAndShortcut();
    connect(&action, &QAction::changed, this, &ActionItem::parseTextAndShortcut);
}

ActionItem::~ActionItem() = default;

void ActionItem::setHint(const QString& hint)
{
    m_shortcutOrHint = hint;
    m_hintSet = true;
}

void ActionItem::setUseAlternativeCheckbox(bool use)
{
    m_useAlternativeCheckbox = use;
}

bool ActionItem::isEnabled() const
{
    return action().isEnabled();
}

bool ActionItem::isChecked() const
{
    return action().isChecked();
}

bool ActionItem::hasMenu() const
{
    return action().menu() != nullptr;
}

bool ActionItem::hasControl() const
{
    return hasMenu() || (isChecked() && !m_useAlternativeCheckbox);
}

bool ActionItem::isAction() const
{
    return true;
}

void ActionItem::parseTextAndShortcut()
{
    m_text = action().text();
    const int tab = m_text.indexOf(QLatin1Char('\t'));
    if (tab > 0 && action().shortcut().isEmpty() && !m_hintSet) {
        m_shortcutOrHint = QKeySequence::fromString(m_text.mid(tab + 1), QKeySequence::NativeText)
                               .toString(QKeySequence::NativeText);
        m_text.truncate(tab);
    }
    if (m_shortcutOrHint.isEmpty())
        m_shortcutOrHint = action().shortcut().toString(QKeySequence::NativeText);

    // Mnemonic markers are not shown: "Sa&ve" reads "Save".
    static const QRegularExpression ShortcutHint(QStringLiteral("&(\\p{L}+)"));
    m_text.replace(ShortcutHint, QStringLiteral("\\1"));
}

QSize ActionItem::sizeHint() const
{
    const int textWidth = roundedUpAdvance(Font().setPixelSize(TextPixelSize), m_text);
    const int control = HintOrControlWidth(action(), m_shortcutOrHint);
    const int width = control > 0 ? textWidth + control + 66 + 16 : textWidth + 42 + 16;
    return QSize(width, 32);
}

QColor ActionItem::penColor(const QColor& color, const Options& options) const
{
    if (!isEnabled())
        return m_disabledTextColor;
    if (options.pressed)
        return m_selectedTextColor;
    return color;
}

void ActionItem::paintIconColumn(QPainter& painter, const QRect& box, const Options& options) const
{
    using LibFontAwesome::Glyph;
    using LibFontAwesome::Style;
    if (m_useAlternativeCheckbox) {
        if (isChecked())
            LibFontAwesome::Paint(
                painter, penColor(m_checkedBoxColor, options), box, Style::Solid, Glyph::SquareCheck, GlyphPixelSize);
        else
            LibFontAwesome::Paint(
                painter, penColor(m_hintColor, options), box, Style::Light, Glyph::Square, GlyphPixelSize);
        return;
    }
    const QIcon icon = action().icon();
    if (icon.isNull())
        return;
    QIcon::Mode mode = QIcon::Normal;
    if (!isEnabled())
        mode = QIcon::Disabled;
    else if (options.pressed)
        mode = QIcon::Selected;
    icon.paint(&painter, box, Qt::AlignLeft | Qt::AlignVCenter, mode, QIcon::Off);
}

void ActionItem::paint(QPainter& painter, QRect rect, const Options& options)
{
    using LibFontAwesome::Glyph;
    using LibFontAwesome::Style;

    if (isEnabled()) {
        const QColor background = options.pressed ? m_pressedBackgroundColor
            : options.hovered                     ? m_hoveredBackgroundColor
                                                  : m_backgroundColor;
        painter.fillRect(rect, background);
    }

    rect.setRight(rect.right() - 16);
    if (options.showIcons) {
        rect.setLeft(rect.left() + 10);
        paintIconColumn(painter, QRect(rect.left(), rect.top() + 8, 28, 16), options);
        rect.setLeft(rect.left() + 32);
    } else {
        rect.setLeft(rect.left() + 16);
    }

    if (hasControl()) {
        const Glyph glyph = hasMenu() ? Glyph::AngleRight : Glyph::Check;
        const int glyphWidth = LibFontAwesome::GlyphWidth(Style::Light, glyph, GlyphPixelSize);
        const QRect box(rect.right() - glyphWidth + 1, rect.top(), glyphWidth, rect.height());
        LibFontAwesome::Paint(painter, penColor(m_controlColor, options), box, Style::Light, glyph, GlyphPixelSize);
        rect.setRight(rect.right() - (glyphWidth + 24));
    } else if (!m_shortcutOrHint.isEmpty()) {
        const QFont font = Font().setPixelSize(HintPixelSize);
        const int hintWidth = QFontMetrics(font).horizontalAdvance(m_shortcutOrHint);
        const QRect box(rect.right() - hintWidth + 1, rect.top(), hintWidth, rect.height());
        painter.setFont(font);
        painter.setPen(penColor(m_hintColor, options));
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, m_shortcutOrHint);
        rect.setRight(rect.right() - (hintWidth + 24));
    }

    const QFont font = Font().setPixelSize(TextPixelSize);
    painter.setFont(font);
    painter.setPen(penColor(m_textColor, options));
    const QString shown = QFontMetrics(font).elidedText(m_text, Qt::ElideRight, rect.width());
    painter.drawText(QRect(rect.left(), rect.top(), rect.width(), 32), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

} // namespace LibUi
