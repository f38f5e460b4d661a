/*
 * Draws a compact rounded badge with an optional image, a title with values, and an optional clear
 * or drop-down control, and turns left clicks into signals. Setters change the state and call
 * changed(), which makes the layout ask for the size again. That size computation also fills the
 * text document and places the control rectangle; painting and hit testing then reuse both. A
 * change to the horizontal spacing therefore has to be made in minimumSizeHint() and in the paint
 * methods alike.
 */
#include "Forms/Tasks/Composer/BadgeWidget.h"

#include "Utils/Gui/PixmapManipulation.h"

#include <LibCore/EventFilter.h>
#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/ColorPalette.h>
#include <LibUi/PainterHighQualityEnabler.h>
#include <LibUi/PainterTransformScope.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>
#include <QTextOption>

#include <cmath>

namespace TasksUi {

namespace {

constexpr int Margin = 8;
constexpr int Gap = 6;
constexpr int Height = 28;
constexpr int ValuesWidth = 175;

} // namespace

BadgeWidget::BadgeWidget(QWidget* parent)
    : QWidget(parent)
    , m_document(new QTextDocument)
{
    setControlBehavior(None);
    setCursor(Qt::PointingHandCursor);
    initTextDocument();
    // The cursor follows the enabled state from here on, also when a parent widget is enabled or
    // disabled.
    LibCore::EventFilter::ConstructObserver(*this, QEvent::EnabledChange,
        [this](const QEvent&) { setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ForbiddenCursor); });
}

BadgeWidget::BadgeWidget(QString title, QWidget* parent)
    : BadgeWidget(parent)
{
    setTitle(std::move(title));
}

BadgeWidget::BadgeWidget(LibFontAwesome::Glyph glyph, QString title, QWidget* parent)
    : BadgeWidget(parent)
{
    setIcon(glyph);
    setTitle(std::move(title));
}

BadgeWidget::~BadgeWidget()
{
    // The document was created without a parent, so nothing else deletes it.
    delete m_document;
}

void BadgeWidget::initTextDocument()
{
    QFont font = QApplication::font();
    font.setPixelSize(13);
    m_document->setDefaultFont(font);
    m_document->setDefaultTextOption(QTextOption(Qt::AlignLeft | Qt::AlignVCenter));
    m_document->setDocumentMargin(0);
}

void BadgeWidget::changed()
{
    // A repaint alone would draw the old text: the document and the control rectangle are
    // refreshed in minimumSizeHint(), which the layout calls again after updateGeometry().
    updateGeometry();
    update();
}

void BadgeWidget::setIcon(LibFontAwesome::Style style, LibFontAwesome::Glyph glyph, const QColor& color)
{
    m_image = GlyphImage { style, glyph, color };
    changed();
}

void BadgeWidget::setIcon(LibFontAwesome::Glyph glyph)
{
    // The palette colour is copied into the image now, whereas the control icon looks its colour
    // up on each call.
    setIcon(LibFontAwesome::Style::Light, glyph, LibUi::GetPalette().txtAlt);
}

void BadgeWidget::setIcon(LibFontAwesome::Glyph glyph, const QColor& color)
{
    setIcon(LibFontAwesome::Style::Light, glyph, color);
}

void BadgeWidget::setPixmap(const QPixmap& pixmap)
{
    // A pixmap that already has the image size is kept as it is, which spares a scaling pass.
    const bool fits = pixmap.width() == ImageSize.width() && pixmap.height() == ImageSize.height();
    m_image = fits ? pixmap : PixmapManipulation::Scale(pixmap, ImageSize);
    changed();
}

std::optional<BadgeWidget::GlyphImage> BadgeWidget::glyphImage() const
{
    // Both a badge without an image and one showing a pixmap give nullopt.
    if (m_image && std::holds_alternative<GlyphImage>(*m_image)) {
        return std::get<GlyphImage>(*m_image);
    }
    return std::nullopt;
}

void BadgeWidget::setTitle(QString title)
{
    m_title = std::move(title);
    changed();
}

