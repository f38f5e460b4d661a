/*
 * Shows a plain-text toggle above a QTextEdit and hands out the composed mail as HTML. The content
 * exists in two forms: the body, signature and reply strings as supplied, and the editor's own
 * document. m_edited decides which of them getHtmlBody() reads, and toHtml() wraps that result in
 * a page. The content setters store their strings first and then go through load(), while
 * toPlainText() and isEmpty() read the editor directly.
 */
#include "RichTextEdit/RichTextEdit.h"

#include "MailWidget/ComposerHelper.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

RichTextEdit::RichTextEdit(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("mailComposer"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    auto* toolbar = new QFrame(this);
    toolbar->setObjectName(QStringLiteral("composerToolbar"));
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(8, 4, 8, 4);
    m_plainText = new QToolButton(toolbar);
    m_plainText->setObjectName(QStringLiteral("mctbDisableFormatting"));
    m_plainText->setCheckable(true);
    m_plainText->setAutoRaise(true);
    m_plainText->setText(tr("Plain text"));
    row->addWidget(m_plainText);
    row->addStretch();
    m_layout->addWidget(toolbar);
    m_edit = new QTextEdit(this);
    m_edit->setObjectName(QStringLiteral("webView"));
    m_edit->setAcceptRichText(true);
    m_layout->addWidget(m_edit, 1);
    // m_edited stays set until the next load(), so one keystroke is enough to make the editor's
    // document the source of the HTML.
    connect(m_edit, &QTextEdit::textChanged, this, [this]() {
        if (!m_loading) {
            m_edited = true;
            Q_EMIT textChanged();
        }
    });
    // The button is checked for plain text while the signal reports formatting, hence the
    // negation.
    connect(m_plainText, &QToolButton::toggled, this, [this](bool off) { Q_EMIT formattingChanded(!off); });
}

void RichTextEdit::load()
{
    // setHtml() emits QTextEdit::textChanged before it returns. The flag must be up by then, or
    // the handler set in the constructor would take the load for a user's edit.
    m_loading = true;
    m_edit->setHtml(getHtmlBody());
    m_loading = false;
    m_edited = false;
    // The handler kept quiet during the load, so listeners get a single notification here, after
    // both flags have settled.
    Q_EMIT textChanged();
}

void RichTextEdit::setHtmlBody(const QString& body)
{
    m_body = body;
    m_reply.clear();
    load();
}

void RichTextEdit::setNew(const QString& body, bool withEmptyLine)
{
    m_body = (withEmptyLine ? settingsEmptyLine() : QString()) + body;
    m_reply.clear();
    load();
}

void RichTextEdit::setHtmlBodyWithReply(const QString& body, const QString& reply, bool withEmptyLine)
{
    m_body = (withEmptyLine ? settingsEmptyLine() : QString()) + body;
    m_reply = reply;
    load();
}

void RichTextEdit::clearContent()
{
    m_body.clear();
    m_reply.clear();
    m_signature.clear();
    load();
}

QString RichTextEdit::getHtmlBody() const
{
    if (m_edited) {
        QString html = m_edit->toHtml();
        // QTextEdit::toHtml() returns a whole page over several lines, so the dot must match line
        // breaks too. Only the inside of the body element is kept, because toHtml() puts a page
        // around it again.
        const QRegularExpression body(QStringLiteral("<body[^>]*>(.*)</body>"),
            QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
        const auto match = body.match(html);
        return match.hasMatch() ? match.captured(1).trimmed() : html;
    }
    QString html = m_body;
    if (!m_signature.isEmpty()) {
        // The signature goes between body and reply: body A, signature S and reply R give A, the
        // block with S, then R. The two-argument arg() fills both places in one pass, so a "%1"
        // inside the signature text is left alone.
        html += QStringLiteral("<div id=\"%1\">%2</div>").arg(m_signatureId, m_signature);
    }
    return html + m_reply;
}

QString RichTextEdit::toHtml() const
{
    return QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>%1</body></html>").arg(getHtmlBody());
}

QString RichTextEdit::toPlainText() const
{
    return m_edit->toPlainText();
}

bool RichTextEdit::isEmpty() const
{
    return toPlainText().trimmed().isEmpty();
}

void RichTextEdit::insertSignature(const QString& signature)
{
    if (m_edited) {
        m_body = getHtmlBody();
        m_reply.clear();
    }
    m_signature = signature;
    load();
}

bool RichTextEdit::isFormattingEnabled() const
{
    return !m_plainText->isChecked();
}

void RichTextEdit::setFormattingEnable(bool enabled)
{
    // toggled() fires only when the checked state really changes, so setting the current mode
    // again emits no formattingChanded().
    m_plainText->setChecked(!enabled);
}

void RichTextEdit::insertHtml(const QString& html)
{
    // Unlike load(), this passes through the textChanged handler and therefore counts as an edit.
    m_edit->insertHtml(html);
}

void RichTextEdit::insertImg(const QString& url)
{
    // Escaping keeps a quote or an ampersand in the URL from breaking the src attribute.
    m_edit->insertHtml(QStringLiteral("<img src=\"%1\"/>").arg(url.toHtmlEscaped()));
}

QString RichTextEdit::settingsEmptyLine() const
{
    return QStringLiteral("<div><br/></div>");
}

void RichTextEdit::addWidget(QWidget* widget)
{
    // Position 0 is the toolbar, so the widget lands right below it; a widget added later sits
    // above those added earlier.
    m_layout->insertWidget(1, widget);
}

void RichTextEdit::setCompleterAgent(Kestrune::Environment::XIMSSAgent*)
{
}

void RichTextEdit::setComposerHelper(const ComposerHelper& helper)
{
    m_signatureId = helper.uniqueId(QStringLiteral("mrln-signature"));
}
