/*
 * Saves two pictures of a gallery window: the page alone, then the page with its open menus and
 * popup. SaveGalleryScreenshots() waits for the window, grabs it, opens the menu and the popup,
 * and composes the second picture. Each widget is grabbed on its own and placed by its global
 * position, so nothing else on the desktop gets into the picture.
 */
#include "GalleryScreenshots.h"

#include "GalleryWindow.h"

#include <LibUi/PopupMenu.h>
#include <LibUi/PopupWidget.h>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtGui/QPainter>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <cstdio>

namespace {

/// Lets queued layout and paint work (and a few animation frames) run.
void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void waitUntilExposed(QWidget& widget)
{
    // Gives up after 3 seconds, and the caller goes on either way. windowHandle() is null until
    // the native window exists, so it is tested before isExposed().
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 3000 && !(widget.windowHandle() && widget.windowHandle()->isExposed()))
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

/// The top-level widgets to draw over the page, the page first.
QList<QWidget*> openWindows(GalleryWindow& window)
{
    // The order of this list is the drawing order, so submenus cover their parent menus and the
    // popup comes last.
    QList<QWidget*> windows { &window };
    for (LibUi::PopupMenu* menu = window.menu(); menu; menu = menu->currentSubmenu())
        if (menu->isVisible())
            windows << menu;
    if (window.popup() && window.popup()->isVisible())
        windows << window.popup();
    return windows;
}

bool save(const QImage& image, const QString& path)
{
    if (!image.save(path)) {
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

bool SaveGalleryScreenshots(GalleryWindow& window, const QString& folder, const QString& prefix)
{
    QDir().mkpath(folder);
    waitUntilExposed(window);
    settle(400);
    if (!save(window.grab().toImage(), QDir(folder).filePath(prefix + QStringLiteral("-window.png"))))
        return false;

    // Opened only after the first picture is saved, which keeps them out of it.
    window.openMenuForScreenshot();
    window.openPopupForScreenshot();
    settle(400);

    const QList<QWidget*> windows = openWindows(window);
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    // Starts null, so the first union gives the page itself. An 800 x 600 page with a 200 x 300
    // menu at (780, 100) needs a canvas of 980 x 600.
    QRect canvasRect;
    for (QWidget* widget : windows)
        canvasRect |= QRect(widget->mapToGlobal(QPoint(0, 0)) - origin, widget->size());
    QImage canvas(canvasRect.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(QColor(0x80, 0x80, 0x80));
    {
        // The inner block ends the painter before the canvas is saved.
        QPainter painter(&canvas);
        for (QWidget* widget : windows) {
            // A popup that begins 20 px above the page moves the canvas top to -20, so the page is
            // drawn at y = 20.
            const QPoint at = widget->mapToGlobal(QPoint(0, 0)) - origin - canvasRect.topLeft();
            painter.drawPixmap(at, widget->grab());
        }
    }
    return save(canvas, QDir(folder).filePath(prefix + QStringLiteral("-popups.png")));
}
