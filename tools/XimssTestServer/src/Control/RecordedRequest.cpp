/*
 * Reads the XIMSS requests out of a recorded body, parsing it anew on each call and keeping order
 * and repeats.
 */
#include "XimssTestServer/RecordedRequest.h"

#include <QStringList>

namespace XimssTest {

QVector<XmlElement> RecordedRequest::ximssRequests() const
{
    return XmlElement::parse(request.body).children();
}

QStringList RecordedRequest::ximssTags() const
{
    QStringList tags;
    for (const XmlElement& element : ximssRequests()) {
        tags.append(element.name());
    }
    return tags;
}

} // namespace XimssTest