void BadgeWidget::setValue(QString value)
{
    // Replaces all earlier values. An empty string still counts as one value, so the colon and the
    // clear control appear; clearValues() is what leaves none.
    m_values = QStringList { std::move(value) };
    changed();
}

void BadgeWidget::addValue(QString value)
{
    m_values.append(std::move(value));
    changed();
}

void BadgeWidget::removeValue(const QString& value)
{
    // Takes out the first match alone; a value added twice stays once.
    m_values.removeOne(value);
    changed();
}

void BadgeWidget::clearValues()
{
    m_values.clear();
    changed();
}

void BadgeWidget::setControlBehavior(ControlBehaviour behaviour)
{
    m_controlBehaviour = behaviour;
    changed();
}

void BadgeWidget::setClearControlAlwaysVisible(bool visible)
{
    m_clearControlAlwaysVisible = visible;
    changed();
}

QString BadgeWidget::computedText() const
{
    const QString title = m_title.toHtmlEscaped();
    if (m_values.isEmpty()) {
        return title;
    }
    const QFontMetrics metrics(m_document->defaultFont());
    // Elided before escaping, so the width is measured on the visible characters and the cut
    // cannot fall inside an entity such as &amp;. The title is escaped but not shortened. Title
    // "Tags" with values "a" and "b" reads "Tags: a, b".
    const QString values
        = metrics.elidedText(m_values.join(QStringLiteral(", ")), Qt::ElideRight, ValuesWidth).toHtmlEscaped();
    return title + QStringLiteral(": <span style=\"font-weight: 500\">") + values + QStringLiteral("</span>");
}

std::optional<BadgeWidget::ControlIcon> BadgeWidget::computedControlIcon() const
{
    const QColor color = LibUi::GetPalette().txtAlt;
    switch (m_controlBehaviour) {
    case None:
        return std::nullopt;
    case Clear:
        // With nothing to clear the control is hidden, unless it was asked to stay visible.
        if (m_values.isEmpty() && !m_clearControlAlwaysVisible) {
            return std::nullopt;
        }
        return ControlIcon { LibFontAwesome::Style::Light, LibFontAwesome::Glyph(0xF00D), color };
    case DropDown:
        return ControlIcon { LibFontAwesome::Style::Solid, LibFontAwesome::Glyph(0xF0D7), color };
    }
    return std::nullopt;
}

bool BadgeWidget::hitTestControl(const QPoint& point) const
{
    // The size computation overwrites the rectangle just when a control is shown, so a badge set
    // to None may still hold an old one and must be ruled out first.
    if (m_controlBehaviour == None) {
        return false;
    }
    return m_controlRect.contains(point);
}

QSize BadgeWidget::minimumSizeHint() const
{
    // Adds up the same steps that painting takes. With a glyph 16 wide, text 50.3 wide and a
    // control 10 wide: 8 + 16 + 6 = 30, plus 51 for the text is 81, plus the gap is 87, where the
    // control starts; it ends at 97, and the right margin makes 105.
    int width = Margin;
    if (m_image) {
        if (std::holds_alternative<QPixmap>(*m_image)) {
            width = Margin + ImageSize.width() + Gap;
        } else {
            const GlyphImage& glyph = std::get<GlyphImage>(*m_image);
            width = Margin + LibFontAwesome::GlyphWidth(glyph.style, glyph.glyph, 16) + Gap;
        }
    }
    m_document->setHtml(computedText());
    width = int(width + std::ceil(m_document->size().width()));
    if (const auto control = computedControlIcon()) {
        width += Gap;
        const int controlWidth = LibFontAwesome::GlyphWidth(std::get<0>(*control), std::get<1>(*control), 14);
        // The 14 pixel control sits 7 below the top, which centres it in the fixed height of 28.
        // It follows the text directly, even if the badge is made wider than its hint.
        m_controlRect = QRect(width, 7, controlWidth, 14);
        width += controlWidth;
    }
    return { width + Margin, Height };
}

