/*
 * Turns header text into addresses and back. On the way in, splitList() cuts a list into
 * mailboxes, parsePeerAndRealName() takes each one apart, and Address::create() trims the pieces
 * and yields a null address when there is no peer. On the way out, Address::toString() quotes and
 * escapes names that hold list punctuation. The splitter and the parser each keep their own state
 * for quotes, comments and brackets, so a syntax rule changed in one has to be changed in the
 * other.
 */
#include "Types/Mail/Address.h"

#include <QDebug>

namespace Kestrune::Mail {

namespace {

/// One mailbox of a header ("Name <addr>", "\"Name\" <addr>", "addr (Name)" or a bare
/// address) taken apart the way RFC 5322 reads it: a quoted string is one piece of the
/// display name whatever it holds ("<", ">", "," or escaped quotes), a comment in
/// parentheses (nested, with escapes) is never part of the address, and the address is
/// what stands between the angle brackets. Without angle brackets the address is the
/// text outside comments, and the first comment, if any, is taken as the display name.
void parsePeerAndRealName(const QString& text, QString& peer, QString& realName)
{
    peer.clear();
    realName.clear();
    if (text.isEmpty()) {
        return;
    }
    QString name; // the text before "<", quoted strings unescaped
    QString bare; // the text outside comments, as written, for a bare address
    QString angle; // the text between "<" and ">"
    QString comment; // the first comment
    // Stays set after the closing bracket, unlike inAngle. Unquoted text behind the address is
    // therefore ignored, and a second opening bracket cannot start another address.
    bool hasAngle = false;
    bool inAngle = false;
    // The depth finds the parenthesis that really ends a comment; the counter below lets just the
    // first comment supply a name.
    int commentDepth = 0;
    int comments = 0;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (commentDepth > 0) {
            // An escaped character is taken literally, so an escaped parenthesis does not change
            // the depth.
            if (c == QLatin1Char('\\') && i + 1 < text.size()) {
                if (comments == 1) {
                    comment += text.at(i + 1);
                }
                ++i;
            } else if (c == QLatin1Char('(')) {
                ++commentDepth;
                if (comments == 1) {
                    comment += c;
                }
            } else if (c == QLatin1Char(')')) {
                --commentDepth;
                // The outermost parentheses are left out and nested ones kept: "(a (b) c)" gives
                // "a (b) c".
                if (commentDepth > 0 && comments == 1) {
                    comment += c;
                }
            } else if (comments == 1) {
                comment += c;
            }
            continue;
        }
        if (quoted) {
            // Inside the brackets, quotes and backslashes belong to the address and are copied as
            // written. Outside them the string is part of the name and is stored without quotes or
            // escapes.
            QString& target = inAngle ? angle : name;
            // Whether brackets will follow is not known yet, so the raw text is collected as well,
            // in case the whole turns out to be a bare address.
            bare += c;
            if (c == QLatin1Char('\\') && i + 1 < text.size()) {
                bare += text.at(i + 1);
                if (inAngle) {
                    target += c;
                }
                target += text.at(++i);
            } else if (c == QLatin1Char('"')) {
                quoted = false;
                if (inAngle) {
                    target += c;
                }
            } else {
                target += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
            bare += c;
            if (inAngle) {
                angle += c;
            }
        } else if (c == QLatin1Char('(')) {
            commentDepth = 1;
            ++comments;
        } else if (!inAngle && !hasAngle && c == QLatin1Char('<')) {
            inAngle = true;
            hasAngle = true;
        } else if (inAngle && c == QLatin1Char('>')) {
            inAngle = false;
        } else if (inAngle) {
            angle += c;
        } else if (!hasAngle) {
            name += c;
            bare += c;
        }
    }
    if (hasAngle) {
        peer = angle.trimmed();
        // simplified() also joins the pieces of a folded or widely spaced name with single blanks.
        realName = name.simplified();
        // Single quotes around a name are a habit of some mailers, not part of the name.
        if (realName.size() >= 2 && realName.startsWith(QLatin1Char('\'')) && realName.endsWith(QLatin1Char('\''))) {
            realName = realName.mid(1, realName.size() - 2).trimmed();
        }
        // A name before the brackets wins; the comment serves only when there is none.
        if (realName.isEmpty()) {
            realName = comment.simplified();
        }
    } else {
        peer = bare.trimmed();
        realName = comment.simplified();
    }
    // "none" stands for a missing name, as in Peer::isKnownName().
    if (realName == QLatin1String("none")) {
        realName.clear();
    }
}

bool needsQuotes(const QString& name)
{
    // These characters would be read as list or mailbox syntax if the name were written bare.
    for (const QChar c : name) {
        if (c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char(':') || c == QLatin1Char('<')
            || c == QLatin1Char('>') || c == QLatin1Char('"')) {
            return true;
        }
    }
    return false;
}

/// Splits a list text at commas outside quotes, comments and angle brackets. A ':' outside
/// them opens a group: the text before it (the group's name) is dropped, and
/// ';' closes the group like a separator.
QStringList splitList(const QString& text)
{
    QStringList parts;
    QString current;
    bool quoted = false;
    bool escaped = false;
    int angle = 0;
    int comment = 0;
    bool inGroup = false;
    for (const QChar c : text) {
        // The character after a backslash is copied without being examined, so an escaped quote or
        // parenthesis does not end its section. Outside quotes and comments a backslash has no
        // special meaning.
        if (escaped) {
            current.append(c);
            escaped = false;
            continue;
        }
        if (quoted) {
            if (c == QLatin1Char('\\')) {
                escaped = true;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            }
            current.append(c);
            continue;
        }
        if (comment > 0) {
            if (c == QLatin1Char('\\')) {
                escaped = true;
            } else if (c == QLatin1Char('(')) {
                ++comment;
            } else if (c == QLatin1Char(')')) {
                --comment;
            }
            current.append(c);
            continue;
        }
        if (c == QLatin1Char('(')) {
            comment = 1;
            current.append(c);
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            current.append(c);
        } else if (c == QLatin1Char('<')) {
            ++angle;
            current.append(c);
        } else if (c == QLatin1Char('>')) {
            // A stray closing bracket must not push the depth below zero: the tests for depth 0
            // below would then fail and later commas would no longer split.
            angle = qMax(0, angle - 1);
            current.append(c);
        } else if (angle == 0 && c == QLatin1Char(',')) {
            parts.append(current);
            current.clear();
        } else if (angle == 0 && !inGroup && c == QLatin1Char(':')) {
            inGroup = true;
            current.clear();
        } else if (angle == 0 && inGroup && c == QLatin1Char(';')) {
            inGroup = false;
            parts.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    // The last part has no separator behind it. It may be empty, as after "a,";
    // AddressCollection::fromQString() skips blank parts.
    parts.append(current);
    return parts;
}

} // namespace

Address::Address(const QString& userName, const QString& realName)
    : m_userName(userName)
    , m_realName(realName)
{
}

QString Address::toString() const
{
    // A name equal to the address is not written twice; the address alone is returned.
    if (!m_realName.isEmpty() && m_realName != m_userName) {
        // A name without an address cannot be written as a mailbox, so the result is empty.
        if (m_userName.isEmpty()) {
            return QString();
        }
        QString name = m_realName;
        if (needsQuotes(name)) {
            // Backslashes go first. In the other order the backslash added before each quote would
            // itself be doubled, and the quote would end the string early when read back.
            name.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
            name.replace(QLatin1Char('"'), QLatin1String("\\\""));
            name = QLatin1Char('"') + name + QLatin1Char('"');
        }
        return QStringLiteral("%1 <%2>").arg(name, m_userName);
    }
    return m_userName;
}

QString Address::realNameOrPeer() const
{
    return m_realName.isEmpty() ? m_userName : m_realName;
}

bool Address::isNull() const
{
    return m_userName.isEmpty() && m_realName.isEmpty();
}

bool Address::isRealNameSet() const
{
    return !m_realName.trimmed().isEmpty();
}

bool Address::equal(const Address& other) const
{
    return m_userName == other.m_userName && m_realName == other.m_realName;
}

void Address::clear()
{
    m_userName = QString();
    m_realName = QString();
}

Address Address::create(const QString& peer)
{
    if (peer.isEmpty()) {
        qWarning().noquote() << QStringLiteral("Input argument '%1' is null or empty!").arg(QStringLiteral("peer"));
        return Address(QLatin1String(""), QLatin1String(""));
    }
    // Trimming comes after the emptiness test, so a text of blanks passes without a warning and
    // still ends with an empty peer. Callers that need an address test getPeer() on the result.
    return Address(peer.trimmed(), QString());
}

Address Address::create(const QString& peer, const QString& realName)
{
    if (peer.isEmpty()) {
        qWarning().noquote() << QStringLiteral("Input argument '%1' is null or empty!").arg(QStringLiteral("peer"));
        return Address(QLatin1String(""), QLatin1String(""));
    }
    return Address(peer.trimmed(), realName.isEmpty() ? QString() : realName.trimmed());
}

Address Address::createFrom(const QString& text)
{
    QString peer;
    QString realName;
    parsePeerAndRealName(text, peer, realName);
    // When the text yields no address, create() logs a warning and drops the name too, so the
    // result is a null address.
    return create(peer, realName);
}

QString AddressCollection::toString() const
{
    // The plain comma can be split again by fromQString(), because toString() quotes a name that
    // itself contains a comma.
    return isEmpty() ? QString() : toStringList().join(QLatin1Char(','));
}

QString AddressCollection::toRealNameOrPeer() const
{
    // This form is for reading: names are not quoted, so one with a comma cannot be told from two
    // entries.
    return isEmpty() ? QString() : toRealNameOrPeerList().join(QLatin1String(", "));
}

QStringList AddressCollection::toStringList() const
{
    QStringList list;
    list.reserve(size());
    for (const Address& address : *this) {
        // An entry that has a name but no address adds an empty string, so the list keeps the
        // collection's size and order.
        list.append(address.toString());
    }
    return list;
}

QStringList AddressCollection::toRealNameOrPeerList() const
{
    QStringList list;
    list.reserve(size());
    for (const Address& address : *this) {
        list.append(address.realNameOrPeer());
    }
    return list;
}

void AddressCollection::fromQString(const QString& text, AddressCollection& out)
{
    // An empty text leaves the collection as it was, whereas a text of blanks or bare commas gets
    // past this test and empties it.
    if (text.isEmpty()) {
        return;
    }
    out.clear();
    for (const QString& segment : splitList(text)) {
        if (segment.trimmed().isEmpty()) {
            continue;
        }
        const Address address = Address::createFrom(segment.trimmed());
        // Parts without a usable address are dropped silently here; the rest of the list is still
        // read.
        if (!address.isNull() && !address.getPeer().isEmpty()) {
            out.append(address);
        }
    }
}

void AddressCollection::fromQString(const QString& text)
{
    fromQString(text, *this);
}

AddressCollection AddressCollection::convertFrom(const QString& text)
{
    AddressCollection collection;
    // The collection starts empty, so the early return for an empty text gives an empty result
    // here.
    fromQString(text, collection);
    return collection;
}

AddressCollection AddressCollection::convertFrom(const QStringList& addresses)
{
    AddressCollection collection;
    if (addresses.isEmpty()) {
        qWarning().noquote() << QStringLiteral("Input argument '%1' is empty!").arg(QStringLiteral("addresses"));
        return collection;
    }
    for (const QString& entry : addresses) {
        if (entry.isEmpty()) {
            qWarning().noquote()
                << QStringLiteral("Current item from input argument '%1' is empty!").arg(QStringLiteral("addresses"));
            continue;
        }
        // The entry is taken whole as the address and not parsed, so display-name syntax in it
        // would become part of the peer. Name and peer are trimmed alike and come out equal, which
        // makes toString() write the address alone.
        const Address address = Address::create(entry, entry);
        // Catches entries made of blanks, which pass the test above and are trimmed to nothing.
        if (address.getPeer().isEmpty()) {
            qWarning().noquote() << QStringLiteral("Create '%1' failed!").arg(QStringLiteral("Address"));
            continue;
        }
        collection.append(address);
    }
    return collection;
}

} // namespace Kestrune::Mail
