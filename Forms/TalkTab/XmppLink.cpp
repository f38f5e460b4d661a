#include "Forms/TalkTab/XmppLink.h"

#include <QRegularExpression>

XmppLink XmppLink::parse(const QString& uri)
{
    XmppLink link;
    if (!uri.startsWith(QLatin1String("xmpp:"))) {
        return link;
    }
    // The address ends at the query: an address in the query (an invitation's "jid=") is
    // never taken for the link's own.
    const int query = uri.indexOf(QLatin1Char('?'));
    const QString address = uri.mid(5, query < 0 ? -1 : query - 5);
    static const QRegularExpression addressPattern(QStringLiteral(R"(^(?<peer>.+)@(?<server>[\w.]*)$)"));
    const auto match = addressPattern.match(address);
    if (!match.hasMatch()) {
        return link;
    }
    link.valid = true;
    link.server = match.captured(QStringLiteral("server"));
    link.peer = match.captured(QStringLiteral("peer")) + QLatin1Char('@') + link.server;
    if (query < 0) {
        return link;
    }
    const QString rest = uri.mid(query + 1);
    static const QRegularExpression commandPattern(QStringLiteral(R"(^\w+)"));
    link.command = commandPattern.match(rest).captured();
    link.typeChat = rest.contains(QLatin1String("type=chat"));
    static const QRegularExpression message(QStringLiteral("subject=(?<subject>.*);body=(?<body>.*)"));
    link.body = message.match(rest).captured(QStringLiteral("body"));
    // Keys are read by name, so an address in "jid=" stays whole.
    for (const QString& pair : rest.split(QLatin1Char(';'))) {
        if (pair.startsWith(QLatin1String("jid="))) {
            static const QRegularExpression invitee(QStringLiteral(R"(^\w[\w.+-]*@[\w.]+$)"));
            const QString value = pair.mid(4);
            if (invitee.match(value).hasMatch()) {
                link.invitee = value;
            }
        }
    }
    return link;
}
