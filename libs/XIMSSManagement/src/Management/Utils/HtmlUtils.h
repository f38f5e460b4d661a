#pragma once

#include <QString>
#include <QStringList>

/// Moving mail and event texts between plain text and the HTML that the mail
/// reader, the composer, the signature editor and the event previews show.
/// Stateless and reentrant: any thread may call them (replaceQuotingToPlain()
/// uses a QTextDocument of its own for the conversion to plain text).
namespace AppUtils::HTML {

/// The text escaped for HTML: '&', '<', '>', '"' and '`' become entities and a
/// line feed becomes "<br/>". Existing entities are escaped again.
QString replaceSpecialSymbolsToHtml(const QString& text);

/// Every bare link (see AppUtils::Text::urlRegularPattern()) wrapped in a plain
/// anchor; links inside a tag or an anchor stay as they are.
QString replaceLinksToHtml(const QString& text);

/// Like replaceLinksToHtml(); with a colour (a CSS colour text) the anchors carry it
/// as an inline style. The themed form, with the theme's link colour, is in
/// "Utils/Gui/ThemedHtml.h".
QString convertPlainTextLinksToHtml(const QString& text, const QString& linkColor);

/// Removes every "<!-- ... -->" comment from @p html in place (across lines);
/// a "<!--" without an end stays. Returns @p html.
QString& removeHtmlComments(QString& html);

/// Turns lines ("<br/>"-separated HTML from plain text) quoted with "&gt;"
/// marks into nested blockquote elements; a non-empty result ends with "<br/>".
QString replaceQuotingToHtml(const QString& html);

/// The plain text of a message whose blockquote elements (their outer HTML in
/// @p blockquotes, inner ones first) become lines quoted with ">" marks.
QString replaceQuotingToPlain(QString html, QStringList blockquotes);

} // namespace AppUtils::HTML
