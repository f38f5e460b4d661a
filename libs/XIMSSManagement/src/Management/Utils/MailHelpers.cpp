/*
 * Checks and builds small mail texts and rewrites the inline image references of HTML bodies. In
 * the rewrite, replaceInlineLinks() finds the references, replacementFor() picks what each
 * becomes, and inlineImageDataUrl() packs bytes into the text when the message is local.
 */
#include "Utils/MailHelpers.h"

#include "Utils/HtmlUtils.h"

#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QUrl>
#include <QUuid>
#include <algorithm>

namespace AppUtils::MailHelpers {

namespace {

// Strips only a complete pair: "<a>" gives "a", while "<a" stays as it is.
QString bareContentId(const QString& contentId)
{
    if (contentId.startsWith(QLatin1Char('<')) && contentId.endsWith(QLatin1Char('>'))) {
        return contentId.mid(1, contentId.size() - 2);
    }
    return contentId;
}

QString replacementFor(const InlinePart& part, const InlineContentSource& source)
{
    if (!source.isLocal) {
        // The address carries the content id from the message: keep it data.
        return source.serverUrl ? AppUtils::HTML::replaceSpecialSymbolsToHtml(source.serverUrl(part)) : QString();
    }
    // Bytes already held in the message spare the archive lookup.
    if (!part.value.isEmpty()) {
        return inlineImageDataUrl(part.subtype, part.value);
    }
    // An unset lookup counts as nothing stored, and the reference then becomes empty text.
    const std::optional<QByteArray> stored = source.storedContent ? source.storedContent(part) : std::nullopt;
    return stored ? inlineImageDataUrl(part.subtype, *stored) : QString();
}

} // namespace

bool isEMailAddress(const QString& text)
{
    if (text.isEmpty()) {
        return false;
    }
    // \z rather than $: a trailing line feed is not part of an address.
    static const QRegularExpression address(
        QStringLiteral(R"(\b^[A-Z0-9._%+-]+@[A-Z0-9.-]+\.[A-Z]+\z\b)"), QRegularExpression::CaseInsensitiveOption);
    // The pattern is anchored at both ends, so a match covers the whole text.
    return address.match(text).hasMatch();
}

QString generateMessageId(const QString& server)
{
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString id = server.isEmpty() ? uuid : QStringLiteral("%1@%2").arg(uuid, server);
    return QStringLiteral("<%1>").arg(id);
}

QString fwdAttachmentName(const QString& sender, const QString& subject)
{
    // Trimmed after the cut, so that a blank at the 24th character does not end up before ".eml".
    return QStringLiteral("%1-%2.eml").arg(sender, subject.left(24).trimmed());
}

QString replaceInlineLinks(const QString& html, const QVector<InlinePart>& parts, const InlineContentSource& source)
{
    // Longer ids first: "cid:a" is also the start of "cid:ab", and replacing it
    // first would break the reference to the other part.
    QVector<InlinePart> ordered = parts;
    // Compares bare ids, as brackets would add two to the length. The stable sort keeps message
    // order among equal lengths, so of two parts with the same id the first one supplies the
    // content.
    std::stable_sort(ordered.begin(), ordered.end(), [](const InlinePart& left, const InlinePart& right) {
        return bareContentId(left.contentId).size() > bareContentId(right.contentId).size();
    });
    QString result = html;
    for (const InlinePart& part : qAsConst(ordered)) {
        // An empty id would make the reference a plain "cid:" and hit every link.
        if (part.contentId.isEmpty()) {
            continue;
        }
        const QString reference = QStringLiteral("cid:") + bareContentId(part.contentId);
        // Content is looked up only for parts that the body mentions.
        if (!result.contains(reference)) {
            continue;
        }
        result.replace(reference, replacementFor(part, source));
    }
    return result;
}

QString inlineImageDataUrl(const QString& subtype, const QByteArray& bytes)
{
    // Encoding the subtype keeps a quote in it from ending the attribute. Both values go into one
    // arg() call, so percent codes in the first are not read as place markers.
    return QStringLiteral("data:image/%1;base64, %2")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(subtype)), QString::fromLatin1(bytes.toBase64()));
}

QStringList contentIdsAttachInHtmlText(const QStringList& htmlBodies)
{
    // The lookarounds leave the prefix and the quote out of the match: "cid:a1" in double quotes
    // yields a1.
    static const QRegularExpression reference(QStringLiteral(R"((?<=cid:)(.*?)(?="))"));
    QStringList ids;
    for (const QString& body : htmlBodies) {
        for (auto it = reference.globalMatch(body); it.hasNext();) {
            ids.append(it.next().captured(1));
        }
    }
    return ids;
}

} // namespace AppUtils::MailHelpers
