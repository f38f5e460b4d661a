#include "RichTextEdit/RichTextEdit.h"

#include "Agent/AgentManager.h"
#include "Agent/Connection/XIMSSUrls.h"
#include "Agent/XIMSSAgent.h"
#include "Application/FileDialogs.h"
#include "Forms/UtilityClasses/FontComboBox.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QFontSizeModel.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "HtmlEditor/EditWebView.h"
#include "HtmlEditor/HtmlSanitizer.h"
#include "Mail/MailManager.h"
#include "Mail/MailSettings.h"
#include "RichTextEdit/Ui_RichTextEdit.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Contacts/Peer.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/HtmlUtils.h"

#include <LibAssertion/Assert.h>

#include <QtCore/QDebug>
#include <QtCore/QMimeDatabase>
#include <QtCore/QRegularExpression>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextDocument>
#include <QtWebKit/QWebElement>
#include <QtWebKitWidgets/QWebFrame>
#include <QtWebKitWidgets/QWebPage>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

static void initRichTextEditResources()
{
    Q_INIT_RESOURCE(RichTextEdit);
}

namespace {

const char* const PageScripts[] = {
    ":/Resources/Javascript/function_splitBlockQuote.js",
    ":/Resources/Javascript/function_getSelectionText.js",
    ":/Resources/Javascript/function_getWordAtPoint.js",
    ":/Resources/Javascript/function_insertTable.js",
    ":/Resources/Javascript/function_highlight.js",
};

const QString PageStyle = QStringLiteral(
    "<style>blockquote[type=\"cite\"] {    border-left: 2px solid #82939B;    color: #5F6D74;    margin-left: 0px;"
    "    padding-left: 8px; }img { max-width: 100%; height:auto; object-fit: scale-down; }</style>");

/// The five page scripts, each in its script element, in the order the page needs them.
QString pageScripts()
{
    QString scripts;
    for (const char* path : PageScripts) {
        scripts += QStringLiteral("<script type=\"text/javascript\">%1</script>")
                       .arg(AppUtils::FileSystem::textFileContent(QLatin1String(path)));
    }
    return scripts;
}

/// The outer XML of the first element that one of @p selectors finds, in their order.
QString firstOuterXml(const QWebFrame* frame, const QStringList& selectors)
{
    if (!frame) {
        return QString();
    }
    const QWebElement document = frame->documentElement();
    for (const QString& selector : selectors) {
        const QWebElement element = document.findFirst(selector);
        if (!element.isNull()) {
            return element.toOuterXml();
        }
    }
    return QString();
}

QString plainTextOf(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

/// Whether the composer's mail settings put the signature after the quoted reply.
bool signatureAfterReply()
{
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    MailManager* manager = agent ? MailManager::of(agent) : nullptr;
    if (!manager) {
        return false;
    }
    const QSharedPointer<Kestrune::Mail::MailSettings> settings = manager->getSettings();
    return settings && settings->signatureAfterReply();
}

} // namespace

RichTextEdit::RichTextEdit(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_RichTextEdit)
    , m_sizeModel(new QFontSizeModel(this))
{
    initRichTextEditResources();
    ui->setupUi(this);
    setAcceptDrops(true);

    using LibFontAwesome::Glyph;
    const std::pair<QFontIconButton*, uint> glyphs[] = {
        { ui->mctbDisableFormatting, 0xF87D },
        { ui->mctbClearTextStyle, 0xF12D },
        { ui->mctbBold, 0xF032 },
        { ui->mctbItalic, 0xF033 },
        { ui->mctbStrike, 0xF0CC },
        { ui->mctbUnderline, 0xF0CD },
        { ui->mctbOrderedList, 0xF0CB },
        { ui->mctbUnorderedList, 0xF0CA },
        { ui->mctbAlignLeft, 0xF036 },
        { ui->mctbAlignCenter, 0xF037 },
        { ui->mctbAlignRight, 0xF038 },
        { ui->mctbAlignJustify, 0xF039 },
        // The free icon font has no U+F33E and U+F340: its own outdent and indent glyphs.
        { ui->btnOutdent, 0xF03B },
        { ui->btnIndent, 0xF03C },
        { ui->tableMenu, 0xF0CE },
        { ui->insertIMGbtn, 0xF302 },
        { ui->insertLinkButton, 0xF0C1 },
    };
    for (const auto& [button, code] : glyphs) {
        button->setIcon(Glyph(code), LibFontAwesome::Style::Solid);
    }
    ui->insertLinkButton->setCheckable(true);
    ui->insertLinkButton->setChecked(false);
    ui->tableMenu->setCheckable(true);
    ui->tableMenu->setChecked(false);
    ui->comboBoxFontSize->setModel(m_sizeModel);

    initialize();

    EditWebView* view = ui->webView;
    connect(view, &EditWebView::pastedFile, this, &RichTextEdit::pastedFile);
    connect(view, &EditWebView::pastedImage, this, &RichTextEdit::pastedImage);
    connect(view, &EditWebView::insertedLink, this, &RichTextEdit::onInsertLink);
    connect(view, &EditWebView::insertedMailTo, this, &RichTextEdit::onInsertMailTo);
    connect(view, &EditWebView::removeStyle, this, &RichTextEdit::onSetDefaultStyle);
    connect(ui->mctbClearTextStyle, &QAbstractButton::clicked, this, &RichTextEdit::onSetDefaultStyle);
    connect(ui->insertLinkButton, &QAbstractButton::clicked, this, &RichTextEdit::onInsertLink);
    connect(view->page(), &QWebPage::contentsChanged, this, &RichTextEdit::textChanged);
    // Every load, successful or not, tells the quotation splitter the current style.
    connect(view, &QWebView::loadFinished, this, [this] {
        evaluate(QStringLiteral("setSettingsStyleDiv(%1)").arg(EditWebView::toJavaScriptString(settingsEmptyLine())));
    });

    view->page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
    connect(view->page(), &QWebPage::linkClicked, this, &RichTextEdit::linkClicked);

    ui->mctbBold->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    ui->mctbItalic->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    ui->mctbUnderline->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    ui->toolButtonMarker->setToolTip(tr("Highlight with a marker"));

    setupColorMenus();
    loadSettings();

    execCommand(QStringLiteral("insertBrOnReturn"));
    view->installEventFilter(this);
}

bool RichTextEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->webView && event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton && placeCaretAboveSignature(press->pos())) {
            ui->webView->setFocus(Qt::MouseFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool RichTextEdit::placeCaretAboveSignature(const QPoint& viewPosition)
{
    QWebFrame* frame = mainWebFrame();
    QWebElement signature = frame->findFirstElement(m_helper.signatureSelectors().value(0));
    if (signature.isNull() || !signature.nextSibling().isNull()
        || signature.parent().tagName().compare(QLatin1String("body"), Qt::CaseInsensitive) != 0) {
        return false;
    }
    const QPoint onPage = viewPosition + frame->scrollPosition();
    if (onPage.y() <= signature.geometry().bottom()) {
        return false;
    }
    // The line above must be the message's own: not a quote, a forwarded block or nothing.
    QWebElement line = signature.previousSibling();
    bool cited = line.isNull();
    for (const QString& selector : m_helper.citeSelectors()) {
        cited = cited || frame->findFirstElement(selector) == line;
    }
    if (cited) {
        signature.prependOutside(settingsEmptyLine());
        line = signature.previousSibling();
    }
    line.evaluateJavaScript(QStringLiteral("var range = document.createRange(); range.selectNodeContents(this);"
                                           "range.collapse(false); var selection = window.getSelection();"
                                           "selection.removeAllRanges(); selection.addRange(range);"));
    return true;
}

RichTextEdit::~RichTextEdit()
{
    // The view is a child, deleted after this body by QWidget's destructor while this
    // object's connections still stand: its last load ends there and would reach the
    // freed form through the load handler.
    disconnect(ui->webView, nullptr, this, nullptr);
    disconnect(ui->webView->page(), nullptr, this, nullptr);
    delete ui;
}

void RichTextEdit::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && ui)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}

