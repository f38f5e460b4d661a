/*
 * Draws the drop area and leaves every decision about files to the owner: canAccept judges a drag
 * as it enters and onDrop receives the data. Either callback may be empty, and then the drag or
 * the drop is ignored. The colours being painted are members that two parallel animations change
 * step by step, each step asking for a repaint, so entering, leaving and dropping only have to
 * start a fade.
 */
#include "Forms/Tasks/Composer/DropZoneWidget.h"

#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Utils/Gui/ThemeManager.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace TasksUi {

// The fill and the active border copy m_accentColor, so it has to stay declared before them in the
// class.
DropZoneWidget::DropZoneWidget(QWidget* parent)
    : QWidget(parent)
    , m_accentColor(ThemeManager::instance()->color(ColorName::Accent))
    , m_fillColor(m_accentColor)
    , m_idleBorderColor(ThemeManager::instance()->color(ColorName::TxtAltTretiary))
    , m_activeBorderColor(m_accentColor)
    , m_borderColor(m_idleBorderColor)
    , m_fillAnimation(new QVariantAnimation(this))
    , m_borderAnimation(new QVariantAnimation(this))
    , m_animationGroup(new QParallelAnimationGroup(this))
{
    // Keeps the accent's hue but starts invisible; the fades change only the alpha.
    m_fillColor.setAlphaF(0);
    setAcceptDrops(true);
    prepareLayout();
    prepareAnimations();
}

DropZoneWidget::~DropZoneWidget() = default;

void DropZoneWidget::prepareLayout()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addStretch();
    auto* icon = new QFontIconLabel(this);
    // In the text's colour, so that it shows on the light and the dark page alike.
    icon->setIcon(LibFontAwesome::Glyph(0xF0EE), ThemeManager::instance()->color(ColorName::TxtMain),
        LibFontAwesome::Style::Solid);
    icon->setObjectName(QStringLiteral("dropZoneIcon"));
    icon->setFixedSize(25, 25);
    layout->addWidget(icon);
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("dropZoneLabel"));
    QFont font = QApplication::font();
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    label->setFont(font);
    const QString link = ThemeManager::instance()->color(ColorName::Link).name(QColor::HexRgb);
    label->setText(tr("Drag-n-drop your files to this area or <a href=\"#choose\" style=\"text-decoration: none; "
                      "color: %1;\">choose</a> to attach")
                       .arg(link));
    label->setContextMenuPolicy(Qt::PreventContextMenu);
    // The link's target is never opened: a click only raises the signal, which takes no argument
    // and so drops the link text.
    connect(label, &QLabel::linkActivated, this, &DropZoneWidget::fileDialogRequest);
    layout->addWidget(label);
    layout->addStretch();
}

void DropZoneWidget::prepareAnimations()
{
    m_fillAnimation->setDuration(250);
    connect(m_fillAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_fillColor.setAlphaF(qBound(0.0, value.toReal(), 1.0));
        update();
    });
    m_borderAnimation->setDuration(250);
    connect(m_borderAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_borderColor = value.value<QColor>();
        update();
    });
    m_animationGroup->addAnimation(m_fillAnimation);
    m_animationGroup->addAnimation(m_borderAnimation);
    m_animationGroup->setLoopCount(1);
}

// Starts from the colours on screen, not from fixed ends: a fade-in stopped at alpha 0.03 fades
// out from 0.03, with no jump.
void DropZoneWidget::fadeTo(qreal alpha, const QColor& border)
{
    if (m_animationGroup->state() == QAbstractAnimation::Running) {
        m_animationGroup->stop();
    }
    m_fillAnimation->setStartValue(m_fillColor.alphaF());
    m_fillAnimation->setEndValue(alpha);
    m_borderAnimation->setStartValue(m_borderColor);
    m_borderAnimation->setEndValue(border);
    // The group is reused for each fade, so it must not delete itself when it stops.
    m_animationGroup->start(QAbstractAnimation::KeepWhenStopped);
}

void DropZoneWidget::startFadeInAnimation()
{
    fadeTo(0.05, m_activeBorderColor);
}

void DropZoneWidget::startFadeOutAnimation()
{
    fadeTo(0, m_idleBorderColor);
}

void DropZoneWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::transparent);
    // QRect includes its second corner: at 100 by 50 the fill ends at pixel (95, 46), where the
    // border's rectangle, 91 by 42 from (4, 4), ends too.
    painter.fillRect(QRect(QPoint(4, 4), QPoint(width() - 5, height() - 4)), m_fillColor);
    QPen pen(m_borderColor, 1, Qt::DashLine);
    pen.setDashPattern({ 3, 3 });
    painter.setPen(pen);
    QPainterPath path;
    path.addRect(QRectF(4, 4, width() - 9, height() - 8));
    painter.drawPath(path);
}

void DropZoneWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (canAccept && event->mimeData() && canAccept(*event->mimeData())) {
        event->accept();
        startFadeInAnimation();
        return;
    }
    event->ignore();
}

void DropZoneWidget::dragLeaveEvent(QDragLeaveEvent*)
{
    startFadeOutAnimation();
}

void DropZoneWidget::dropEvent(QDropEvent* event)
{
    if (onDrop && event->mimeData()) {
        event->acceptProposedAction();
        onDrop(*event->mimeData());
    } else {
        event->ignore();
    }
    // Qt sends no leave event after a drop, so the highlight has to be faded out here as well.
    startFadeOutAnimation();
}

} // namespace TasksUi
