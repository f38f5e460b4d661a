#pragma once

// The composer's text field: typed and pasted text never takes over formatting, Control with
// B, I, U or D toggles bold, italic, underline or strike-out on the selection, and pasted
// files and pictures become attachment requests instead of content.

#include <QTextCursor>
#include <QTextEdit>

class QTextCharFormat;

class ChatV2TextEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit ChatV2TextEdit(QWidget* parent = nullptr);

Q_SIGNALS:
    void uploadFile(const QString& path);
    void uploadImage(const QPixmap& image);

public Q_SLOTS:
    void textBold();
    void textItalic();
    void textUnderline();
    void textStrike();
    void mergeFormatOnSelection(const QTextCharFormat& format);
    /// The text cursor with its anchor at the selection's start and position at its end.
    QTextCursor resetCursor();

    /// Pasted data: the first local file or a picture become attachment requests, text is
    /// inserted in normalisation form C without formatting.
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
