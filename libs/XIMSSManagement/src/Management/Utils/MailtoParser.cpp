#include "Utils/MailtoParser.h"

#include "Utils/FileSystemUtils.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

QStringList commaSeparated(const QString& text)
{
    return text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// The one value of @p key, fully decoded, into @p value (cleared first);
// false when the key is given more than once.
bool singleValue(const QUrlQuery& query, const QString& key, QString& value)
{
    value.clear();
    const QStringList values = query.allQueryItemValues(key, QUrl::FullyDecoded);
    if (values.size() > 1) {
        return false;
    }
    if (values.size() == 1) {
        value = values.first();
    }
    return true;
}

} // namespace

bool MailtoParser::parse(QString link)
{
    const QString scheme = QStringLiteral("mailto:");
    if (!link.startsWith(scheme)) {
        return false;
    }
    link.remove(0, scheme.size());

    // The query parser then sees the address part, ending in "?", as an item
    // of its own and the real items after the "&".
    const QString querySeparator = QStringLiteral("?&");
    if (!link.contains(querySeparator)) {
        link.replace(QLatin1Char('?'), querySeparator);
    }

    const int queryStart = link.indexOf(querySeparator);
    m_recipients = commaSeparated(queryStart < 0 ? link : link.left(queryStart));

    const QUrlQuery query(link);
    m_cc = commaSeparated(query.queryItemValue(QStringLiteral("cc")));
    m_bcc = commaSeparated(query.queryItemValue(QStringLiteral("bcc")));

    m_attachmentPaths.clear();
    const QStringList attachments = commaSeparated(query.queryItemValue(QStringLiteral("attachment")));
    for (const QString& attachment : attachments) {
        m_attachmentPaths.append(AppUtils::FileSystem::fromFileSystemPath(attachment));
    }

    if (!singleValue(query, QStringLiteral("subject"), m_subject)) {
        return false;
    }
    return singleValue(query, QStringLiteral("body"), m_body);
}
