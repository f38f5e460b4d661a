#pragma once

// An "xmpp:" link of the command line, split as a URI: the address before the query, the
// query's command word and its keys.

#include <QString>

struct XmppLink
{
    bool valid = false;
    QString peer; ///< the address: the part before "@", "@", the server
    QString server; ///< the part after the address's last "@"
    QString command; ///< the first word of the query; empty without one
    bool typeChat = false;
    QString body; ///< everything after "body=" (only for a query that has a subject key before it)
    QString invitee; ///< the address of the query's "jid=" key

    static XmppLink parse(const QString& uri);
};
