/*
 * Builds and paints the small attachment chips: an icon and a text label in a row of fixed height.
 * Each constructor first runs setUp(), which creates the child widgets and applies the colours for
 * the selected or normal state, then fills in its own content and works out the width that content
 * needs. sizeHint() reports that stored width to the surrounding layout, so it must be set before
 * a constructor ends.
 */
#include "Forms/MailWidget/FileAttachmentLabel.h"

#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"

#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>

using LibFontAwesome::Glyph;
using LibFontAwesome::Style;

namespace {

constexpr int ChipHeight = 20;
constexpr int IconSize = 14;
constexpr int Spacing = 2;
constexpr int MarginLeft = 4;
constexpr int MarginRight = 6;
// Must match the font-size in the style sheet below, because widths are measured with this value
// while the sheet sets the drawn size.
constexpr int FontPixels = 11;
constexpr QSize PlaceholderBar { 60, 6 };

ThemeManager* theme()
{
    return ThemeManager::instance();
}

} // namespace

void Ui_FileAttachmentLabel::setupUi(QWidget* chip)
{
    if (chip->objectName().isEmpty())
        chip->setObjectName(QStringLiteral("FileAttachmentLabel"));
    chip->resize(FileAttachmentLabel::MaxWidth, ChipHeight);
    // Equal minimum and maximum heights fix the height, while a minimum width of 0 lets a crowded
    // row squeeze the chip below its natural width.
    chip->setMinimumSize(0, ChipHeight);
    chip->setMaximumSize(FileAttachmentLabel::MaxWidth, ChipHeight);
    chip->setBaseSize(50, 0);

    horizontalLayout = new QHBoxLayout(chip);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(Spacing);
    horizontalLayout->setContentsMargins(MarginLeft, 2, MarginRight, 2);

    lblIcon = new QFontIconLabel(chip);
    lblIcon->setObjectName(QStringLiteral("lblIcon"));
    lblIcon->setFixedSize(IconSize, IconSize);
    horizontalLayout->addWidget(lblIcon);

    lblFileName = new ElidedLabel(chip);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    lblFileName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalLayout->addWidget(lblFileName);
}

FileAttachmentLabel::FileAttachmentLabel(const QString& fileName, bool selected, QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui_FileAttachmentLabel>())
    , m_fileName(fileName)
    , m_selected(selected)
{
    setUp(selected);
    // Only the glyph of the file type: the chip has one colour.
    const Glyph glyph = AppUtils::Image::extensionToCodeColor(fileName).first;
    ui->lblIcon->setIcon(
        glyph, theme()->color(selected ? ColorName::FgSelected : ColorName::TxtAltSecondary), Style::Solid);
    ui->lblFileName->setText(fileName);
    // The label's own font may not carry the style sheet's size yet at this point, so a copy with
    // the pixel size set is measured.
    QFont font = ui->lblFileName->font();
    font.setPixelSize(FontPixels);
    const int text = QFontMetrics(font).horizontalAdvance(fileName) + 2;
    // Left margin, icon, spacing, text and right margin add up: a name 100 pixels wide gives 102
    // with its slack, and 4 + 14 + 2 + 102 + 6 = 128. A name of 130 would need 158 and is held at
    // 152.
    m_naturalWidth = std::min(MaxWidth, MarginLeft + IconSize + Spacing + text + MarginRight);
    resize(m_naturalWidth, ChipHeight);
}

FileAttachmentLabel::FileAttachmentLabel(int count, bool selected, QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui_FileAttachmentLabel>())
    , m_selected(selected)
{
    setUp(selected);
    // A hidden widget takes no room in the layout, so neither the icon nor the spacing after it is
    // counted in the width below.
    ui->lblIcon->hide();
    const QString text = QStringLiteral("+") + QString::number(count);
    ui->lblFileName->setText(text);
    QFont font = ui->lblFileName->font();
    font.setPixelSize(FontPixels);
    m_naturalWidth = std::min(MaxWidth, MarginLeft + QFontMetrics(font).horizontalAdvance(text) + 2 + MarginRight);
    resize(m_naturalWidth, ChipHeight);
}

FileAttachmentLabel::FileAttachmentLabel(bool selected, QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui_FileAttachmentLabel>())
    , m_selected(selected)
{
    setUp(selected);
    ui->lblIcon->setIcon(
        Glyph(0xF15B), theme()->color(selected ? ColorName::FgSelected : ColorName::FgLine), Style::Solid);
    // A bar stands for the name that is not known yet.
    const qreal ratio = devicePixelRatioF();
    // The pixmap is made in device pixels and drawn in logical ones: at a ratio of 2 it holds 120
    // x 12 pixels but still measures 60 x 6, which keeps the bar sharp on dense screens.
    QPixmap bar(PlaceholderBar * ratio);
    bar.setDevicePixelRatio(ratio);
    bar.fill(Qt::transparent);
    QPainter painter(&bar);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme()->color(selected ? ColorName::FgSelected : ColorName::TxtAlt10));
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(PlaceholderBar)), 3, 3);
    // The painter has to let go of the pixmap before the label takes its copy.
    painter.end();
    ui->lblFileName->setPixmap(bar);
    // No cap is needed: 4 + 14 + 2 + 60 + 6 = 86, well below MaxWidth.
    m_naturalWidth = MarginLeft + IconSize + Spacing + PlaceholderBar.width() + MarginRight;
    resize(m_naturalWidth, ChipHeight);
}

FileAttachmentLabel::~FileAttachmentLabel() = default;

void FileAttachmentLabel::setUp(bool selected)
{
    ui->setupUi(this);
    init_Stylesheet(selected);
}

QSize FileAttachmentLabel::sizeHint() const
{
    return { m_naturalWidth, ChipHeight };
}

void FileAttachmentLabel::init_Stylesheet(bool selected)
{
    setStyleSheet(
        QStringLiteral("FileAttachmentLabel { background-color: %1; border: 1px solid %2; border-radius: 3px; }"
                       "FileAttachmentLabel QLabel { background-color: transparent; }"
                       "FileAttachmentLabel QLabel#lblFileName { font-size: 11px; color: %3; }")
            .arg(theme()->colorString(selected ? ColorName::FgSelected10 : ColorName::FgLine2),
                theme()->colorString(selected ? ColorName::FgSelected50 : ColorName::FgLine),
                theme()->colorString(selected ? ColorName::FgSelected : ColorName::TxtAltSecondary)));
}

void FileAttachmentLabel::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    // Through the style, so that the style sheet's background and border apply.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