QSize BadgeWidget::sizeHint() const
{
    return minimumSizeHint();
}

void BadgeWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        // Other buttons are left to the parent widget.
        event->ignore();
        return;
    }
    const QPoint point = event->localPos().toPoint();
    if (!hitTestControl(point)) {
        Q_EMIT clicked();
    } else if (m_controlBehaviour == Clear) {
        // The values go first, so receivers of clearRequest() already find the badge empty. A
        // click on the control does not emit clicked().
        clearValues();
        Q_EMIT clearRequest();
    } else if (m_controlBehaviour == DropDown) {
        Q_EMIT dropDownRequest();
    }
}

void BadgeWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    LibUi::PainterHighQualityEnabler quality(painter);
    paintBackground(painter);
    // The left edge of this rectangle is the pen position: the image moves it on and the text
    // starts where it then stands. The control uses its stored rectangle instead.
    QRect running = rect().adjusted(Margin, 0, -Margin, 0);
    paintImage(painter, running);
    paintText(painter, running);
    paintControl(painter);
}

void BadgeWidget::paintBackground(QPainter& painter)
{
    const LibUi::ColorPalette& palette = LibUi::GetPalette();
    painter.setBrush(palette.bgLight);
    if (isEnabled()) {
        painter.setPen(QPen(palette.fgLine, 1));
    } else {
        painter.setPen(Qt::NoPen);
    }
    // The half pixel offset puts the one pixel border on the centres of the pixels, so it is not
    // smeared over two rows.
    painter.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), 4, 4, Qt::AbsoluteSize);
}

void BadgeWidget::paintImage(QPainter& painter, QRect& running)
{
    if (!m_image) {
        return;
    }
    const int top = (height() - ImageSize.height()) / 2;
    int imageWidth = ImageSize.width();
    if (std::holds_alternative<QPixmap>(*m_image)) {
        painter.drawPixmap(QRect(running.left(), top, imageWidth, ImageSize.height()), std::get<QPixmap>(*m_image));
    } else {
        const GlyphImage& glyph = std::get<GlyphImage>(*m_image);
        imageWidth = LibFontAwesome::GlyphWidth(glyph.style, glyph.glyph, 16);
        LibFontAwesome::Paint(painter, glyph.color, QRect(running.left(), top, imageWidth, ImageSize.height()),
            glyph.style, glyph.glyph, 16);
    }
    // The same advance as in minimumSizeHint(); if the two differed, the text would drift from the
    // place reserved for it and run towards the control.
    running.setLeft(running.left() + imageWidth + Gap);
}

void BadgeWidget::paintText(QPainter& painter, QRect& running)
{
    const int textWidth = int(std::ceil(m_document->size().width()));
    const int textHeight = int(std::ceil(m_document->size().height()));
    {
        LibUi::PainterTransformScope scope(painter);
        scope.translate(QPointF(running.left(), (height() - textHeight) / 2));
        QAbstractTextDocumentLayout::PaintContext context;
        const QColor color = isEnabled() ? LibUi::GetPalette().txtMain : LibUi::GetPalette().txtAlt;
        // The document takes its default text colour from this palette, not from the painter's
        // pen. All three groups are set so that the colour does not depend on which one the layout
        // reads.
        for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
            context.palette.setBrush(group, QPalette::Text, color);
        }
        context.cursorPosition = -1;
        m_document->documentLayout()->draw(&painter, context);
    }
    running.setLeft(running.left() + textWidth);
}

void BadgeWidget::paintControl(QPainter& painter)
{
    if (const auto control = computedControlIcon()) {
        // Lowers the top edge alone by one pixel: the area from 7 with height 14 becomes one from
        // 8 with height 13. Hit testing keeps the full rectangle.
        LibFontAwesome::Paint(painter, std::get<2>(*control), m_controlRect.adjusted(0, 1, 0, 0), std::get<0>(*control),
            std::get<1>(*control), 14);
    }
}

void BadgeWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
}

} // namespace TasksUi
