/*
 * Translates chat types; the fallbacks differ, as unknown text reads as Dialog but an unknown
 * value writes "group".
 */
#include "ChatV2/ChatType.h"

namespace ChatV2 {

ChatType ChatTypeHelper::fromString(const QString& word)
{
    return word == QLatin1String("group") ? ChatType::Group : ChatType::Dialog;
}

QString ChatTypeHelper::toString(ChatType type)
{
    return type == ChatType::Dialog ? QStringLiteral("dialog") : QStringLiteral("group");
}

} // namespace ChatV2
