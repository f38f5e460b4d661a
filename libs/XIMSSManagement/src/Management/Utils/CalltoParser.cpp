/*
 * Matches a link against two fixed prefixes and stores the remainder.
 */
#include "Utils/CalltoParser.h"

#include <QLatin1String>

bool CalltoParser::parse(const QString& link)
{
    // Cleared first, so a failed parse keeps no earlier number.
    m_number.clear();
    for (const QLatin1String scheme : { QLatin1String("tel:"), QLatin1String("callto:") }) {
        if (link.startsWith(scheme) && link.size() > scheme.size()) {
            m_number = link.mid(scheme.size());
            return true;
        }
    }
    return false;
}
