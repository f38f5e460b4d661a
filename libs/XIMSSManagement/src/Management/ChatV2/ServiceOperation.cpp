/*
 * Maps between enumerators and the service's words through two tables indexed by enumerator value,
 * and uses the resulting keys to read and write one attribute map. The kind is not stored
 * separately: type() works it out from the map on each call.
 */
#include "ChatV2/ServiceOperation.h"

#include <array>

namespace ChatV2 {

namespace {

constexpr std::array<const char*, 10> attributeKeys { "type", "subject", "oldSubject", "userName", "realName",
    "removedBy", "msgID", "hasFiles", "text", "deleted" };

// Positions must match the Type values: "userLeft" at index 4 gives UserLeft. Index 0 stands for
// Unknown and has no word, so the search starts at 1.
constexpr std::array<const char*, 12> typeWords { nullptr, "groupCreated", "userAdded", "userJoined", "userLeft",
    "userRemoved", "photoChanged", "subjectChanged", "messagePinned", "messageUnpinned", "confCreated", "confRemoved" };

} // namespace

QString ServiceOperation::attributeName(Attribute attribute)
{
    const auto index = static_cast<qint32>(attribute);
    if (index < 0 || static_cast<std::size_t>(index) >= attributeKeys.size()) {
        return QString();
    }
    return QString::fromLatin1(attributeKeys[static_cast<std::size_t>(index)]);
}

ServiceOperation::Type ServiceOperation::type() const
{
    const QVariant word = m_attributes.value(QStringLiteral("type"));
    // A missing or non-string value is Unknown; numbers are not converted.
    if (word.userType() != QMetaType::QString) {
        return Type::Unknown;
    }
    const QString text = word.toString();
    for (std::size_t i = 1; i < typeWords.size(); ++i) {
        if (text == QLatin1String(typeWords[i])) {
            return static_cast<Type>(i);
        }
    }
    return Type::Unknown;
}

QVariant ServiceOperation::attribute(Attribute attribute) const
{
    const QString key = attributeName(attribute);
    return key.isEmpty() ? QVariant() : m_attributes.value(key);
}

void ServiceOperation::setAttribute(Attribute attribute, const QVariant& value)
{
    const QString key = attributeName(attribute);
    // Without this check an empty key would enter the map and make isValid() true.
    if (!key.isEmpty()) {
        m_attributes.insert(key, value);
    }
}

} // namespace ChatV2
