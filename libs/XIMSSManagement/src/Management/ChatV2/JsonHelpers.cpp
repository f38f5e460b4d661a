#include "ChatV2/JsonHelpers.h"

#include <LibAssertion/Assert.h>

#include <QCborArray>
#include <QLocale>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ChatV2 {

namespace {

std::string convertFailed(const char* from, const char* to)
{
    return QStringLiteral("Convert %1 to %2 failed!").arg(QLatin1String(from), QLatin1String(to)).toStdString();
}

char hexDigit(uint value)
{
    return static_cast<char>(value < 10 ? '0' + value : 'a' + value - 10);
}

void appendEscapedUnit(QByteArray& out, ushort unit)
{
    out += "\\u";
    out += hexDigit((unit >> 12) & 0xf);
    out += hexDigit((unit >> 8) & 0xf);
    out += hexDigit((unit >> 4) & 0xf);
    out += hexDigit(unit & 0xf);
}

void appendString(QByteArray& out, const QString& text)
{
    out += '"';
    const ushort* unit = text.utf16();
    const ushort* const end = unit + text.size();
    while (unit != end) {
        const ushort u = *unit++;
        if (u < 0x80) {
            if (u < 0x20 || u == '"' || u == '\\') {
                out += '\\';
                switch (u) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '\b':
                    out += 'b';
                    break;
                case '\f':
                    out += 'f';
                    break;
                case '\n':
                    out += 'n';
                    break;
                case '\r':
                    out += 'r';
                    break;
                case '\t':
                    out += 't';
                    break;
                default:
                    out += "u00";
                    out += hexDigit(u >> 4);
                    out += hexDigit(u & 0xf);
                }
            } else {
                out += static_cast<char>(u);
            }
            continue;
        }
        uint codePoint = u;
        if (QChar::isHighSurrogate(u)) {
            if (unit == end || !QChar::isLowSurrogate(*unit)) {
                appendEscapedUnit(out, u);
                continue;
            }
            codePoint = QChar::surrogateToUcs4(u, *unit++);
        } else if (QChar::isLowSurrogate(u)) {
            appendEscapedUnit(out, u);
            continue;
        }
        if (codePoint < 0x800) {
            out += static_cast<char>(0xc0 | (codePoint >> 6));
        } else if (codePoint < 0x10000) {
            out += static_cast<char>(0xe0 | (codePoint >> 12));
            out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (codePoint >> 18));
            out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3f));
        }
        out += static_cast<char>(0x80 | (codePoint & 0x3f));
    }
    out += '"';
}

void appendDouble(QByteArray& out, double value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // As Qt writes it: integral values below 2^53 without exponent or fraction.
    constexpr double exactLimit = 9007199254740992.0;
    if (std::abs(value) < exactLimit && std::trunc(value) == value) {
        out += QByteArray::number(static_cast<qint64>(value));
        return;
    }
    out += QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

void appendValue(QByteArray& out, const QCborValue& value);

void appendMap(QByteArray& out, const QCborMap& map)
{
    std::vector<std::pair<QString, QCborValue>> members;
    members.reserve(static_cast<std::size_t>(map.size()));
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        members.emplace_back(it.key().toString(), it.value());
    }
    std::stable_sort(
        members.begin(), members.end(), [](const auto& left, const auto& right) { return left.first < right.first; });
    out += '{';
    bool first = true;
    for (const auto& member : members) {
        if (!first) {
            out += ',';
        }
        first = false;
        appendString(out, member.first);
        out += ':';
        appendValue(out, member.second);
    }
    out += '}';
}

void appendValue(QByteArray& out, const QCborValue& value)
{
    switch (value.type()) {
    case QCborValue::Integer:
        out += QByteArray::number(value.toInteger());
        return;
    case QCborValue::Double:
        appendDouble(out, value.toDouble());
        return;
    case QCborValue::True:
        out += "true";
        return;
    case QCborValue::False:
        out += "false";
        return;
    case QCborValue::String:
        appendString(out, value.toString());
        return;
    case QCborValue::Array: {
        out += '[';
        bool first = true;
        for (const QCborValue& element : value.toArray()) {
            if (!first) {
                out += ',';
            }
            first = false;
            appendValue(out, element);
        }
        out += ']';
        return;
    }
    case QCborValue::Map:
        appendMap(out, value.toMap());
        return;
    default:
        // Null, undefined and the types JSON lacks.
        out += "null";
        return;
    }
}

/// Qt turns a double outside the 64-bit range into a saturated or wrapped number and calls
/// that a success; such a value does not convert here.
bool doubleInRange(const QVariant& variant, double low, double high)
{
    if (variant.userType() != QMetaType::Double) {
        return true;
    }
    const double value = variant.toDouble();
    return value >= low && value < high;
}

constexpr double twoTo63 = 9223372036854775808.0;
constexpr double twoTo64 = 18446744073709551616.0;

} // namespace

qint64 JsonHelpers::toQInt64(const QJsonValue& value, qint64 defaultValue)
{
    if (value.isUndefined()) {
        return defaultValue;
    }
    const QVariant variant = value.toVariant();
    LibAssertion::Assert(
        !variant.isNull(), "!variant.isNull()", convertFailed("QJsonValue", "QVariant"), LIBASSERTION_LOCATION);
    if (variant.isNull()) {
        return defaultValue;
    }
    bool ok = false;
    qint64 result = variant.toLongLong(&ok);
    ok = ok && doubleInRange(variant, -twoTo63, twoTo63);
    LibAssertion::Assert(ok, "ok", convertFailed("QVariant", "qint64"), LIBASSERTION_LOCATION);
    return ok ? result : defaultValue;
}

std::optional<quint64> JsonHelpers::toUnsignedInt64(const QJsonValue& value)
{
    if (value.isUndefined()) {
        return std::nullopt;
    }
    const QVariant variant = value.toVariant();
    LibAssertion::Assert(
        !variant.isNull(), "!variant.isNull()", convertFailed("QJsonValue", "QVariant"), LIBASSERTION_LOCATION);
    if (variant.isNull()) {
        return std::nullopt;
    }
    bool ok = false;
    const quint64 result = variant.toULongLong(&ok);
    // A negative number is no size or count: Qt would wrap it to a huge one.
    bool signedOk = false;
    const bool negative = variant.toLongLong(&signedOk) < 0 && signedOk;
    ok = ok && !negative && doubleInRange(variant, 0.0, twoTo64);
    LibAssertion::Assert(ok, "ok", convertFailed("QVariant", "quint64"), LIBASSERTION_LOCATION);
    if (!ok) {
        return std::nullopt;
    }
    return result;
}

QByteArray JsonHelpers::toCompactJson(const QCborMap& object)
{
    QByteArray out;
    appendMap(out, object);
    return out;
}

QByteArray JsonHelpers::toCompactJson(const QCborValue& value)
{
    QByteArray out;
    appendValue(out, value);
    return out;
}

} // namespace ChatV2