void RichTextEdit::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void RichTextEdit::evaluate(const QString& script) const
{
    ui->webView->page()->mainFrame()->evaluateJavaScript(script);
}

QWebPage* RichTextEdit::webPage() const
{
    return ui->webView->page();
}

QWebFrame* RichTextEdit::mainWebFrame() const
{
    return ui->webView->page()->mainFrame();
}

namespace {

/// Where the editor may load the account's own content from: the session, whose message
/// parts a quoted mail's pictures name and whose uploads the inserted pictures are.
QUrl accountContentUrl(Kestrune::Environment::XIMSSAgent* agent)
{
    const QSharedPointer<XIMSSConnectionInfo> info = agent ? agent->getConnectionInfo() : nullptr;
    return info && !info->getSessionId().isEmpty() ? XIMSS::Urls::sessionUrl(info).resolved(QUrl(QStringLiteral("./")))
                                                   : QUrl();
}

} // namespace

void RichTextEdit::setHtmlBody(const QString& body)
{
    // The session may have changed since the last body.
    ui->webView->setMessagePartUrl(accountContentUrl(m_agent));
    // Bodies quote received mail and event descriptions: only the editor's own
    // scripts may run in the page.
    const QString page
        = QStringLiteral("<html><head><meta charset=\"utf-8\" />%1 %2</head><body %4>%3</body></html>")
              .arg(PageStyle, pageScripts(), sanitizePastedHtml(body, ownAddressPrefixes()), settingsStyle());
    ui->webView->setHtml(page);
}

