#pragma once

// The delivery state of the own user's message, as the chat list and the feed show it; QML
// reads it as "State" of "Kestrune.Message".

#include <QMetaType>
#include <QObject>

class MessageStatus
{
    Q_GADGET

public:
    enum class Value : qint32 { None = 0, InProgress = 1, Delivered = 2, Received = 3, Read = 4 };
    Q_ENUM(Value)
};

Q_DECLARE_METATYPE(MessageStatus::Value)
