/*
 * Turns parsed JSON values into 64-bit integers and dates, and CBOR values into compact JSON text.
 * The integer readers go through QVariant and check range and sign themselves; a value that fails
 * is reported through LibAssertion and the caller gets its default or an empty optional. Dates go
 * first to a strict parser for one fixed layout and then, if that declines, to Qt. The writer
 * appends to a single byte array, with appendValue and appendMap calling each other down nested
 * values.
 */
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

// Expects 0 to 15, so callers mask or shift first; 11 gives 'b', lower case.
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
            // An unpaired high surrogate is escaped alone. The unit after it is not consumed, so
            // the next pass handles it as an ordinary character.
            if (unit == end || !QChar::isLowSurrogate(*unit)) {
                appendEscapedUnit(out, u);
                continue;
            }
            // Takes the low half too, so the loop moves on by two units: d83d de00 becomes code
            // point 0x1f600.
            codePoint = QChar::surrogateToUcs4(u, *unit++);
        } else if (QChar::isLowSurrogate(u)) {
            appendEscapedUnit(out, u);
            continue;
        }
        // The branches write the lead byte and the middle bytes; the last byte is the same for all
        // lengths and follows below them. 0x20ac takes the second branch and gives e2 82, then ac.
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
    // JSON has no form for infinity or NaN.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // As Qt writes it: integral values below 2^53 without exponent or fraction.
    constexpr double exactLimit = 9007199254740992.0;
    // The limit is tested first, so the cast to qint64 cannot overflow. 3.0 is written as 3, while
    // 2.5 goes on to the shortest form that reads back as the same double.
    if (std::abs(value) < exactLimit && std::trunc(value) == value) {
        out += QByteArray::number(static_cast<qint64>(value));
        return;
    }
    out += QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

// Declared ahead because appendMap needs it for the member values, and it needs appendMap for
// nested maps.
void appendValue(QByteArray& out, const QCborValue& value);

void appendMap(QByteArray& out, const QCborMap& map)
{
    // A QCborMap keeps its own order, so the members are copied out to be sorted. A key that is
    // not a string becomes an empty one here, since toString() does not convert.
    std::vector<std::pair<QString, QCborValue>> members;
    members.reserve(static_cast<std::size_t>(map.size()));
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        members.emplace_back(it.key().toString(), it.value());
    }
    // Compares the keys by their UTF-16 units, so upper case comes before lower case. Being
    // stable, it leaves members with equal keys in the order the map had them.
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
        // Goes straight from the 64-bit integer to text, so 9007199254740993 keeps its last digit,
        // which a double would lose.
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
    // Integers and text are left to the ok flag of their own conversion.
    if (variant.userType() != QMetaType::Double) {
        return true;
    }
    const double value = variant.toDouble();
    // The upper bound is exclusive because 2^63 and 2^64 are one past the largest qint64 and
    // quint64.
    return value >= low && value < high;
}

// Powers of two are exact as doubles; 2^63 - 1 is not and would round up to 2^63.
constexpr double twoTo63 = 9223372036854775808.0;
constexpr double twoTo64 = 18446744073709551616.0;

} // namespace

qint64 JsonHelpers::toQInt64(const QJsonValue& value, qint64 defaultValue)
{
    // A missing key reads as undefined and is an ordinary case, unlike an explicit null, which is
    // reported below.
    if (value.isUndefined()) {
        return defaultValue;
    }
    // The reports' texts are built only when a check fails: this runs for every id read.
    const QVariant variant = value.toVariant();
    if (variant.isNull()) {
        LibAssertion::Assert(
            false, "!variant.isNull()", convertFailed("QJsonValue", "QVariant"), LIBASSERTION_LOCATION);
        return defaultValue;
    }
    bool ok = false;
    const qint64 result = variant.toLongLong(&ok);
    // The low bound is inclusive: -2^63 is itself a valid qint64.
    if (!ok || !doubleInRange(variant, -twoTo63, twoTo63)) {
        LibAssertion::Assert(false, "ok", convertFailed("QVariant", "qint64"), LIBASSERTION_LOCATION);
        return defaultValue;
    }
    return result;
}

std::optional<quint64> JsonHelpers::toUnsignedInt64(const QJsonValue& value)
{
    if (value.isUndefined()) {
        return std::nullopt;
    }
    const QVariant variant = value.toVariant();
    if (variant.isNull()) {
        LibAssertion::Assert(
            false, "!variant.isNull()", convertFailed("QJsonValue", "QVariant"), LIBASSERTION_LOCATION);
        return std::nullopt;
    }
    bool ok = false;
    const quint64 result = variant.toULongLong(&ok);
    // A negative number is no size or count: Qt would wrap it to a huge one.
    bool signedOk = false;
    // The call on the left fills signedOk before it is read on the right. Text above the signed
    // range, such as 18446744073709551615, fails the signed conversion and so is not taken for
    // negative.
    const bool negative = variant.toLongLong(&signedOk) < 0 && signedOk;
    // The bound of 0.0 also refuses a double such as -0.4, which rounds to 0 and passes the sign
    // test.
    if (!ok || negative || !doubleInRange(variant, 0.0, twoTo64)) {
        LibAssertion::Assert(false, "ok", convertFailed("QVariant", "quint64"), LIBASSERTION_LOCATION);
        return std::nullopt;
    }
    return result;
}

