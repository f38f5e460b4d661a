#pragma once

// The rich text the old chat feed shows for a message. Everything in a message is data: the
// text is percent-decoded first and escaped afterwards (never decoded after escaping), only
// http, https, mailto and xmpp links become anchors, smileys become the built-in pictures.

#include <QString>

namespace FeedText {

/// The rich text of a message: escaped text, links in @p linkColor, "<br>" for newlines,
/// "&ensp;" for each pair of blanks, smiley pictures. With @p fileLink the whole text is a
/// link to a file, shown by its name without the six-character upload tag.
QString convertTextAsLink(const QString& text, bool fileLink, const QString& linkColor);

/// Whether the rich text of @p text (convertTextAsLink, not a file link) shows exactly the
/// trimmed text itself, so that the feed may lay it out as plain text: no link, smiley,
/// percent sign or quote, no run of blanks, no blank beside a line break and no white space
/// but blanks and line breaks (rich text collapses or replaces all of those).
bool showsAsPlainText(const QString& text);

/// The name a file link shows: the part after the last "/", percent-decoded, without the
/// "-XXXXXX" tag the composer adds before the suffix.
QString fileLinkName(const QString& url);

/// Whether @p url may be opened by the desktop when a feed link is activated.
bool isOpenableLink(const QString& url);

/// "&", "<", ">" and '"' as character references.
QString escape(const QString& text);

/// A quote the composer wrote at the text's start (">sender (dd.MM.yyyy hh:mm:ss): line" and
/// the directly following lines beginning with ">"): the whole quote, its header and its
/// quoted text; all empty without one.
struct Quote
{
    QString whole;
    QString header;
    QString text;
};
Quote findQuote(const QString& message);

} // namespace FeedText
