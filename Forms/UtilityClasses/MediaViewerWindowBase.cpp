/*
 * Covers one screen with a frameless window whose central widget is the viewer, and turns keys
 * into calls on that viewer. Escape and the viewer's closeRequested signal both end in close(),
 * which also deletes the window and, as its child, the viewer.
 */
#include "Forms/UtilityClasses/MediaViewerWindowBase.h"

#include "Forms/UtilityClasses/MediaViewerWidget.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QStyleOption>

MediaViewerWindowBase::MediaViewerWindowBase(QWidget* parent)
    : QMainWindow(parent)
    , m_viewer(new MediaViewerWidget(this))
{
    // No screen under the pointer (it may sit between screens): the primary one.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        setGeometry(screen->geometry());
        setFixedSize(screen->geometry().size());
    }
    // Gives the viewer its full size now, before the window's layout first runs.
    m_viewer->resize(size());
    setCentralWidget(m_viewer);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Media Viewer"));
    // The window filters its own events, so it gets the keys that a focused child has not
    // accepted.
    installEventFilter(this);
    connect(m_viewer, &MediaViewerWidget::closeRequested, this, &QWidget::close);
}

bool MediaViewerWindowBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Escape:
            close();
            return true;
        case Qt::Key_Right:
            m_viewer->nextPage();
            return true;
        case Qt::Key_Left:
            m_viewer->previousPage();
            return true;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MediaViewerWindowBase::showEvent(QShowEvent* event)
{
    // Focus goes to the window itself, so key presses reach the filter.
    setFocus(Qt::OtherFocusReason);
    QMainWindow::showEvent(event);
}

void MediaViewerWindowBase::paintEvent(QPaintEvent*)
{
    // Lets the style draw the background; on a translucent window, whatever is not painted stays
    // see-through.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
