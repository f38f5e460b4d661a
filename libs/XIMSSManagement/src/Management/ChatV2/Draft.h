#pragma once

#include "ChatV2/TextObject.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

namespace ChatV2 {

/// The unsent text of a chat.
struct Draft
{
    QString body;
    QList<TextObject> objects;
    /// The message the draft answers; 0 for none.
    qint64 replyId = 0;
    /// When the draft was saved; never written back to the service.
    QDateTime date;

    bool operator==(const Draft& other) const
    {
        return body == other.body && objects == other.objects && replyId == other.replyId && date == other.date;
    }
};

} // namespace ChatV2

Q_DECLARE_METATYPE(ChatV2::Draft)