void RichTextEdit::setNew(const QString& body, bool withEmptyLine)
{
    setHtmlBody(withEmptyLine ? settingsEmptyLine() + body : body);
}

void RichTextEdit::setHtmlBodyWithReply(const QString& body, const QString& reply, bool withEmptyLine)
{
    QString text = withEmptyLine ? settingsEmptyLine() + body : body;
    if (!reply.isEmpty()) {
        // Attributes in ascending order of name.
        text += QStringLiteral("<div id=\"%1\" style=\"padding-top: 8px;\">%2</div>")
                    .arg(m_helper.uniqueId(QStringLiteral("mrln-reply")), reply);
    }
    setHtmlBody(text);
}

void RichTextEdit::clearContent()
{
    ui->webView->setHtml(QString());
}

QString RichTextEdit::toHtml() const
{
    return clearStyleAndScript(mainWebFrame()->toHtml());
}

QString RichTextEdit::getHtmlBody() const
{
    const QString html = toHtml();
    const int start = html.indexOf(QLatin1String("<body"));
    if (start < 0) {
        return QString();
    }
    const int open = html.indexOf(QLatin1Char('>'), start);
    const int end = html.lastIndexOf(QLatin1String("</body>"));
    if (open < 0 || end <= open) {
        return QString();
    }
    return html.mid(open + 1, end - open - 1);
}

QString RichTextEdit::clearStyleAndScript(const QString& html)
{
    const auto options = QRegularExpression::DotMatchesEverythingOption | QRegularExpression::MultilineOption;
    static const QRegularExpression style(QStringLiteral("<style.*?>.*?</style>"), options);
    static const QRegularExpression script(QStringLiteral("<script.*?>.*?</script>"), options);
    static const QRegularExpression editable(
        QStringLiteral("(<div.*?)(contenteditable\\s*=\\s*\"true\")(.*?>)"), options);
    QString result = html;
    result.remove(style);
    result.remove(script);
    result.replace(editable, QStringLiteral("\\1\\3"));
    return result;
}

QString RichTextEdit::toPlainText() const
{
    return mainWebFrame()->toPlainText();
}

bool RichTextEdit::isEmpty() const
{
    return toPlainText().trimmed().isEmpty();
}

QString RichTextEdit::selectionText() const
{
    return mainWebFrame()->evaluateJavaScript(QStringLiteral("getSelectionText()")).toString();
}

QString RichTextEdit::oldSignatureFrom(const QWebFrame* frame) const
{
    return firstOuterXml(frame, m_helper.signatureSelectors());
}

QString RichTextEdit::citedContentFrom(const QWebFrame* frame) const
{
    return firstOuterXml(frame, m_helper.citeSelectors());
}

