#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

namespace ChatV2 {

/// A conference running in a chat.
struct ConferenceData
{
    QString subject;
    QDateTime started;

    bool operator==(const ConferenceData& other) const { return subject == other.subject && started == other.started; }
};

} // namespace ChatV2

Q_DECLARE_METATYPE(ChatV2::ConferenceData)
