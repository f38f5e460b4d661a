/*
 * Searches depth first, testing an element before its children, so the hit returned is the
 * earliest in document order.
 */
#include "Protocol/XmlSearch.h"

namespace XimssTest {

const XmlElement* findFirst(const XmlElement& element, const QString& name)
{
    if (element.name() == name) {
        return &element;
    }
    for (const XmlElement& child : element.children()) {
        if (const XmlElement* found = findFirst(child, name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace XimssTest