void RichTextEdit::insertSignature(const QString& signature)
{
    QString block;
    if (!signature.isEmpty()) {
        // Attributes in ascending order of name; the signature is user content too.
        block = QStringLiteral("<div align=\"left\" contenteditable=\"true\" id=\"%1\" "
                               "style=\"padding-top: 8px; padding-bottom: 8px;\">%2</div>")
                    .arg(m_helper.uniqueId(QStringLiteral("mrln-signature")),
                        sanitizePastedHtml(signature, ownAddressPrefixes()));
    }
    const QWebFrame* frame = mainWebFrame();
    const QString oldSignature = oldSignatureFrom(frame);
    const QString cited = citedContentFrom(frame);
    QString html = frame->toHtml();
    if (!oldSignature.isEmpty()) {
        html.remove(oldSignature);
    }

    if (signatureAfterReply() || cited.isEmpty()) {
        const int end = html.indexOf(QLatin1String("</body>"));
        html.insert(end < 0 ? html.size() : end, block);
    } else {
        const int at = html.indexOf(cited);
        if (at < 0) {
            qWarning().noquote() << QStringLiteral("Failed to cited content: '%1'!").arg(cited);
            ui->webView->setHtml(html);
            return;
        }
        html.insert(at, block);
    }
    ui->webView->setHtml(html);
}

bool RichTextEdit::isFormattingEnabled() const
{
    return !ui->mctbDisableFormatting->isChecked();
}

void RichTextEdit::setFormattingEnable(bool enabled)
{
    ui->mctbDisableFormatting->setChecked(!enabled);
}

void RichTextEdit::formatToggled(bool disabled)
{
    if (m_autoConvert) {
        if (disabled) {
            const int answer = StyledMessageBox::question(this, tr("Confirm to remove formatting."),
                tr("Removing formatting is an irreversible operation."), QMessageBox::Ok | QMessageBox::Cancel,
                QMessageBox::Ok);
            if (answer != QMessageBox::Ok) {
                const QSignalBlocker blocker(ui->mctbDisableFormatting);
                ui->mctbDisableFormatting->setChecked(false);
                return;
            }
        }
        const QWebFrame* frame = mainWebFrame();
        const QString oldSignature = oldSignatureFrom(frame);
        const QString cited = citedContentFrom(frame);
        QString html = frame->toHtml();
        if (!oldSignature.isEmpty()) {
            html.remove(oldSignature);
        }
        if (!cited.isEmpty()) {
            html.remove(cited);
        }

        QString reply;
        if (disabled) {
            QStringList quotes;
            for (const QWebElement& quote : frame->documentElement().findAll(QStringLiteral("blockquote"))) {
                quotes.prepend(quote.toOuterXml());
            }
            reply = AppUtils::HTML::replaceSpecialSymbolsToHtml(AppUtils::HTML::replaceQuotingToPlain(cited, quotes));
        } else {
            reply = AppUtils::HTML::replaceQuotingToHtml(
                AppUtils::HTML::replaceSpecialSymbolsToHtml(plainTextOf(cited).trimmed()));
        }
        const QString body = AppUtils::HTML::replaceSpecialSymbolsToHtml(plainTextOf(html));
        setHtmlBodyWithReply(body, reply, false);
    }

    const bool enabled = !disabled;
    for (QWidget* control : std::initializer_list<QWidget*> { ui->mctbFontCombobox, ui->mctbBold, ui->mctbItalic,
             ui->mctbStrike, ui->mctbUnderline, ui->mctbOrderedList, ui->mctbUnorderedList, ui->mctbAlignLeft,
             ui->mctbAlignCenter, ui->mctbAlignRight, ui->mctbAlignJustify, ui->comboBoxFontSize,
             ui->toolButtonTextColor, ui->toolButtonMarker, ui->mctbClearTextStyle, ui->insertIMGbtn }) {
        control->setEnabled(enabled);
    }
    ui->webView->setFormattingEnabled(enabled);
    Q_EMIT formattingChanded(enabled);
}

