/*
 * Works on the text of chat notes: how much of it is laid out, and whose name stands beside it.
 * Both shownPart() and isCut() rest on shownLength(), so they cannot disagree about a cut.
 * Likewise sameSender() and senderName() take the address from splitSender(). Nothing here keeps
 * state.
 */
#include "Chat/ChatHelpers.h"

#include "Types/Contacts/Peer.h"

#include <LibAssertion/Assert.h>
#include <algorithm>

namespace Chat::Helpers {

QString chatLogPath(const QString& peer)
{
    LibAssertion::Assert(!peer.isEmpty(), "!peer.isEmpty()", "Peer string can not be empty!", LIBASSERTION_LOCATION);
    LibAssertion::Assert(!peer.endsWith(QLatin1String(".log")), "!peer.endsWith(\".log\")",
        "Peer string can not end with '.log'!", LIBASSERTION_LOCATION);
    return QStringLiteral("private/IM/%1.log").arg(peer);
}

namespace {

/// The length of the shown part of @p text.
int shownLength(const QString& text)
{
    int end = std::min<int>(text.size(), ShownCharacters);
    int lines = 1;
    for (int i = 0; i < end; ++i) {
        if (text.at(i) == QLatin1Char('\n') && ++lines > ShownLines) {
            end = i;
            break;
        }
    }
    // A cut between the halves of a pair would leave a broken character, so the first half goes
    // too: 3999 characters instead of 4000.
    if (end < text.size() && end > 0 && text.at(end - 1).isHighSurrogate()) {
        --end;
    }
    return end;
}

} // namespace

QString shownPart(const QString& text)
{
    const int length = shownLength(text);
    return length == text.size() ? text : text.left(length);
}

bool isCut(const QString& text)
{
    return shownLength(text) < text.size();
}

Sender splitSender(const QString& sender)
{
    const QString text = sender.trimmed();
    const int open = text.lastIndexOf(QLatin1Char('<'));
    if (open < 0 || !text.endsWith(QLatin1Char('>'))) {
        // Without a closing bracket pair the whole text counts as the address, room nicknames
        // included.
        return { QString(), text };
    }
    QString name = text.left(open).trimmed();
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"'))) {
        name = name.mid(1, name.size() - 2).trimmed();
    }
    // For "Ann <a@b>" the size is 9 and the bracket is at 4, so 3 characters are taken: "a@b".
    return { name, text.mid(open + 1, text.size() - open - 2).trimmed() };
}

bool sameSender(const QString& first, const QString& second)
{
    if (first == second) {
        return true;
    }
    return splitSender(first).address.compare(splitSender(second).address, Qt::CaseInsensitive) == 0;
}

QString senderName(const QString& sender, const QString& peerAddress, const QString& peerName,
    const std::function<QString(const QString& address)>& contactName, const QString& dialogName)
{
    const Sender parts = splitSender(sender);
    if (parts.address.isEmpty()) {
        return parts.name.isEmpty() ? sender : parts.name;
    }
    const auto isName = [&parts](const QString& name) { return Peer::isKnownName(name, parts.address); };
    const bool fromPeer = !peerAddress.isEmpty() && parts.address.compare(peerAddress, Qt::CaseInsensitive) == 0;
    if (fromPeer && isName(peerName)) {
        return peerName;
    }
    // The callback may be empty, which counts as having no contact.
    const QString contact = contactName ? contactName(parts.address) : QString();
    if (isName(contact)) {
        return contact;
    }
    if (fromPeer && isName(dialogName)) {
        return dialogName;
    }
    return isName(parts.name) ? parts.name : parts.address;
}

} // namespace Chat::Helpers
