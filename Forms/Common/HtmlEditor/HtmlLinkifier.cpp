#include "HtmlEditor/HtmlLinkifier.h"

#include "Utils/HtmlUtils.h"

#include <QtCore/QRegularExpression>

QString linkifyHtmlText(const QString& html)
{
    // A tag runs to the first ">" outside its quoted attribute values.
    static const QRegularExpression tag(QStringLiteral("<(?:[^>\"']|\"[^\"]*\"|'[^']*')*>"));
    static const QRegularExpression anchorOpen(QStringLiteral("^<a[\\s>]"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression anchorClose(QStringLiteral("^</a\\s*>"), QRegularExpression::CaseInsensitiveOption);
    QString result;
    result.reserve(html.size());
    int position = 0;
    int anchorDepth = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString text = html.mid(position, match.capturedStart() - position);
        result += anchorDepth > 0 || text.isEmpty() ? text : AppUtils::HTML::replaceLinksToHtml(text);
        const QString markup = match.captured();
        if (anchorOpen.match(markup).hasMatch() && !markup.endsWith(QLatin1String("/>"))) {
            ++anchorDepth;
        } else if (anchorClose.match(markup).hasMatch() && anchorDepth > 0) {
            --anchorDepth;
        }
        result += markup;
        position = match.capturedEnd();
    }
    const QString rest = html.mid(position);
    result += anchorDepth > 0 || rest.isEmpty() ? rest : AppUtils::HTML::replaceLinksToHtml(rest);
    return result;
}
