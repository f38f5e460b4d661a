/*
 * Builds the titled cards that gallery pages are made of and turns a finished page into a live
 * window or a PNG file. MakeGalleryCard() is used while a page is being constructed.
 * ShowGalleryPage() shows the page and then either enters the event loop or saves one picture,
 * while SaveGalleryPicture() only grabs and saves, so showing the page and letting it settle is up
 * to its caller.
 */
#include "GalleryPage.h"

#include <LibUi/ColorPalette.h>
#include <LibUi/Font.h>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtGui/QCursor>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>
#include <cstdio>

QWidget* MakeGalleryCard(QWidget* parent, const QString& title, QWidget* content)
{
    auto* card = new QFrame(parent);
    // The name ties the style to this one frame; a rule without the #card selector would cascade
    // to the widgets inside.
    card->setObjectName(QStringLiteral("card"));
    card->setStyleSheet(QStringLiteral("QFrame#card { background-color: %1; border-radius: 6px; }")
                            .arg(LibUi::GetPalette().bgMedium.name()));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->setSpacing(8);
    auto* heading = new QLabel(title, card);
    heading->setFont(LibUi::Font().setPixelSize(13).setWeight(QFont::Medium));
    layout->addWidget(heading);
    // The card becomes the owner, so callers may create the content without a parent.
    content->setParent(card);
    layout->addWidget(content);
    return card;
}

int ShowGalleryPage(QWidget& page, QSize size, const QString& folder, const QString& theme, const QString& name)
{
    page.resize(size);
    page.show();
    if (folder.isEmpty())
        return QApplication::exec();
    QCursor::setPos(page.mapToGlobal(QPoint(page.width() + 50, page.height() + 50)));
    QElapsedTimer timer;
    timer.start();
    // Handles events for at least 600 ms in slices of up to 20 ms, so layout, paint and timer work
    // is done before the grab.
    while (timer.elapsed() < 600)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(theme, name));
    if (!page.grab().save(path)) {
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("%s\n", qPrintable(path));
    return 0;
}

bool SaveGalleryPicture(QWidget& page, QWidget* popup, const QString& folder, const QString& name)
{
    QPixmap picture = page.grab();
    if (popup) {
        const QPoint at = page.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0)));
        const QPixmap over = popup->grab();
        // Extend the canvas when the popup reaches below or beside the page.
        const QRect area = QRect(QPoint(0, 0), picture.size() / picture.devicePixelRatio())
                               .united(QRect(at, over.size() / over.devicePixelRatio()));
        // Sizes in area are logical: 400 x 300 at a pixel ratio of 2 needs an 800 x 600 pixmap.
        QPixmap canvas(area.size() * picture.devicePixelRatio());
        canvas.setDevicePixelRatio(picture.devicePixelRatio());
        canvas.fill(LibUi::GetPalette().bgDark);
        QPainter painter(&canvas);
        // A popup at (-30, 20) makes area start at x = -30, so the page is drawn at x = 30 and the
        // popup at x = 0.
        painter.drawPixmap(-area.topLeft(), picture);
        painter.drawPixmap(at - area.topLeft(), over);
        painter.end();
        picture = canvas;
    }
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    if (!picture.save(path)) {
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}
