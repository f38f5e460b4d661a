/*
 * Builds a collector's text lines: both collect() overloads go through collectWithName(), which
 * puts the title first and then appends what the derived class's collectHelper() returns. The
 * typed formatValue() overloads turn their value into text and end in the QString one, so the
 * layout and the "-" for empty values are decided in one place.
 */
#include "EnvironmentInfo/CollectInfoBase.h"

#include <cstring>

CollectInfoBase::CollectInfoBase(const QString& name)
    : m_name(name)
{
}

CollectInfoBase::~CollectInfoBase() = default;

QStringList CollectInfoBase::collect() const
{
    return collectWithName(m_name);
}

QStringList CollectInfoBase::collect(const QString& name) const
{
    return collectWithName(name);
}

QStringList CollectInfoBase::collectWithName(const QString& name) const
{
    QStringList lines;
    if (!name.isEmpty()) {
        lines.append(name);
    }
    lines.append(collectHelper());
    return lines;
}

QString CollectInfoBase::name() const
{
    return m_name;
}

QString CollectInfoBase::emptyOrValue(const QString& value, const QString& fallback)
{
    return value.isEmpty() ? fallback : value;
}

QString CollectInfoBase::formatValue(const QString& name, const QString& value)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the name stays as it
    // is instead of taking the value.
    return QStringLiteral("%1: %2").arg(name, emptyOrValue(value, QStringLiteral("-")));
}

QString CollectInfoBase::formatValue(const QString& name, int value)
{
    return formatValue(name, QString::number(value, 10));
}

QString CollectInfoBase::formatValue(const QString& name, unsigned int value)
{
    return formatValue(name, QString::number(value, 10));
}

QString CollectInfoBase::formatValue(const QString& name, long value)
{
    return formatValue(name, QString::number(value, 10));
}

QString CollectInfoBase::formatValue(const QString& name, unsigned long value)
{
    return formatValue(name, QString::number(value, 10));
}

QString CollectInfoBase::formatValue(const QString& name, long long value)
{
    return formatValue(name, QString::number(value, 10));
}

QString CollectInfoBase::formatValue(const QString& name, unsigned long long value)
{
    return formatValue(name, QString::number(value, 10));
}

QString CollectInfoBase::formatValue(const QString& name, double value)
{
    // For example, 1234567.0 becomes "1.23457e+06" and 0.5 stays "0.5".
    return formatValue(name, QString::number(value, 'g', 6));
}

QString CollectInfoBase::formatValue(const QString& name, bool value)
{
    return formatValue(name, value ? QStringLiteral("true") : QStringLiteral("false"));
}

QString CollectInfoBase::formatValue(const QString& name, const QStringList& value)
{
    // An empty list joins to an empty text and so is written as "-".
    return formatValue(name, value.join(QStringLiteral(", ")));
}

QString CollectInfoBase::formatValue(const QString& name, const QByteArray& value)
{
    // The search for a zero byte is bounded by the array's size, so a full buffer without one is
    // taken whole.
    const int length = int(qstrnlen(value.constData(), uint(value.size())));
    return formatValue(name, QString::fromLatin1(value.constData(), length));
}

QString CollectInfoBase::formatValue(const QString& name, const char* value, int length)
{
    if (!value) {
        return formatValue(name, QString());
    }
    // A length of zero or more is taken as given, so the bytes need no terminator then; any
    // negative length, not just -1, measures up to the zero byte.
    return formatValue(name, QString::fromLatin1(value, length < 0 ? int(std::strlen(value)) : length));
}
