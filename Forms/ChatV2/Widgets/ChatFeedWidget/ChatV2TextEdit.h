#pragma once

// The composer's text field. Stand-in until the composer arrives: a plain-text QTextEdit that
// takes no rich text from pastes and drops.

#include <QTextEdit>

class ChatV2TextEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit ChatV2TextEdit(QWidget* parent = nullptr);

Q_SIGNALS:
    void uploadFile(const QString& path);
    void uploadImage(const QPixmap& image);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};
