/*
 * Turns the text of a fetched page into a preview. PageHeadReader collects the metas and the title
 * once, then each field is picked from that result by an ordered list of keys. Site name, title
 * and address have a fallback when the page gives none; description and image stay empty.
 */
#include "Forms/ChatV2/WebSnippet/WebSnippetParser.h"

#include "Forms/ChatV2/WebSnippet/PageHeadReader.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

/// The content of the first of @p keys the page gives.
QString firstMeta(const PageHeadReader::Head& head, std::initializer_list<const char*> keys)
{
    // The order of the keys is their priority, and presence alone decides: a key given with an
    // empty value still ends the search.
    for (const char* key : keys) {
        const auto found = head.metas.constFind(QLatin1String(key));
        if (found != head.metas.constEnd()) {
            return found.value();
        }
    }
    return QString();
}

/// An address as the page gives it, its character references decoded.
QString address(const QString& raw)
{
    // Cut before decoding, so that a huge attribute costs no more than MaxField characters of
    // work.
    return PageHeadReader::decodeReferences(QStringView(raw).left(WebSnippetParser::MaxField));
}

} // namespace

WebSnippet WebSnippetParser::Parse(const QString& text, const QString& pageUrl, int budgetMs)
{
    static const QRegularExpression host(
        QStringLiteral("^(?:http|ftp)s?:\\/\\/(www.)?([\\w][^\\/=\\s]+)\\/?|(^w{3}[\\.\\w][^\\/\\=\\s]{2,})\\/?"));

    const PageHeadReader::Head head = PageHeadReader::read(text, budgetMs);
    WebSnippet snippet;
    snippet.siteName = PageHeadReader::plainText(firstMeta(head, { "og:site_name" }), MaxField);
    if (snippet.siteName.isEmpty()) {
        snippet.siteName = host.match(pageUrl.left(MaxField)).captured(2);
    }
    snippet.title = PageHeadReader::plainText(firstMeta(head, { "og:title", "twitter:title" }), MaxField);
    if (snippet.title.isEmpty() && head.hasTitle) {
        snippet.title = PageHeadReader::plainText(head.title, MaxField);
    }
    QString description = PageHeadReader::plainText(
        firstMeta(head, { "og:description", "twitter:description", "description" }), MaxField);
    if (description.size() > MaxDescription) {
        // The dots come on top of the limit: 300 characters become 250 plus "...", 253 in all.
        description = description.left(MaxDescription) + QStringLiteral("...");
    }
    snippet.description = description;
    snippet.url = address(firstMeta(head, { "og:url", "twitter:url" }));
    if (snippet.url.isEmpty()) {
        snippet.url = pageUrl;
    }
    snippet.image = address(firstMeta(head, { "og:image", "twitter:image" }));
    return snippet;
}
