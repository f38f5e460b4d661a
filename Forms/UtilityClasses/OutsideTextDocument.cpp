#include "Forms/UtilityClasses/OutsideTextDocument.h"

#include <QByteArray>
#include <QImage>
#include <QUrl>
#include <QVariant>

OutsideTextDocument::OutsideTextDocument(QObject* parent)
    : QTextDocument(parent)
{
}

QVariant OutsideTextDocument::loadResource(int type, const QUrl&)
{
    // Never the base's, which asks the browser and then reads any local file itself. An empty
    // answer is not enough either: the image handler then opens the named file on its own, so
    // an image gets one transparent pixel and anything else an empty (not a null) text.
    if (type == QTextDocument::ImageResource) {
        QImage nothing(1, 1, QImage::Format_ARGB32);
        nothing.fill(Qt::transparent);
        return nothing;
    }
    return QByteArray("");
}
