#include "Transactions/MessageBase.h"

MessageBase::MessageBase(const QString& id, const QString& name)
    : m_id(id)
    , m_name(name)
{
}

namespace {

/// @p number in decimal, written by hand: a request's id is made for every request.
QString decimalText(quint32 number)
{
    char16_t digits[10];
    int start = 10;
    do {
        digits[--start] = char16_t(u'0' + number % 10);
        number /= 10;
    } while (number != 0);
    return QString(reinterpret_cast<const QChar*>(digits + start), 10 - start);
}

} // namespace

MessageBase::MessageBase(quint32 number, const QString& name)
    : m_id(decimalText(number))
    , m_name(name)
    , m_number(number)
    , m_hasNumber(true)
{
}

MessageBase::~MessageBase() = default;

QString MessageBase::printableName() const
{
    return m_name;
}

void MessageBase::replaceID(const QString& id)
{
    m_id = id;
    m_hasNumber = false;
}
