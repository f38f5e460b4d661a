// A small program that ends as the client does: the application object outlives the main
// loop, and a QML engine that read an image on its reader thread is let go of with
// deleteLater() once the loop has ended (as the chats page's shared engine is).

#include "Application/Shell/Application.h"

#include <QCoreApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrune Test"));
    QCoreApplication::setApplicationName(QStringLiteral("ExitChild"));
    Application app(argc, argv);
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("picture.png"));
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.save(picture);

    auto* engine = new QQmlEngine(&app);
    QQmlComponent component(engine);
    component.setData(QByteArrayLiteral("import QtQuick 2.15\n"
                                        "Image { asynchronous: true; source: \"")
            + QUrl::fromLocalFile(picture).toEncoded() + QByteArrayLiteral("\" }"),
        QUrl());
    std::unique_ptr<QObject> item(component.create());
    if (!item) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 2;
    }
    // The loop ends once the image is read: its reader thread is running then.
    const auto quitWhenRead = [&] {
        if (item->property("status").toInt() != 2) { // not loading any more
            QCoreApplication::quit();
        }
    };
    QObject::connect(item.get(), SIGNAL(statusChanged(QQuickImageBase::Status)), &app, SLOT(quit()));
    QTimer::singleShot(0, &app, quitWhenRead);
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    const int code = QCoreApplication::exec();
    const bool ready = item->property("status").toInt() == 1; // Ready
    item.reset();
    engine->deleteLater();
    std::puts(ready ? "read" : "not read");
    std::fflush(stdout);
    return code;
}
