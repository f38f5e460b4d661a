#include "Agent/Connection/LogMasking.h"

#include "Types/Agent/XimssUtils.h"

#include <QRegularExpression>

namespace LogMasking {

namespace {

/// Replaces every match of @p pattern by the text of @p replace, built from the match.
/// Unlike QString::replace, nothing of the replacement is read as a back-reference.
template <typename Replace>
QString replaceMatches(const QString& text, const QRegularExpression& pattern, Replace replace)
{
    QString result;
    int last = 0;
    auto it = pattern.globalMatch(text);
    if (!it.hasNext()) {
        return text;
    }
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += text.midRef(last, match.capturedStart() - last);
        result += replace(match);
        last = match.capturedEnd();
    }
    result += text.midRef(last);
    return result;
}

} // namespace

QString maskCredentials(QString text)
{
    // An attribute value in double or single quotes, or unterminated up to the end of the text.
    static const QRegularExpression attributes(
        QStringLiteral("\\b(urlID|password|oldPassword|newPassword)(\\s*=\\s*)(?:\"[^\"]*(?:\"|$)|'[^']*(?:'|$))"));
    text = replaceMatches(text, attributes, [](const QRegularExpressionMatch& match) -> QString {
        return match.captured(1) + match.captured(2) + QStringLiteral("\"...\"");
    });
    // Element content up to its end tag, or up to the end of a cut text.
    static const QRegularExpression elements(
        QStringLiteral("<(x2AuthComplete|accessPwd)((?:\\s[^>]*)?)>.*?(?:</\\1>|$)"),
        QRegularExpression::DotMatchesEverythingOption);
    text = replaceMatches(text, elements, [](const QRegularExpressionMatch& match) -> QString {
        return QStringLiteral("<%1%2>...</%1>").arg(match.captured(1), match.captured(2));
    });
    // The access password of a protected storage link ("/pwd/<password>/name"), in links that
    // messages and requests carry.
    static const QRegularExpression linkPasswords(QStringLiteral("/pwd/[^/\\s\"'<>]*"));
    text = replaceMatches(
        text, linkPasswords, [](const QRegularExpressionMatch&) -> QString { return QStringLiteral("/pwd/..."); });
    // A start tag cut inside its attributes may still be followed by nothing at all.
    static const QRegularExpression cutTag(QStringLiteral("<(x2AuthComplete|accessPwd)(?:\\s[^>]*)?$"));
    text = replaceMatches(text, cutTag, [](const QRegularExpressionMatch& match) -> QString {
        return QStringLiteral("<%1 ...").arg(match.captured(1));
    });
    return text;
}

QString maskSessionIds(QString text)
{
    static const QRegularExpression inPath(QStringLiteral("(/Session/)([^/?#\\s\"'<>]+)"));
    text = replaceMatches(text, inPath, [](const QRegularExpressionMatch& match) -> QString {
        return match.captured(1) + XimssUtils::shortSessionId(match.captured(2));
    });
    static const QRegularExpression inQuery(QStringLiteral("([?&]session=)([^&#\\s\"'<>]*)"));
    text = replaceMatches(text, inQuery, [](const QRegularExpressionMatch& match) -> QString {
        return match.captured(1) + XimssUtils::shortSessionId(match.captured(2));
    });
    return text;
}

QString maskSecrets(QString text)
{
    return maskSessionIds(maskCredentials(std::move(text)));
}

} // namespace LogMasking
