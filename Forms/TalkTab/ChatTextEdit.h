#pragma once

// The message input of the conversation pane: plain text only, "editingFinished" when it
// loses the focus, pasted pictures turned into uploads while file sending is allowed (pasted
// text is inserted in every case).

#include <QTextEdit>

class ChatTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit ChatTextEdit(QWidget* parent = nullptr);

    void setCanAttachFiles(bool can) { m_canAttach = can; }
    bool canAttachFiles() const { return m_canAttach; }

Q_SIGNALS:
    void editingFinished();
    /// A pasted picture saved as a temporary "image_XXXXXX.png".
    void uploadImage(QString path);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    bool m_canAttach = true;
};
