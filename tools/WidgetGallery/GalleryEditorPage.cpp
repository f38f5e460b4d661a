/*
 * Shows the rich-text editor with a body, a nested quote and a signature, then either hands over
 * to the event loop or walks through a fixed series of pictures. Between the steps it keeps
 * handling events for a set time, so that loading, painting and menus can finish before a picture
 * is taken. One flag collects the results, and a single failed picture is enough to change the
 * return value.
 */
#include "GalleryEditorPage.h"

#include "GalleryPage.h"

#include "Forms/UtilityClasses/QFontIconButton.h"
#include "RichTextEdit/RichTextEdit.h"
#include "RichTextEdit/Ui_RichTextEdit.h"

#include <LibUi/ColorPalette.h>
#include <LibUi/PopupMenu.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QPainter>
#include <QtWebKitWidgets/QWebPage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <cstdio>

namespace {

QString sampleBody()
{
    return QStringLiteral(
        "<p>Hello Bob,</p><p>the plan for <b>next week</b> is in the <a href=\"https://example.com/plan\">shared "
        "folder</a>. The <i>open points</i>:</p><ul><li>budget</li><li>dates</li></ul>"
        "<table id=\"mrln-table-gallery\" style=\"border: 1px solid black; border-collapse: collapse\">"
        "<tr><td style=\"border: 1px solid black; width: 145px; height: 28px\">Q1</td>"
        "<td style=\"border: 1px solid black; width: 145px; height: 28px\">1.2 M</td></tr></table>");
}

// Waits while events are still handled. The last slice may run past the limit, so this is a
// minimum time and not an exact one.
void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

} // namespace

int ShowGalleryEditorPage(const QString& folder, const QString& theme)
{
    // The page lives on the stack and takes the editor with it when the function returns.
    QWidget page;
    page.setObjectName(QStringLiteral("galleryEditorPage"));
    page.setStyleSheet(
        QStringLiteral("QWidget#galleryEditorPage { background-color: %1; }").arg(LibUi::GetPalette().bgLight.name()));
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(16, 16, 16, 16);
    auto* editor = new RichTextEdit;
    layout->addWidget(MakeGalleryCard(&page, QStringLiteral("Rich-text editor"), editor));
    editor->setHtmlBodyWithReply(sampleBody(),
        QStringLiteral("<div>On Monday Bob wrote:</div><blockquote type=\"cite\">Can you send the plan?"
                       "<blockquote type=\"cite\">Before Friday, please.</blockquote></blockquote>"),
        true);
    // Gives the body time to load before the signature is inserted into it.
    settle(300);
    editor->insertSignature(QStringLiteral("<div>Alice Example<br>Planning</div>"));

    page.resize(1180, 720);
    page.show();
    if (folder.isEmpty()) {
        return QApplication::exec();
    }
    // Parks the pointer 50 pixels beyond the lower right corner, so no control in the pictures is
    // drawn as hovered.
    QCursor::setPos(page.mapToGlobal(QPoint(page.width() + 50, page.height() + 50)));
    settle(800);
    bool saved = SaveGalleryPicture(page, nullptr, folder, QStringLiteral("%1-editor.png").arg(theme));

    const Ui_RichTextEdit& ui = editor->form();
    QMenu* colours = ui.toolButtonTextColor->menu();
    colours->popup(ui.toolButtonTextColor->mapToGlobal(QPoint(0, ui.toolButtonTextColor->height())));
    settle(600);
    // The earlier result stands last on purpose: with it first, && would skip this picture after a
    // failure.
    saved = SaveGalleryPicture(page, colours, folder, QStringLiteral("%1-editor-colours.png").arg(theme)) && saved;
    colours->close();

    // The table menu runs its own loop: the picture is taken while it is open.
    QTimer::singleShot(700, &page, [&] {
        // Runs inside the click() below, so the captured locals are still alive. If no menu is
        // found the pointer is null and there is nothing to close.
        auto* menu = editor->findChild<LibUi::PopupMenu*>();
        saved = SaveGalleryPicture(page, menu, folder, QStringLiteral("%1-editor-table.png").arg(theme)) && saved;
        if (menu) {
            menu->close();
        }
    });
    // Returns only once the menu is closed, so the timer has to be started before it, and the flag
    // then includes the last picture.
    ui.tableMenu->click();
    return saved ? 0 : 1;
}
