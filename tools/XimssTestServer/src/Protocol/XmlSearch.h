#pragma once

#include "XimssTestServer/XmlElement.h"

#include <QString>

namespace XimssTest {

/// The first element named @p name in @p element, in document order and @p element itself
/// included, or null. The pointer lives as long as @p element.
const XmlElement* findFirst(const XmlElement& element, const QString& name);

} // namespace XimssTest
