#pragma once

#include <QtQuick/QQuickImageProvider>

// QML image provider "fileFormat": "image://fileFormat/<file name>" gives the
// 24 x 24 icon of the file's type in the type's own colour. The requested size
// is ignored.
class FileFormatProvider : public QQuickImageProvider
{
public:
    FileFormatProvider();

    QPixmap requestPixmap(const QString& id, QSize* size, const QSize& requestedSize) override;
};