namespace {

/// Reads @p count decimal digits at @p at; -1 when they are not all digits.
int digits(const QChar* text, int at, int count)
{
    // Does no bounds check: the caller must know that count characters exist from at on. "07"
    // gives 7.
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const ushort c = text[at + i].unicode();
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

bool matchesAt(const QChar* text, int at, const char* word)
{
    // Compares as many characters as word has, case included, and relies on the caller for the
    // text being that long.
    for (int i = 0; word[i]; ++i) {
        if (text[at + i].unicode() != static_cast<uchar>(word[i])) {
            return false;
        }
    }
    return true;
}

/// "[Www, ]D[D] Mmm YYYY HH:MM[:SS] +HHMM" and nothing else; a null QDateTime otherwise.
QDateTime serviceDate(const QString& text)
{
    static const char* const weekdays[] = { "Mon, ", "Tue, ", "Wed, ", "Thu, ", "Fri, ", "Sat, ", "Sun, " };
    static const char* const months[]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const QChar* c = text.constData();
    const int size = text.size();
    int at = 0;
    // The size test comes first, as both c[3] and the five characters of a weekday entry are read.
    // Text without a comma there is taken to start with the day.
    if (size >= 5 && c[3] == QLatin1Char(',')) {
        bool known = false;
        for (const char* weekday : weekdays) {
            known = known || matchesAt(c, 0, weekday);
        }
        if (!known) {
            return QDateTime();
        }
        at = 5;
    }
    // Day: one or two digits, then a blank.
    const int dayDigits = (at + 1 < size && c[at + 1] == QLatin1Char(' ')) ? 1 : 2;
    // The rest is fixed: " Mmm YYYY HH:MM" then ":SS" or not, then " +HHMM".
    const int rest = at + dayDigits;
    // 24 is 15 for " Mmm YYYY HH:MM", 3 for ":SS" and 6 for " +HHMM"; without seconds it is 21.
    // "Tue, 29 Dec 2026 10:00:00 +0100" has 31 characters and rest 7, so it has seconds.
    const bool seconds = size == rest + 24;
    // With the length settled here, the fixed positions read below all lie inside the text.
    if (size != rest + 24 && size != rest + 21) {
        return QDateTime();
    }
    const int day = digits(c, at, dayDigits);
    int month = 0;
    for (int m = 0; m < 12 && month == 0; ++m) {
        if (matchesAt(c, rest + 1, months[m])) {
            month = m + 1;
        }
    }
    const int year = digits(c, rest + 5, 4);
    const int hour = digits(c, rest + 10, 2);
    const int minute = digits(c, rest + 13, 2);
    const int second = seconds ? digits(c, rest + 16, 2) : 0;
    // Index of the sign; the four zone digits follow it.
    const int zone = seconds ? rest + 19 : rest + 16;
    const ushort sign = c[zone].unicode();
    const int zoneHours = digits(c, zone + 1, 2);
    const int zoneMinutes = digits(c, zone + 3, 2);
    // The fields were read before the separators are checked, which is harmless because a field
    // that is not all digits is -1 and is refused here.
    if (c[rest] != QLatin1Char(' ') || c[rest + 4] != QLatin1Char(' ') || c[rest + 9] != QLatin1Char(' ')
        || c[rest + 12] != QLatin1Char(':') || (seconds && c[rest + 15] != QLatin1Char(':'))
        || c[zone - 1] != QLatin1Char(' ') || (sign != '+' && sign != '-') || day < 0 || month == 0 || year < 0
        || hour < 0 || minute < 0 || second < 0 || zoneHours < 0 || zoneHours > 23 || zoneMinutes < 0
        || zoneMinutes > 59) {
        return QDateTime();
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    // Catches what the digit tests let through, such as 31 Feb or hour 24. A zone of -0000 is
    // declined as well, which leaves its reading to Qt.
    if (!date.isValid() || !time.isValid() || (sign == '-' && zoneHours == 0 && zoneMinutes == 0)) {
        return QDateTime();
    }
    // +0100 gives 3600 and -0530 gives -19800; the sign applies to hours and minutes together.
    const int offset = (sign == '-' ? -1 : 1) * (zoneHours * 3600 + zoneMinutes * 60);
    return offset == 0 ? QDateTime(date, time, Qt::UTC) : QDateTime(date, time, Qt::OffsetFromUTC, offset);
}

} // namespace

QDateTime JsonHelpers::toDateTime(const QString& text)
{
    if (text.isEmpty()) {
        return QDateTime();
    }
    const QDateTime direct = serviceDate(text);
    // An invalid result from serviceDate means only that the text is not in the strict form, so Qt
    // still gets its turn; the returned date is invalid only when both decline.
    return direct.isValid() ? direct : QDateTime::fromString(text, Qt::RFC2822Date);
}

QByteArray JsonHelpers::toCompactJson(const QCborMap& object)
{
    QByteArray out;
    appendMap(out, object);
    return out;
}

// Accepts any value at the top level, so a bare array, string or number can be written too.
QByteArray JsonHelpers::toCompactJson(const QCborValue& value)
{
    QByteArray out;
    appendValue(out, value);
    return out;
}

} // namespace ChatV2
