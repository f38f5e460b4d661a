/*
 * Frames one content widget in a frameless popup window, with a drop shadow around it where the
 * platform supports transparency. The window's size follows the content: an event filter refits it
 * when the content resizes, shows or asks for a new layout. The popup calls take the point meant
 * for the content's corner and move the window out by the shadow margin, except that the
 * IgnoringHorizontalOffset ones use x for the window's outer edge. Screen placement may then shift
 * the result.
 */
#include "LibUi/PopupWidget.h"

#include "DropShadow.h"
#include "LibUi/PlatformIntegration.h"
#include "LibUi/ScreenPlacement.h"

#include <LibAssertion/Assert.h>
#include <LibCore/EventFilter.h>
#include <QtGui/QCloseEvent>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QVBoxLayout>

namespace LibUi {

PopupWidget::PopupWidget(QWidget* parent)
    : QWidget(parent)
    , m_shadowEnabled(PlatformIntegration::Instance()->doesSupportTransparency())
{
    // See-through only where the desktop blends it: elsewhere the shadow's margin and the
    // rounded corners would show black, so the popup is an opaque window there.
    if (m_shadowEnabled) {
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TranslucentBackground);
    }
    // The shadow is the kit's own.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint | Qt::NoDropShadowWindowHint);
}

PopupWidget::PopupWidget(QWidget* content, QWidget* parent)
    : PopupWidget(parent)
{
    setWidget(content);
}

PopupWidget::~PopupWidget() = default;

// The content can be set once; null or a second widget is refused. The layout makes it a child of
// the popup, so it is deleted with it.
void PopupWidget::setWidget(QWidget* content)
{
    LIB_ASSERT(m_widget == nullptr, "The content of a popup is set once!");
    if (!content || m_widget)
        return;
    m_widget = content;

    const int margin = shadowMargin();
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(content);
    if (m_shadowEnabled)
        ApplyDropShadow(*content);

    // A content that closes itself closes its popup, once the current event is handled.
    LibCore::EventFilter::ConstructFilter(*content, QEvent::Close, [this](QEvent& event) {
        event.ignore();
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return true;
    });
    content->installEventFilter(this);
    fitToContent();
}

int PopupWidget::shadowMargin() const
{
    return m_shadowEnabled ? ShadowMargin : 0;
}

QSize PopupWidget::sizeHintWithoutShadow() const
{
    LibAssertion::Assert(m_widget != nullptr, "_widget", LIBASSERTION_LOCATION);
    return m_widget ? m_widget->sizeHint() : QSize();
}

// A content of 200 by 100 with a margin of 10 gives 220 by 120; without content only the margins
// remain.
QSize PopupWidget::sizeHint() const
{
    const int margin = shadowMargin();
    const QSize content = m_widget ? m_widget->sizeHint() : QSize(0, 0);
    return content + QSize(2 * margin, 2 * margin);
}

QSize PopupWidget::minimumSizeHint() const
{
    return sizeHint();
}

QRect PopupWidget::rectWithoutShadow() const
{
    const int margin = shadowMargin();
    return QRect(margin, margin, width() - 2 * margin, height() - 2 * margin);
}

void PopupWidget::fitToContent()
{
    const QSize hint = sizeHint();
    // Resizing triggers events that lead back here through the filter; the test ends that circle.
    if (size() != hint)
        setFixedSize(hint);
}

void PopupWidget::popup(QPoint globalPosition)
{
    // Size comes before position, since the placement needs the final size to keep the popup on
    // the screen.
    fitToContent();
    const int margin = shadowMargin();
    EnsureInsideScreen(*this, globalPosition - QPoint(margin, margin));
    show();
}

void PopupWidget::popup()
{
    popup(QCursor::pos());
}

void PopupWidget::popupIgnoringHorizontalOffset(QPoint globalPosition)
{
    fitToContent();
    EnsureInsideScreen(*this, QPoint(globalPosition.x(), globalPosition.y() - shadowMargin()));
    show();
}

void PopupWidget::popupIgnoringHorizontalOffset()
{
    popupIgnoringHorizontalOffset(QCursor::pos());
}

void PopupWidget::makeChildForDebug()
{
    // Clearing the window type makes the popup an ordinary child of its parent. Changing the flags
    // also hides it, so a show has to follow.
    setWindowFlags(windowFlags() & ~Qt::WindowType_Mask);
}

void PopupWidget::popupForDebug(QPoint globalPosition)
{
    LIB_ASSERT(parentWidget() != nullptr, "A popup shown for debugging needs a parent!");
    if (!parentWidget())
        return;
    makeChildForDebug();
    popup(parentWidget()->mapFromGlobal(globalPosition));
}

void PopupWidget::popupForDebug()
{
    popupForDebug(QCursor::pos());
}

void PopupWidget::popupForDebugIgnoringHorizontalOffset(QPoint globalPosition)
{
    LIB_ASSERT(parentWidget() != nullptr, "A popup shown for debugging needs a parent!");
    if (!parentWidget())
        return;
    makeChildForDebug();
    popupIgnoringHorizontalOffset(parentWidget()->mapFromGlobal(globalPosition));
}

void PopupWidget::popupForDebugIgnoringHorizontalOffset()
{
    popupForDebugIgnoringHorizontalOffset(QCursor::pos());
}

bool PopupWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget.data()) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::LayoutRequest:
            fitToContent();
            break;
        default:
            break;
        }
    }
    // The content still handles the event itself.
    return false;
}

void PopupWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // A popup window also gets releases outside its bounds; those, and releases on the shadow,
    // close it.
    if (!rectWithoutShadow().contains(event->localPos().toPoint()))
        close();
}

void PopupWidget::closeEvent(QCloseEvent* event)
{
    // Emitted while the close is still being handled, so the window is not hidden yet.
    Q_EMIT aboutToHide();
    QWidget::closeEvent(event);
}

} // namespace LibUi
