#pragma once

#include <QMetaType>
#include <QString>

namespace ChatV2 {

/// A dialog is a one-to-one chat; a group has members and roles.
enum class ChatType : qint32 { Dialog = 0, Group = 1 };

/// The service words of the chat types, compared exactly (with case).
class ChatTypeHelper
{
public:
    /// "group" gives Group; every other text, "dialog" and the empty text included, Dialog.
    static ChatType fromString(const QString& word);
    /// Dialog gives "dialog"; any other value "group".
    static QString toString(ChatType type);
};

} // namespace ChatV2

Q_DECLARE_METATYPE(ChatV2::ChatType)
