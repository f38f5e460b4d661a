#include "Types/Xml/XmlNodeUtils.h"

#include <cctype>
#include <cstdlib>
#include <limits>

namespace XmlNodeUtils {

QString attribute(const XMLNode& node, const char* name)
{
    const char* value = node.getAttribute(name);
    return value ? QString::fromUtf8(value) : QString();
}

QString text(const XMLNode& node, int i)
{
    const char* value = node.getText(i);
    return value ? QString::fromUtf8(value) : QString();
}

QString toXmlString(const XMLNode& node, bool formatted)
{
    int size = 0;
    XMLSTR written = node.createXMLString(formatted ? 1 : 0, &size);
    if (written == nullptr) {
        return QString();
    }
    QString result = QString::fromUtf8(written, size);
    XMLNode::freeXMLString(written);
    return result;
}

qint64 toInt64(const char* text)
{
    if (text == nullptr) {
        return 0;
    }
    const long long value = std::strtoll(text, nullptr, 10);
    return static_cast<qint64>(value); // strtoll saturates on overflow
}

int toInt(const char* text)
{
    const qint64 value = toInt64(text);
    if (value > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (value < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

bool hasDigits(const char* text)
{
    if (text == nullptr) {
        return false;
    }
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) {
        ++p;
    }
    if (*p == '+' || *p == '-') {
        ++p;
    }
    return std::isdigit(static_cast<unsigned char>(*p)) != 0;
}

} // namespace XmlNodeUtils
