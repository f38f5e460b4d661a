#pragma once

// Stand-in of the composer's rich text editor until the web-page editor lands: a text
// editor with the editor's members that the composer window uses. The body is kept as
// the HTML it was given until the user edits it.

#include <QtCore/QPointer>
#include <QtWidgets/QFrame>

class ComposerHelper;
class QTextEdit;
class QToolButton;
class QVBoxLayout;

namespace Kestrune::Environment {
class XIMSSAgent;
}

class RichTextEdit : public QFrame
{
    Q_OBJECT

public:
    explicit RichTextEdit(QWidget* parent = nullptr);

    void setHtmlBody(const QString& body);
    void setNew(const QString& body, bool withEmptyLine = false);
    void setHtmlBodyWithReply(const QString& body, const QString& reply, bool withEmptyLine);
    void clearContent();
    QString toHtml() const;
    QString getHtmlBody() const;
    QString toPlainText() const;
    bool isEmpty() const;
    void insertSignature(const QString& signature);
    bool isFormattingEnabled() const;
    void setFormattingEnable(bool enabled);
    void insertHtml(const QString& html);
    void insertImg(const QString& url);
    QString settingsEmptyLine() const;
    void addWidget(QWidget* widget);
    void setCompleterAgent(Kestrune::Environment::XIMSSAgent* agent);
    void setComposerHelper(const ComposerHelper& helper);
    QTextEdit* textEdit() const { return m_edit; }

Q_SIGNALS:
    void textChanged();
    void linkClicked(const QUrl& url);
    void formattingChanded(bool enabled);
    void imagesAdded(const QString& path);
    void pastedImage(const QByteArray& data);
    void pastedFile(const QString& path);

private:
    void load();

    QVBoxLayout* m_layout = nullptr;
    QTextEdit* m_edit = nullptr;
    QToolButton* m_plainText = nullptr;
    QString m_body;
    QString m_reply;
    QString m_signature;
    QString m_signatureId;
    bool m_edited = false;
    bool m_loading = false;
};
