#include "Chat/ChatHelpers.h"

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

} // namespace Chat::Helpers
