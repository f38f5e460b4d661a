/*
 * Turns tag titles and colours into small pixmaps by composing smaller ones: a row is dots plus a
 * ringed chip, and a ringed chip is a plain chip over a background shape. Both list painters first
 * pass their tags through prepareRow() and then paint from left to right, so each item overlaps
 * the one before it. The background colour is the only state; it must be set before rings are
 * painted, while the plain labelled chip does not use it.
 */
#include "Utils/Gui/MessageTagPixmap.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include <LibAssertion/Assert.h>

#include "Utils/Gui/ColorName.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/ThemeManager.h"

namespace AppUtils::Image {

namespace {

// A transparent pixmap of the logical size at the application's ratio, with
// the painter set up as every chip is painted.
QPixmap chipCanvas(int width, int height)
{
    const double ratio = devicePixelRatio();
    // The pixmap is sized in device pixels, while callers paint in logical ones: a 40 x 16 chip at
    // ratio 1.5 gets 60 x 24 pixels.
    QPixmap pixmap(qRound(width * ratio), qRound(height * ratio));
    pixmap.setDevicePixelRatio(ratio);
    // A new QPixmap has undefined contents, and the area outside the rounded shapes is not painted
    // later.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void setUpPainter(QPainter& painter)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(Qt::NoPen);
}

} // namespace

void MessageTagPixmap::setBackground(const QColor& background)
{
    m_background = background;
}

QString MessageTagPixmap::elideTitle(const QString& title)
{
    // A title of 15 characters stays whole; one of 16 becomes 12 plus three dots, 15 again.
    if (title.size() <= MaxTitleLength)
        return title;
    return title.left(MaxTitleLength - 3) + QStringLiteral("...");
}

QFont MessageTagPixmap::currentFont() const
{
    QFont font(QStringLiteral("Open Sans"));
    font.setWeight(QFont::Medium);
    font.setPixelSize(10);
    return font;
}

int MessageTagPixmap::fontWidthBy(const QString& text) const
{
    return QFontMetrics(currentFont()).horizontalAdvance(text);
}

QPixmap MessageTagPixmap::chipPixmap(const TagChip& chip) const
{
    // Upper-casing comes before measuring because it changes the text's width.
    const QString text = elideTitle(chip.localeTitle()).toUpper();
    const int textWidth = fontWidthBy(text);
    QPixmap pixmap = chipCanvas(textWidth + 16, 16);
    QPainter painter(&pixmap);
    setUpPainter(painter);
    const QRect rect(0, 0, textWidth + 16, 16);
    painter.setBrush(chip.color());
    painter.drawRoundedRect(rect, 8, 8);
    // The pen is set only after the shape is filled, so the chip gets no outline; without it the
    // text would not show.
    painter.setPen(ThemeManager::instance()->color(ColorName::FgSelected));
    painter.setFont(currentFont());
    painter.drawText(rect, Qt::AlignCenter, text);
    return pixmap;
}

QPixmap MessageTagPixmap::ringedChipPixmap(const TagChip& chip) const
{
    // The plain chip at (2, 2) on a background chip 2 pixels larger: the ring
    // shows at the left and the top only.
    const QPixmap inner = chipPixmap(chip);
    // QPixmap::width() counts device pixels, so it is divided back to logical ones.
    const int innerWidth = qRound(inner.width() / inner.devicePixelRatio());
    QPixmap pixmap = chipCanvas(innerWidth + 2, 18);
    QPainter painter(&pixmap);
    setUpPainter(painter);
    painter.setBrush(m_background);
    painter.drawRoundedRect(QRect(0, 0, innerWidth + 2, 18), 9, 9);
    painter.drawPixmap(2, 2, inner);
    return pixmap;
}

QPixmap MessageTagPixmap::dotPixmap(const QColor& color, int size) const
{
    // The tag's colour inside a ring of the background: 2 pixels wide on an
    // 18-pixel dot, 1 pixel on a 12-pixel dot.
    QPixmap pixmap = chipCanvas(size, size);
    QPainter painter(&pixmap);
    setUpPainter(painter);
    painter.setBrush(m_background);
    painter.drawEllipse(QRect(0, 0, size, size));
    painter.setBrush(color);
    painter.drawEllipse(size == 12 ? QRect(1, 1, 11, 11) : QRect(2, 2, 16, 16));
    return pixmap;
}

QVector<MessageTagPixmap::TagChip> MessageTagPixmap::prepareRow(QVector<TagChip> chips) const
{
    // This runs before the callers test for an empty list, so the background is checked even when
    // there are no tags.
    LibAssertion::Assert(
        m_background.isValid(), "_background.isValid()", "Backround color not set!", LIBASSERTION_LOCATION);
    // The tail is kept because the last tag carries the label: of 13 tags, indexes 3 to 12 remain.
    if (chips.size() > MaxTagsCount)
        chips = chips.mid(chips.size() - MaxTagsCount);
    return chips;
}

QPixmap MessageTagPixmap::rowPixmap(QVector<TagChip> chips) const
{
    chips = prepareRow(std::move(chips));
    if (chips.isEmpty())
        return QPixmap();
    const int count = chips.size();
    const QPixmap last = ringedChipPixmap(chips.last());
    const int width = int(last.width() / devicePixelRatio() + 12 * (count - 1));

    QPixmap pixmap = chipCanvas(width, 18);
    QPainter painter(&pixmap);
    setUpPainter(painter);
    for (int i = 0; i < count - 1; ++i)
        painter.drawPixmap(12 * i, 0, dotPixmap(chips.at(i).color(), 18));
    // Painted last so that its ring covers the right edge of the preceding dot.
    painter.drawPixmap(12 * (count - 1), 0, last);
    return pixmap;
}

QPixmap MessageTagPixmap::dotsPixmap(QVector<TagChip> chips, int dotSize) const
{
    chips = prepareRow(std::move(chips));
    if (chips.isEmpty())
        return QPixmap();
    const int count = chips.size();
    // 18-pixel dots overlap every 12 pixels, 12-pixel dots every 8.
    const int step = dotSize == 12 ? 8 : 12;
    // Three 18-pixel dots start at 0, 12 and 24 and end at 42, which is 12 * 3 + 6.
    const int width = dotSize == 12 ? 8 * count + 8 : 12 * count + 6;

    QPixmap pixmap = chipCanvas(width, dotSize);
    QPainter painter(&pixmap);
    setUpPainter(painter);
    for (int i = 0; i < count; ++i)
        painter.drawPixmap(step * i, 0, dotPixmap(chips.at(i).color(), dotSize));
    return pixmap;
}

} // namespace AppUtils::Image
