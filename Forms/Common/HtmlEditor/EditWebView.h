#pragma once

#include "WebView/WebView.h"

#include <QtCore/QPointer>
#include <QtCore/QRegExp>
#include <QtCore/QSharedPointer>

class ContactsModelCompleter;
class EditWebViewBridge;
class Peer;
namespace Kestrune::Environment {
class XIMSSAgent;
}
namespace LibUi {
class PopupMenu;
}

/// The view in which the user writes the body of an HTML mail: a content-editable
/// web page driven by editing commands. It adds a clipboard pipeline (images, local
/// files, spreadsheet HTML, sanitised HTML, plain text), a context menu with spelling
/// suggestions, formatting and table entries, an "@" mention completer and a
/// theme-dependent style sheet.
///
/// Values handed to the page's scripts are always encoded as JavaScript string
/// literals, so no text of the user or of the clipboard is ever run as script. The
/// page sees only a small helper object "editWebView" with the three strings it may
/// set, never the view itself.
class EditWebView : public WebView
{
    Q_OBJECT
    Q_PROPERTY(QString selectedWord READ selectedWord WRITE setSelectedWord)
    Q_PROPERTY(QString lastWord READ lastWord WRITE setLastWord)
    Q_PROPERTY(QString propertyValue READ propertyValue WRITE setPropertyValue)

public:
    explicit EditWebView(QWidget* parent = nullptr);
    ~EditWebView() override;

    /// Runs the editing command without a value.
    void execCommand(const QString& command);
    /// Runs the editing command with @p value, which is passed as it is (the caller
    /// does not escape it).
    void execCommand(const QString& command, const QString& value);

    void setHtml(QString html);
    QString getHtml() const;
    void evaluateJS(const QString& script);

    void setFormattingEnabled(bool enabled) { m_formattingEnabled = enabled; }
    bool isFormattingEnabled() const { return m_formattingEnabled; }

    void setCompleterAgent(Kestrune::Environment::XIMSSAgent* agent);

    /// The misspelled words of 5 to 18 characters of the text, in text order.
    QStringList misspelledWords() const;
    /// Replaces every whole-word occurrence of @p word in the body's text.
    void replaceWord(const QString& word, const QString& replacement);
    /// Replaces every whole-word occurrence of @p words in the text between tags of
    /// @p html by @p replacement (inserted as text); tags and attributes stay.
    void htmlReplaceWords(QString& html, const QStringList& words, const QString& replacement);
    QRegExp minimalRegexp(const QString& pattern) const;

    QString selectedWord() const { return m_selectedWord; }
    QString lastWord() const { return m_lastWord; }
    QString propertyValue() const { return m_propertyValue; }
    void setLastWord(const QString& word) { m_lastWord = word; }
    void setPropertyValue(const QString& value) { m_propertyValue = value; }

    /// The context menu; the suggestion entries are appended to @p suggestions.
    LibUi::PopupMenu* createStandartEditWebViewMenu(QList<QAction*>& suggestions);

    /// @p value as a double-quoted JavaScript string literal that reads back as
    /// exactly @p value.
    static QString toJavaScriptString(const QString& value);
    /// The user style sheet for the theme setting "SettingsWidget/Style".
    static QUrl styleSheetUrl();

Q_SIGNALS:
    void pastedFile(QString path);
    void pastedImage(QByteArray imageData);
    void insertedLink();
    void insertedMailTo(QSharedPointer<Peer> peer);
    void removeStyle();

public Q_SLOTS:
    void setSelectedWord(const QString& word) { m_selectedWord = word; }

private Q_SLOTS:
    void pastePlainText();
    void pasteData();
    void exportToJavascript();
    void onCustomContextMenuRequested(const QPoint& pos);
    void onCompleterView();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setStyle();
    void updateSelectedWord(QPoint pos);
    void updateLastWord();
    void insertHtml(const QString& html);
    void onCompleterActivated(const QModelIndex& index);

    QString m_selectedWord;
    QString m_lastWord;
    QString m_propertyValue;
    ContactsModelCompleter* _completer = nullptr;
    bool m_formattingEnabled = true;
    QPointer<EditWebViewBridge> m_bridge;
};

/// What the editing page sees of the view: the three strings it may set.
class EditWebViewBridge : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString selectedWord READ selectedWord WRITE setSelectedWord)
    Q_PROPERTY(QString lastWord READ lastWord WRITE setLastWord)
    Q_PROPERTY(QString propertyValue READ propertyValue WRITE setPropertyValue)

public:
    explicit EditWebViewBridge(EditWebView* view);

    QString selectedWord() const { return m_view ? m_view->selectedWord() : QString(); }
    QString lastWord() const { return m_view ? m_view->lastWord() : QString(); }
    QString propertyValue() const { return m_view ? m_view->propertyValue() : QString(); }
    void setSelectedWord(const QString& word);
    void setLastWord(const QString& word);
    void setPropertyValue(const QString& value);

private:
    QPointer<EditWebView> m_view;
};
