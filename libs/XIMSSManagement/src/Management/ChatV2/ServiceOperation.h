#pragma once

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace ChatV2 {

/// The system content of a service message (a member added, the subject changed, ...): the
/// attributes of the service's object by their raw keys. A message is a service message
/// exactly when its operation is valid.
class ServiceOperation
{
public:
    enum class Attribute : qint32 {
        Type = 0,
        Subject = 1,
        OldSubject = 2,
        UserName = 3,
        RealName = 4,
        RemovedBy = 5,
        MsgId = 6,
        HasFiles = 7,
        Text = 8,
        Deleted = 9,
    };

    enum class Type : qint32 {
        Unknown = 0,
        GroupCreated = 1,
        UserAdded = 2,
        UserJoined = 3,
        UserLeft = 4,
        UserRemoved = 5,
        PhotoChanged = 6,
        SubjectChanged = 7,
        MessagePinned = 8,
        MessageUnpinned = 9,
        ConfCreated = 10,
        ConfRemoved = 11,
    };

    /// The kind named by the attribute "type" (exact, with case); Unknown for any other word.
    Type type() const;
    /// The value under the attribute's key; invalid when absent or for a value outside the enumeration.
    QVariant attribute(Attribute attribute) const;
    void setAttribute(Attribute attribute, const QVariant& value);
    QVariant rawAttribute(const QString& key) const { return m_attributes.value(key); }
    void setRawAttribute(const QString& key, const QVariant& value) { m_attributes.insert(key, value); }
    QMap<QString, QVariant> attributes() const { return m_attributes; }
    /// At least one attribute is held.
    bool isValid() const { return !m_attributes.isEmpty(); }

    /// The key of @p attribute; empty for a value outside the enumeration.
    static QString attributeName(Attribute attribute);

    bool operator==(const ServiceOperation& other) const { return m_attributes == other.m_attributes; }

private:
    QMap<QString, QVariant> m_attributes;
};

} // namespace ChatV2

Q_DECLARE_METATYPE(ChatV2::ServiceOperation)
