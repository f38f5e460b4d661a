/*
 * Rewrites request and reply texts for the log so that secrets in them are replaced by asterisks.
 * maskHeader() deals with credential headers itself and passes the others to maskText(), which
 * first shortens the session ids it was given, wherever they stand, and then applies patterns for
 * ids and passwords in the places where they usually appear.
 */
#include "Transport/LogMasker.h"

#include <QRegularExpression>

namespace XimssTest {

namespace {

const QString Hidden = QStringLiteral("***");

// Like QString::replace with a pattern, but the new text is computed from each match: the text
// between matches is copied as it is, and the rest after the last one is added at the end.
QString replaceCaptured(const QString& text, const QRegularExpression& pattern,
    const std::function<QString(const QRegularExpressionMatch&)>& replacement)
{
    QString result;
    int last = 0;
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += text.midRef(last, match.capturedStart() - last);
        result += replacement(match);
        last = match.capturedEnd();
    }
    result += text.midRef(last);
    return result;
}

} // namespace

LogMasker::LogMasker(const QSet<QString>& knownSessionIds)
    : m_sessionIds(knownSessionIds)
{
}

QString LogMasker::shortSessionId(const QString& id)
{
    const int dash = id.indexOf(QLatin1Char('-'));
    return dash < 0 ? Hidden : id.left(dash + 1) + Hidden;
}

QString LogMasker::maskText(const QString& text) const
{
    QString masked = text;
    for (const QString& id : m_sessionIds) {
        masked.replace(id, shortSessionId(id));
    }

    // Session ids the server never issued still appear in paths and forms.
    static const QRegularExpression sessionPath(QStringLiteral("(/Session/)([^/?#\\s\"<]+)"));
    static const QRegularExpression sessionField(QStringLiteral("((?:^|[?&\\s])session=)([^&\\s]+)"));
    static const QRegularExpression urlIdAttribute(QStringLiteral("(urlID\\s*=\\s*[\"'])([^\"']*)"));
    // In each pattern the first group is the text to keep and the second the id:
    // "?session=1001-AbCd" becomes "?session=1001-***". An id that the loop above has shortened
    // stays as it is.
    for (const QRegularExpression* pattern : { &sessionPath, &sessionField, &urlIdAttribute }) {
        masked = replaceCaptured(masked, *pattern, [](const QRegularExpressionMatch& match) -> QString {
            const QString id = match.captured(2);
            return match.captured(1) + (id.endsWith(Hidden) ? id : shortSessionId(id));
        });
    }

    static const QRegularExpression passwordAttribute(
        QStringLiteral("(\\b[\\w-]*password[\\w-]*\\s*=\\s*)(\"[^\"]*\"|'[^']*')"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression passwordField(
        QStringLiteral("((?:^|[?&])[\\w-]*password[\\w-]*=)([^&\\s]*)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression passwordMember(
        QStringLiteral("(\"[\\w-]*password[\\w-]*\"\\s*:\\s*)(\"[^\"]*\")"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression secretElement(
        QStringLiteral("(<(x2AuthComplete|accessPwd)\\b[^>]*[^/>]>|<(x2AuthComplete|accessPwd)>)([^<]+)"));
    // The three forms in turn: newPassword="x" becomes newPassword="***", "&password=x" becomes
    // "&password=***", and a JSON member keeps its name and gets the value "***".
    masked.replace(passwordAttribute, QStringLiteral("\\1\"***\""));
    masked.replace(passwordField, QStringLiteral("\\1***"));
    masked.replace(passwordMember, QStringLiteral("\\1\"***\""));
    masked.replace(secretElement, QStringLiteral("\\1***"));
    // A stored entry's access password: inside its element ("<accessPwd><key>…</key>") and as
    // the segment of a protected link ("/pwd/<password>/").
    static const QRegularExpression accessPassword(
        QStringLiteral("(<accessPwd\\b[^>]*[^/>]>|<accessPwd>).*?(</accessPwd>|$)"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression linkPassword(QStringLiteral("(/pwd/)[^/\\s\"'<>]*"));
    // Here the content may hold elements and line breaks, and a text without the closing tag is
    // masked to its end.
    masked.replace(accessPassword, QStringLiteral("\\1***\\2"));
    masked.replace(linkPassword, QStringLiteral("\\1***"));
    return masked;
}

QString LogMasker::maskHeader(const QByteArray& name, const QByteArray& value) const
{
    const QByteArray lower = name.toLower();
    if (lower == "authorization" || lower == "proxy-authorization") {
        // The scheme stays readable: "Basic abc" is logged as "Basic ***", and a value without a
        // blank is hidden whole.
        const int blank = value.indexOf(' ');
        return QString::fromLatin1(name) + QStringLiteral(": ")
            + (blank < 0 ? Hidden : QString::fromLatin1(value.left(blank)) + QLatin1Char(' ') + Hidden);
    }
    if (lower == "cookie" || lower == "set-cookie") {
        return QString::fromLatin1(name) + QStringLiteral(": ") + Hidden;
    }
    return maskText(QString::fromLatin1(name) + QStringLiteral(": ") + QString::fromLatin1(value));
}

} // namespace XimssTest
