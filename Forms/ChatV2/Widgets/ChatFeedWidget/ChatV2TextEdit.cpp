/*
 * Turns a paste into upload signals or plain text, trying local files first, then a picture, then
 * text. One signal goes out for each existing file among the URLs.
 */
#include "ChatV2TextEdit.h"

#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QUrl>

ChatV2TextEdit::ChatV2TextEdit(QWidget* parent)
    : QTextEdit(parent)
{
    setObjectName(QStringLiteral("textEdit"));
    setAcceptRichText(false);
    setAcceptDrops(false);
    setTabChangesFocus(true);
}

bool ChatV2TextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText() || source->hasUrls() || source->hasImage();
}

void ChatV2TextEdit::insertFromMimeData(const QMimeData* source)
{
    // Pasted files become attachment requests; text is inserted without its formatting.
    if (source->hasUrls()) {
        bool files = false;
        for (const QUrl& url : source->urls()) {
            if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) {
                Q_EMIT uploadFile(url.toLocalFile());
                files = true;
            }
        }
        // URLs that name no existing local file, such as a copied web link, fall through, so that
        // the link's text is still inserted.
        if (files) {
            return;
        }
    }
    if (source->hasImage()) {
        Q_EMIT uploadImage(QPixmap::fromImage(qvariant_cast<QImage>(source->imageData())));
        return;
    }
    insertPlainText(source->text());
}
