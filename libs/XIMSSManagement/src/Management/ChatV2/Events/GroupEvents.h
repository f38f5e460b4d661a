#pragma once

// The replies that tell a group's member rights and parameters: the values set for the
// group (custom) beside the server's defaults.

#include "ChatV2/Events/EventBase.h"
#include "ChatV2/GroupRights.h"

#include <QMap>
#include <QMetaType>
#include <QString>

namespace ChatV2 {

namespace detail {

/// The values set for a group beside the server's defaults, by right or parameter. Only the
/// word "allow" (with case) grants; an empty custom word sets nothing.
template <typename Key>
class AllowTable
{
public:
    void setCustom(Key key, const QString& word)
    {
        if (!word.isEmpty()) {
            m_custom.insert(key, word == QLatin1String("allow"));
        }
    }
    void setDefault(Key key, const QString& word) { m_defaults.insert(key, word == QLatin1String("allow")); }
    bool hasCustom(Key key) const { return m_custom.contains(key); }
    bool custom(Key key) const { return m_custom.value(key, false); }
    bool byDefault(Key key) const { return m_defaults.value(key, false); }
    bool effective(Key key) const { return hasCustom(key) ? custom(key) : byDefault(key); }

private:
    QMap<Key, bool> m_custom;
    QMap<Key, bool> m_defaults;
};

} // namespace detail

/// "groupRights". A right absent from the custom values falls back to the default, and a
/// right absent from both is not granted.
class GroupRightsEvent : public SyncEventBase
{
public:
    EventType type() const override { return EventType::GroupRights; }

    /// Records the custom value of @p right, true exactly when @p word is "allow" (with case);
    /// an empty word records nothing.
    void setCustomRight(GroupRight right, QString word) { m_rights.setCustom(right, word); }
    /// Records the default value, true exactly when @p word is "allow"; also for an empty word.
    void setDefaultRight(GroupRight right, QString word) { m_rights.setDefault(right, word); }

    bool hasCustomRight(GroupRight right) const { return m_rights.hasCustom(right); }
    /// The custom value; reported and false when there is none.
    bool customRight(GroupRight right) const;
    /// The default value; false when there is none.
    bool defaultRight(GroupRight right) const { return m_rights.byDefault(right); }
    /// The custom value when there is one, else the default.
    bool effectiveRight(GroupRight right) const { return m_rights.effective(right); }

private:
    detail::AllowTable<GroupRight> m_rights;
};

/// "groupParams": the same model over the group parameters.
class GroupParamsEvent : public SyncEventBase
{
public:
    EventType type() const override { return EventType::GroupParams; }

    void setCustomParam(GroupParam param, const QString& word) { m_params.setCustom(param, word); }
    void setDefaultParam(GroupParam param, const QString& word) { m_params.setDefault(param, word); }

    bool hasCustomParam(GroupParam param) const { return m_params.hasCustom(param); }
    bool customParam(GroupParam param) const;
    bool defaultParam(GroupParam param) const { return m_params.byDefault(param); }
    bool effectiveParam(GroupParam param) const { return m_params.effective(param); }

private:
    detail::AllowTable<GroupParam> m_params;
};

} // namespace ChatV2

Q_DECLARE_METATYPE(ChatV2::GroupRightsEvent)
Q_DECLARE_METATYPE(ChatV2::GroupParamsEvent)
