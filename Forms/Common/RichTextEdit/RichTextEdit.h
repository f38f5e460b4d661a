#pragma once

#include <QtCore/QPointer>

#include "FontSettings/QFontSettings.h"
#include "RichTextEdit/ComposerHelper.h"

#include <QtCore/QList>
#include <QtCore/QMetaObject>
#include <QtCore/QSharedPointer>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

class Peer;
class QFontSizeModel;
class QWebFrame;
class QWebPage;
struct Ui_RichTextEdit;
namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The HTML editor of the composer and of the signature settings: a one-row
/// formatting tool bar above an editable page (EditWebView) that carries the
/// editor's page scripts.
///
/// The widget never keeps a copy of the body: every edit is done by the page
/// (editing commands and page scripts), every read goes to the page. Each body it is
/// given is shown without active content (scripts, event handlers, script addresses,
/// remote loads); the only scripts of the page are the editor's own. GUI thread only.
class RichTextEdit : public QWidget
{
    Q_OBJECT

public:
    explicit RichTextEdit(QWidget* parent = nullptr);
    ~RichTextEdit() override;

    /// Rebuilds the page around @p body (its active content taken out).
    void setHtmlBody(const QString& body);
    /// A new body, optionally after the styled empty line.
    void setNew(const QString& body, bool withEmptyLine);
    /// @p body followed by the quoted-reply block (none for an empty @p reply).
    void setHtmlBodyWithReply(const QString& body, const QString& reply, bool withEmptyLine);
    /// Empties the page; no template and no scripts are loaded.
    void clearContent();

    /// The whole page, cleaned by clearStyleAndScript().
    QString toHtml() const;
    /// The inner HTML of the cleaned page's body; empty without a body element.
    QString getHtmlBody() const;
    /// @p html without style and script elements and without "contenteditable" on divs.
    static QString clearStyleAndScript(const QString& html);
    QString toPlainText() const;
    /// True when the page's text is empty after trimming.
    bool isEmpty() const;
    QString selectionText() const;

    /// Replaces the signature block by one holding @p signature (none when empty),
    /// in front of the cited content or at the end of the body.
    void insertSignature(const QString& signature);
    /// Outer HTML of the signature block; empty when there is none.
    QString oldSignatureFrom(const QWebFrame* frame) const;
    /// Outer HTML of the first cited block (reply, inline forward, event information,
    /// "replyheader"); empty when there is none.
    QString citedContentFrom(const QWebFrame* frame) const;

    bool isFormattingEnabled() const;
    void setFormattingEnable(bool enabled);
    /// Whether switching formatting off or on converts the body (true by default).
    void setIsAutoConvertToPlainText(bool convert) { m_autoConvert = convert; }

    void insertHtml(const QString& html);
    /// Runs an editing command; @p value is passed to the page as a string literal.
    void execCommand(const QString& command);
    void execCommand(const QString& command, const QString& value);
    bool queryCommandState(const QString& command) const;
    QString queryCommandValue(const QString& command) const;

    /// The body style attribute: the current font, size in px and text colour.
    QString settingsStyle() const;
    /// An empty line in the current font, size and colour.
    QString settingsEmptyLine() const;

    /// Inserts @p widget between the tool bar and the page, above earlier ones.
    void addWidget(QWidget* widget);
    void setStylesheetFocus();
    void setStylesheetNoFocus();
    bool toolbarVisible() const;
    void setCompleterAgent(Kestrune::Environment::XIMSSAgent* agent);
    /// Shares the composer's id token, so that both make and find the same ids.
    void setComposerHelper(const ComposerHelper& helper) { m_helper = helper; }
    const ComposerHelper& composerHelper() const { return m_helper; }

    QWebPage* webPage() const;
    QWebFrame* mainWebFrame() const;
    const Ui_RichTextEdit& form() const { return *ui; }

    QFontSettings currentFontSettings() const { return m_fontSettings; }
    void setCurrentFontSettings(const QFontSettings& settings);
    QColor currentTextColor() const { return m_textColor; }
    QColor currentMarkerColor() const { return m_markerColor; }
    void setCurrentTextColor(const QColor& colour);
    void setCurrentMarkerColor(const QColor& colour);

    /// Inserts a link to @p url showing @p text (the address when empty) in the
    /// current typing style. Addresses that would run script or open local content
    /// are refused; address and text are escaped.
    void insertHtmlTagLink(const QString& url, const QString& text);

    /// The image file filter of the image dialog: "Images (<patterns>)".
    static QString imageFileFilter();
    /// The colour of a "foreColor"/"backColor" value ("rgb(…)", "rgba(…)"); invalid otherwise.
    static QColor parseColor(const QString& value);

Q_SIGNALS:
    void formattingChanded(bool enabled);
    void textChanged();
    void imagesAdded(const QString& path);
    void pastedFile(const QString& path);
    void pastedImage(const QByteArray& data);
    void linkClicked(const QUrl& url);

public Q_SLOTS:
    void insertImg(QString src);
    void updateFormattingState();
    void formatToggled(bool disabled);
    void formatStrike();
    void formatOrderedList();
    void formatUnorderedList();
    void formatAlignLeft();
    void formatAlignCenter();
    void formatAlignRight();
    void formatAlignJustify();
    void formatIndent();
    void formatOutdent();
    void formatTextFont(QFont font);
    void formatTextSize(int level);
    void formatTextColor(QColor colour);
    void formatMarkerColor(QColor colour);
    void onInsertMailTo(QSharedPointer<Peer> peer);
    void onInsertImage();
    void onInsertLink();
    void onTableMenu();
    void onCurrentFontChanged(QFont font);
    void onCurrentFontSizeTextChanged(QString text);
    void onSetDefaultStyle();

    /// A click on the empty page below a signature that ends the body puts the caret on
    /// the line above the signature (made when there is none): text typed there is the
    /// message's, not the signature's. False when the click is elsewhere.
    bool placeCaretAboveSignature(const QPoint& viewPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QStringList ownAddressPrefixes() const;
    void initialize();
    void createFormatConnections();
    void setupColorMenus();
    void loadSettings();
    void updateMarkerToolButtonColor(const QColor& marker, const QColor& text);
    void selectSizeRow(int px);
    int selectedSizeValue() const;
    int selectedSizeLevel() const;
    void evaluate(const QString& script) const;

    bool m_autoConvert = true;
    QList<QMetaObject::Connection> m_formatConnections;
    Ui_RichTextEdit* ui = nullptr;
    ComposerHelper m_helper;
    /// The account whose session's own pictures (inline images, signature pictures) the page may show.
    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
    QFontSizeModel* m_sizeModel = nullptr;
    QFontSettings m_fontSettings;
    QColor m_textColor;
    QColor m_markerColor;
};
