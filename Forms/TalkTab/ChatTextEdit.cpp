/*
 * Routes mime data into the message input: text goes in at the cursor, while a picture without
 * text becomes a temporary PNG whose path is handed on by signal.
 */
#include "Forms/TalkTab/ChatTextEdit.h"

#include "Utils/FileSystemUtils.h"

#include <QImage>
#include <QMimeData>
#include <QTemporaryFile>

ChatTextEdit::ChatTextEdit(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
}

void ChatTextEdit::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    Q_EMIT editingFinished();
}

bool ChatTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText() || (m_canAttach && source->hasImage());
}

void ChatTextEdit::insertFromMimeData(const QMimeData* source)
{
    // Text first: a picture copied together with its text still pastes the text, also
    // when files may not be sent.
    if (source->hasText()) {
        textCursor().insertText(source->text());
        return;
    }
    if (!m_canAttach || !source->hasImage()) {
        return;
    }
    const QImage image = qvariant_cast<QImage>(source->imageData());
    if (image.isNull()) {
        return;
    }
    QTemporaryFile file(AppUtils::FileSystem::getTemporaryDirectory() + QStringLiteral("/image_XXXXXX.png"));
    // The file must outlive this object, because uploadImage hands over only its path; closing it
    // before the signal puts the whole picture on disk for whoever opens that path.
    file.setAutoRemove(false);
    if (file.open() && image.save(&file, "PNG")) {
        file.close();
        Q_EMIT uploadImage(file.fileName());
    }
}