QString RichTextEdit::imageFileFilter()
{
    static const QString filter = [] {
        QStringList patterns;
        const QRegularExpression image(QStringLiteral("^image/.*"));
        for (const QMimeType& type : QMimeDatabase().allMimeTypes()) {
            if (!image.match(type.name()).hasMatch()) {
                continue;
            }
            for (const QString& pattern : type.globPatterns()) {
                if (!patterns.contains(pattern, Qt::CaseInsensitive)) {
                    patterns << pattern;
                }
            }
        }
        patterns.sort(Qt::CaseInsensitive);
        return tr("Images (%1)").arg(patterns.join(QLatin1Char(' ')));
    }();
    return filter;
}

void RichTextEdit::onInsertImage()
{
    const QStringList files = getSelectedFiles(this, QString(), QString(), imageFileFilter());
    for (const QString& path : files) {
        Q_EMIT imagesAdded(path);
    }
}

void RichTextEdit::insertImg(QString src)
{
    execCommand(QStringLiteral("insertImage"), src);
}

void RichTextEdit::insertHtml(const QString& html)
{
    execCommand(QStringLiteral("insertHTML"), html);
}

void RichTextEdit::execCommand(const QString& command)
{
    ui->webView->execCommand(command);
}

void RichTextEdit::execCommand(const QString& command, const QString& value)
{
    // The view hands the value to the page as a string literal, never as script.
    ui->webView->execCommand(command, value);
}

bool RichTextEdit::queryCommandState(const QString& command) const
{
    const QVariant result = mainWebFrame()->evaluateJavaScript(
        QStringLiteral("document.queryCommandState(%1, false, null)").arg(EditWebView::toJavaScriptString(command)));
    return result.toString().simplified().toLower() == QLatin1String("true");
}

QString RichTextEdit::queryCommandValue(const QString& command) const
{
    QString value
        = mainWebFrame()
              ->evaluateJavaScript(
                  QStringLiteral("document.queryCommandValue(%1)").arg(EditWebView::toJavaScriptString(command)))
              .toString();
    value.remove(QLatin1Char('\''));
    value.remove(QLatin1Char('"'));
    return value.trimmed();
}

QString RichTextEdit::settingsStyle() const
{
    // A generic family after the chosen one: the page never falls back to a serif face.
    QString family = m_fontSettings.font().family();
    family.remove(QLatin1Char('\'')).remove(QLatin1Char('"')).remove(QLatin1Char('\\'));
    return QStringLiteral("style=\"font-family: '%1', sans-serif; font-size: %2px; color: %3\"")
        .arg(family.toHtmlEscaped())
        .arg(m_fontSettings.fontSize())
        .arg(m_fontSettings.fontColor().name());
}

QString RichTextEdit::settingsEmptyLine() const
{
    return QStringLiteral("<div %1><br></div>").arg(settingsStyle());
}

void RichTextEdit::addWidget(QWidget* widget)
{
    auto* lay = qobject_cast<QVBoxLayout*>(layout());
    LibAssertion::Assert(lay != nullptr, "lay", LIBASSERTION_LOCATION);
    if (lay) {
        lay->insertWidget(1, widget);
    }
}

void RichTextEdit::setStylesheetFocus()
{
    setStyleSheet(QStringLiteral("QFrame#mailComposer { border: 2px solid #007AFF; }"));
}

void RichTextEdit::setStylesheetNoFocus()
{
    setStyleSheet(QStringLiteral("QFrame#mailComposer { border: none; }"));
}

bool RichTextEdit::toolbarVisible() const
{
    return ui->composerToolbar->isVisible();
}

QStringList RichTextEdit::ownAddressPrefixes() const
{
    const auto info = m_agent ? m_agent->getConnectionInfo() : nullptr;
    if (!info || info->getSessionId().isEmpty()) {
        return {};
    }
    // Everything below the account's session on its server: uploaded pictures and the
    // parts of its stored messages.
    const QString url = XIMSS::Urls::inlineViewFileUrl(info, QString());
    const int session = url.indexOf(QLatin1String("/DOWNLOAD/"));
    return { session < 0 ? url : url.left(session + 1) };
}

void RichTextEdit::setCompleterAgent(Kestrune::Environment::XIMSSAgent* agent)
{
    m_agent = agent;
    ui->webView->setCompleterAgent(agent);
    ui->webView->setMessagePartUrl(accountContentUrl(agent));
}
