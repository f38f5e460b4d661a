#include "MailWidget/FileAttachmentLabel.h"

#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

namespace {

constexpr int ChipHeight = 20;
constexpr int IconSize = 11;
constexpr int Padding = 6;
constexpr int MaxNameWidth = 140;

QFont chipFont()
{
    QFont font(QStringLiteral("Open Sans"));
    font.setPixelSize(12);
    return font;
}

} // namespace

FileAttachmentLabel::FileAttachmentLabel(const QString& fileName, bool selected, QWidget* parent)
    : QLabel(parent)
    , m_fileName(fileName)
    , m_selected(selected)
{
    paintChip(fileName, true, false);
}

FileAttachmentLabel::FileAttachmentLabel(int count, bool selected, QWidget* parent)
    : QLabel(parent)
    , m_selected(selected)
{
    paintChip(QStringLiteral("+%1").arg(count), false, false);
}

FileAttachmentLabel::FileAttachmentLabel(bool selected, QWidget* parent)
    : QLabel(parent)
    , m_selected(selected)
{
    paintChip(QString(), true, true);
}

void FileAttachmentLabel::paintChip(const QString& text, bool withIcon, bool placeholder)
{
    setTextFormat(Qt::PlainText);
    ThemeManager* theme = ThemeManager::instance();
    const QColor background = m_selected ? theme->color(ColorName::FgSelected20) : theme->color(ColorName::BgLight);
    const QColor foreground = m_selected ? theme->color(ColorName::FgSelected) : theme->color(ColorName::TxtMain);
    const QFont font = chipFont();
    const QFontMetrics metrics(font);
    const QString shown = metrics.elidedText(text, Qt::ElideMiddle, MaxNameWidth);
    const int textWidth = placeholder ? 40 : metrics.horizontalAdvance(shown);
    const int iconWidth = withIcon ? IconSize + 4 : 0;
    const int width = Padding + iconWidth + textWidth + Padding;

    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(width, ChipHeight) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(QRectF(0, 0, width, ChipHeight), 4, 4);
    int x = Padding;
    if (withIcon) {
        LibFontAwesome::Paint(painter, m_selected ? foreground : theme->color(ColorName::TxtAltTretiary),
            QRect(x, (ChipHeight - IconSize) / 2, IconSize, IconSize), LibFontAwesome::Style::Solid,
            LibFontAwesome::Glyph(0xF15B), IconSize);
        x += iconWidth;
    }
    if (placeholder) {
        painter.setBrush(m_selected ? foreground : theme->color(ColorName::TxtAlt10));
        painter.drawRoundedRect(QRectF(x, ChipHeight / 2 - 3, textWidth, 6), 3, 3);
    } else {
        painter.setPen(foreground);
        painter.setFont(font);
        painter.drawText(QRect(x, 0, textWidth + 1, ChipHeight), Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
    painter.end();
    setPixmap(pixmap);
    setFixedSize(width, ChipHeight);
}
