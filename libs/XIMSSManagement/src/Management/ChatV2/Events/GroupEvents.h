#pragma once

// The replies that tell a group's member rights and parameters: the values set for the
// group (custom) beside the server's defaults.

#include "ChatV2/Events/EventBase.h"
#include "ChatV2/GroupRights.h"

#include <QMap>
#include <QMetaType>
#include <QString>

namespace ChatV2 {

/// "groupRights". A right absent from the custom values falls back to the default, and a
/// right absent from both is not granted.
class GroupRightsEvent : public SyncEventBase
{
public:
    EventType type() const override { return EventType::GroupRights; }

    /// Records the custom value of @p right, true exactly when @p word is "allow" (with case);
    /// an empty word records nothing.
    void setCustomRight(GroupRight right, QString word);
    /// Records the default value, true exactly when @p word is "allow"; also for an empty word.
    void setDefaultRight(GroupRight right, QString word);

    bool hasCustomRight(GroupRight right) const { return m_custom.contains(right); }
    /// The custom value; reported and false when there is none.
    bool customRight(GroupRight right) const;
    /// The default value; false when there is none.
    bool defaultRight(GroupRight right) const { return m_defaults.value(right, false); }
    /// The custom value when there is one, else the default.
    bool effectiveRight(GroupRight right) const
    {
        return hasCustomRight(right) ? m_custom.value(right) : defaultRight(right);
    }

private:
    QMap<GroupRight, bool> m_custom;
    QMap<GroupRight, bool> m_defaults;
};

/// "groupParams": the same model over the group parameters.
class GroupParamsEvent : public SyncEventBase
{
public:
    EventType type() const override { return EventType::GroupParams; }

    void setCustomParam(GroupParam param, const QString& word);
    void setDefaultParam(GroupParam param, const QString& word);

    bool hasCustomParam(GroupParam param) const { return m_custom.contains(param); }
    bool customParam(GroupParam param) const;
    bool defaultParam(GroupParam param) const { return m_defaults.value(param, false); }
    bool effectiveParam(GroupParam param) const
    {
        return hasCustomParam(param) ? m_custom.value(param) : defaultParam(param);
    }

private:
    QMap<GroupParam, bool> m_custom;
    QMap<GroupParam, bool> m_defaults;
};

} // namespace ChatV2

Q_DECLARE_METATYPE(ChatV2::GroupRightsEvent)
Q_DECLARE_METATYPE(ChatV2::GroupParamsEvent)
