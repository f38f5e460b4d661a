#include "Forms/ChatV2/WebSnippet/WebSnippetParser.h"

#include <QRegularExpression>
#include <QTextDocument>

#include <map>
#include <utility>

namespace {

constexpr int MaxDescription = 250;

/// The two forms of one meta key, built once per key and shared.
const std::pair<QRegularExpression, QRegularExpression>& metaPatterns(const QString& key)
{
    static std::map<QString, std::pair<QRegularExpression, QRegularExpression>> cache;
    auto found = cache.find(key);
    if (found == cache.end()) {
        const QString attribute = key.contains(QLatin1Char(':')) ? QStringLiteral("property") : QStringLiteral("name");
        const QString quoted = QRegularExpression::escape(key);
        const QRegularExpression propertyFirst(
            QStringLiteral("<meta [^>]*%1=[\"']%2[\"'] [^>]*content=[\"']([^'^\"]+?)[\"'][^>]*>")
                .arg(attribute, quoted));
        const QRegularExpression contentFirst(
            QStringLiteral("<meta [^>]*content=[\"']([^'^\"]+?)[\"'][^>]* [^>]*%1=[\"']%2[\"']>")
                .arg(attribute, quoted));
        found = cache.emplace(key, std::make_pair(propertyFirst, contentFirst)).first;
    }
    return found->second;
}

QString firstMeta(const QString& text, const QStringList& keys)
{
    for (const QString& key : keys) {
        const auto& patterns = metaPatterns(key);
        for (const QRegularExpression* pattern : { &patterns.first, &patterns.second }) {
            const QRegularExpressionMatch match = pattern->match(text);
            if (match.hasMatch()) {
                return match.captured(1);
            }
        }
    }
    return QString();
}

} // namespace

QString WebSnippetParser::toPlainText(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

WebSnippet WebSnippetParser::Parse(const QString& text, const QString& pageUrl)
{
    static const QRegularExpression host(
        QStringLiteral("^(?:http|ftp)s?:\\/\\/(www.)?([\\w][^\\/=\\s]+)\\/?|(^w{3}[\\.\\w][^\\/\\=\\s]{2,})\\/?"));
    static const QRegularExpression title(
        QStringLiteral("<title.*?>(.*?)<\\/title>"), QRegularExpression::DotMatchesEverythingOption);

    WebSnippet snippet;
    snippet.siteName = toPlainText(firstMeta(text, { QStringLiteral("og:site_name") }));
    if (snippet.siteName.isEmpty()) {
        snippet.siteName = host.match(pageUrl).captured(2);
    }
    QString pageTitle = firstMeta(text, { QStringLiteral("og:title"), QStringLiteral("twitter:title") });
    if (pageTitle.isEmpty()) {
        pageTitle = title.match(text).captured(1);
    }
    snippet.title = toPlainText(pageTitle).trimmed();
    QString description = toPlainText(firstMeta(text,
        { QStringLiteral("og:description"), QStringLiteral("twitter:description"), QStringLiteral("description") }));
    if (description.size() > MaxDescription) {
        description = description.left(MaxDescription) + QStringLiteral("...");
    }
    snippet.description = description;
    snippet.url = firstMeta(text, { QStringLiteral("og:url"), QStringLiteral("twitter:url") });
    if (snippet.url.isEmpty()) {
        snippet.url = pageUrl;
    }
    snippet.image = firstMeta(text, { QStringLiteral("og:image"), QStringLiteral("twitter:image") });
    snippet.image.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return snippet;
}
