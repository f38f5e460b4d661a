/*
 * Sorts a clicked link by its scheme and hands it to the matching action. The order of the checks
 * in handle() matters: empty and refused links leave first, then mail and call links, and what
 * remains goes to the URL handlers, with a question first unless it is a web link. The call
 * starter and the question are shared by all handlers, because a handler lives for one click while
 * these are set once for the program.
 */
#include "Forms/MailWidget/WebViewLinkHandler.h"

#include "Forms/MailWidget/MailWriter/MailWriterWidget.h"
#include "Forms/UtilityClasses/ContactPreviewWidget.h"

#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "GlobalUrlHandler.h"
#include "Types/Mail/Address.h"
#include "Utils/CalltoParser.h"
#include "Utils/HtmlUtils.h"
#include "Utils/MailtoParser.h"

#include <LibUi/PopupWidget.h>

#include <QtCore/QDebug>

namespace {

WebViewLinkHandler::CallStarter& callStarter()
{
    // Empty until setCallStarter() runs. handle() tests it first, because calling an empty
    // std::function throws.
    static WebViewLinkHandler::CallStarter starter;
    return starter;
}

bool askUser(const QUrl& url, QWidget* parent)
{
    // The address is escaped so that markup inside the link shows as text in the question.
    const QString text = QObject::tr("The link opens \"%1\" with another program. Open it?")
                             .arg(url.toDisplayString().toHtmlEscaped());
    // "No" is the default button, so pressing Enter by reflex does not open the link.
    return StyledMessageBox::question(
               parent, QObject::tr("Open link"), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

WebViewLinkHandler::Confirmation& confirmation()
{
    static WebViewLinkHandler::Confirmation confirm = askUser;
    return confirm;
}

} // namespace

WebViewLinkHandler::WebViewLinkHandler(Kestrune::Environment::XIMSSAgent* agent)
    : _agent(agent)
{
}

void WebViewLinkHandler::setCallStarter(CallStarter starter)
{
    callStarter() = std::move(starter);
}

void WebViewLinkHandler::setConfirmation(Confirmation confirm)
{
    // An empty function brings back the built-in question, so confirmation() can be called without
    // a test.
    confirmation() = confirm ? std::move(confirm) : Confirmation(askUser);
}

bool WebViewLinkHandler::isRefused(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // A link without a scheme, such as "page.html", is refused too. An empty URL is not, so
    // handle() has to drop it beforehand.
    return scheme == QLatin1String("file") || scheme == QLatin1String("data") || scheme == QLatin1String("javascript")
        || scheme == QLatin1String("vbscript") || (scheme.isEmpty() && !url.isEmpty());
}

void WebViewLinkHandler::handle(const QUrl& url, QWidget* widget)
{
    if (url.isEmpty()) {
        return;
    }
    if (isRefused(url)) {
        // Only the scheme is logged, which keeps the content of a refused link, such as a long
        // "data:" one, out of the log.
        qWarning().noquote() << "Refused to open the link" << url.scheme() + QLatin1Char(':');
        return;
    }
    // The link stays encoded here: the parser splits the query first and decodes
    // each value once, so an encoded "&" or "=" cannot make a key of its own.
    const QString link = QString::fromUtf8(url.toEncoded());
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto")) {
        openMailto(link, widget);
        return;
    }
    if (scheme == QLatin1String("tel") || scheme == QLatin1String("callto")) {
        CalltoParser parser;
        // Rebuilt from the scheme and path alone, so a query is dropped: "tel:123?x=1" is parsed
        // as "tel:123".
        if (parser.parse(QStringLiteral("%1:%2").arg(scheme, QUrl::fromPercentEncoding(url.path().toUtf8())))) {
            if (callStarter()) {
                callStarter()(parser.number(), widget);
            } else {
                qWarning() << "No call starter set; the call link is ignored";
            }
        }
        return;
    }
    // The question comes last in the condition, so web links never reach it. Answering no drops
    // the link.
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || confirmation()(url, widget)) {
        GlobalUrlHandler::OpenUrl(url, widget);
    }
}

void WebViewLinkHandler::openMailto(const QString& link, QWidget* widget)
{
    MailtoParser parser;
    // The parser takes the scheme in lower case only.
    const QString mailto = QStringLiteral("mailto:") + link.mid(link.indexOf(QLatin1Char(':')) + 1);
    if (!parser.parse(mailto)) {
        qWarning() << "Unreadable mailto link ignored";
        return;
    }
    // Only a warning: the rest of the link is still acted on, and the composer branch below never
    // reads these paths.
    if (!parser.attachmentPaths().isEmpty()) {
        qWarning() << "Attachments named in a mailto link of a message are ignored";
    }
    const QStringList recipients = parser.recipients();
    if (recipients.size() == 1) {
        // On the heap because the popup outlives this call; WA_DeleteOnClose frees it once it is
        // closed.
        auto* popup = new LibUi::PopupWidget(widget);
        auto* card = new ContactPreviewWidget(_agent, Kestrune::Mail::Address::create(recipients.first()), popup);
        // Still encoded: the card's parser decodes it once, like this one.
        card->setMailtoLink(mailto);
        popup->setWidget(card);
        popup->setAttribute(Qt::WA_DeleteOnClose);
        popup->popup();
        return;
    }
    // Reached with no recipient, as in "mailto:?subject=Hi", or with two or more.
    MailWriterWidget* writer = MailWriterWidget::createMailWriterWidget(nullptr);
    if (!recipients.isEmpty()) {
        writer->appendTo(recipients);
    }
    if (!parser.cc().isEmpty()) {
        writer->appendCc(parser.cc());
    }
    if (!parser.bcc().isEmpty()) {
        writer->appendBcc(parser.bcc());
    }
    writer->setSubject(parser.subject());
    // Unlike the subject, the body is converted to HTML before the composer gets it.
    writer->setNew(AppUtils::HTML::replaceSpecialSymbolsToHtml(parser.body()));
    writer->show();
}
