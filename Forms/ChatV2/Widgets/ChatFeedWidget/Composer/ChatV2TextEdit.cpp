/*
 * Keeps text entry free of inherited formatting and applies formatting only on request. Shortcuts
 * and the context menu lead to the four toggles; each reads the format at the end of the
 * selection, puts one changed property into an empty format and hands it to
 * mergeFormatOnSelection. Typed characters and pasted text are inserted with an empty format,
 * while pasted files and pictures leave as signals.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/ChatV2TextEdit.h"

#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/LocalFiles.h"

#include <LibUi/PopupMenu.h>

#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QTextCharFormat>
#include <QUrl>

ChatV2TextEdit::ChatV2TextEdit(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptDrops(false);
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QTextCursor ChatV2TextEdit::resetCursor()
{
    // Works on a copy; the visible cursor changes only through setTextCursor. QTextCursor reports
    // the format of the character before its position, so a position at the end makes the last
    // selected character decide, whichever way the user dragged. A selection made from 7 back to 3
    // gets anchor 3 and position 7.
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    return cursor;
}

void ChatV2TextEdit::mergeFormatOnSelection(const QTextCharFormat& format)
{
    QTextCursor cursor = resetCursor();
    if (!cursor.hasSelection()) {
        return;
    }
    // Merging changes only the properties set in the format, so making a word bold keeps its
    // italics.
    cursor.mergeCharFormat(format);
    mergeCurrentCharFormat(format);
    setTextCursor(cursor);
}

void ChatV2TextEdit::textBold()
{
    const QTextCursor cursor = resetCursor();
    if (!cursor.hasSelection()) {
        return;
    }
    QTextCharFormat format;
    // QFont's Normal is 50 and DemiBold 63, so 58 separates them: normal text becomes DemiBold and
    // DemiBold goes back to Normal. In a mixed selection the last character sets the result for
    // all of it.
    format.setProperty(
        QTextFormat::FontWeight, cursor.charFormat().font().weight() < 58 ? int(QFont::DemiBold) : int(QFont::Normal));
    mergeFormatOnSelection(format);
}

void ChatV2TextEdit::textItalic()
{
    const QTextCursor cursor = resetCursor();
    if (!cursor.hasSelection()) {
        return;
    }
    QTextCharFormat format;
    // True only for upright text, so both italic and oblique text are turned back to upright.
    format.setProperty(QTextFormat::FontItalic, cursor.charFormat().font().style() == QFont::StyleNormal);
    mergeFormatOnSelection(format);
}

void ChatV2TextEdit::textUnderline()
{
    const QTextCursor cursor = resetCursor();
    if (!cursor.hasSelection()) {
        return;
    }
    QTextCharFormat format;
    format.setProperty(QTextFormat::TextUnderlineStyle,
        int(cursor.charFormat().font().underline() ? QTextCharFormat::NoUnderline : QTextCharFormat::SingleUnderline));
    mergeFormatOnSelection(format);
}

void ChatV2TextEdit::textStrike()
{
    const QTextCursor cursor = resetCursor();
    if (!cursor.hasSelection()) {
        return;
    }
    QTextCharFormat format;
    format.setProperty(QTextFormat::FontStrikeOut, !cursor.charFormat().font().strikeOut());
    mergeFormatOnSelection(format);
}

bool ChatV2TextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasUrls() || source->hasText() || source->hasImage();
}

void ChatV2TextEdit::insertFromMimeData(const QMimeData* source)
{
    // URLs are tested before text because copied files can offer both, and a file should become an
    // upload, not a typed path.
    if (source->hasUrls()) {
        const QList<QUrl> urls = source->urls();
        const QString path = urls.isEmpty() ? QString() : urls.first().toLocalFile();
        if (ComposerFiles::isRegularFile(path)) {
            Q_EMIT uploadFile(path);
        }
        return;
    }
    // Text wins over a picture when the data offers both, as copied spreadsheet cells can.
    if (source->hasText()) {
        // Form C joins a letter and its combining mark, so "e" followed by a combining acute
        // accent is stored as one character.
        textCursor().insertText(source->text().normalized(QString::NormalizationForm_C), QTextCharFormat());
        ensureCursorVisible();
        return;
    }
    if (source->hasImage()) {
        const QVariant data = source->imageData();
        QImage image = qvariant_cast<QImage>(data);
        // The data may hold a pixmap instead of an image, so that is tried before giving up.
        if (image.isNull()) {
            image = qvariant_cast<QPixmap>(data).toImage();
        }
        if (!image.isNull()) {
            Q_EMIT uploadImage(QPixmap::fromImage(image));
        }
    }
}

void ChatV2TextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    LibUi::PopupMenu menu(this);
    QMenu* standard = createStandardContextMenu();
    if (standard) {
        menu.addActionsWithoutOwnership(standard->actions());
    }
    LibUi::PopupMenu* formatting = menu.createMenu(tr("Formatting"));
    // The toggles do nothing without a selection, so the submenu is disabled then.
    const bool selected = textCursor().hasSelection();
    if (formatting->menuAction()) {
        formatting->menuAction()->setEnabled(selected);
    }
    formatting->setEnabled(selected);
    connect(formatting->createActionWithKeySequence(tr("Bold"), QKeySequence::Bold), &QAction::triggered, this,
        &ChatV2TextEdit::textBold);
    connect(formatting->createActionWithKeySequence(tr("Italic"), QKeySequence::Italic), &QAction::triggered, this,
        &ChatV2TextEdit::textItalic);
    connect(formatting->createActionWithKeySequence(tr("Underline"), QKeySequence::Underline), &QAction::triggered,
        this, &ChatV2TextEdit::textUnderline);
    connect(formatting->createActionWithKeySequence(tr("Strikethrough"), QKeySequence(Qt::CTRL | Qt::Key_D)),
        &QAction::triggered, this, &ChatV2TextEdit::textStrike);
    menu.exec(event->globalPos());
    // The standard menu owns the actions borrowed above, so it must live until exec has returned.
    // createStandardContextMenu leaves its deletion to the caller.
    delete standard;
}

void ChatV2TextEdit::keyPressEvent(QKeyEvent* event)
{
    // The menu's actions exist only while the menu is open, so the shortcuts are handled here.
    // Other Control combinations, such as copy, go on to QTextEdit.
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        switch (event->key()) {
        case Qt::Key_B:
            textBold();
            event->accept();
            return;
        case Qt::Key_I:
            textItalic();
            event->accept();
            return;
        case Qt::Key_U:
            textUnderline();
            event->accept();
            return;
        case Qt::Key_D:
            textStrike();
            event->accept();
            return;
        default:
            break;
        }
    } else if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
        // The empty format keeps a letter typed inside a bold word plain. Return, Backspace and
        // Tab carry no printable character and take the base class path.
        textCursor().insertText(event->text(), QTextCharFormat());
        ensureCursorVisible();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}
