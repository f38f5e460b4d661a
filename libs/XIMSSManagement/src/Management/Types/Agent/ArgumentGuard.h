#pragma once

#include "LibAssertion/ArgumentWarning.h"

#include <QDebug>
#include <QDomDocument>
#include <QString>

namespace XIMSS {

/// Reads @p source into @p document. An empty text is reported as the argument "source", a
/// text that does not parse with the parser's message, line and column; both give false.
inline bool readDocument(const QString& source, QDomDocument& document)
{
    if (source.isEmpty()) {
        LibAssertion::warnInputArgument(QStringLiteral("source"), "' is empty!");
        return false;
    }
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(source, &message, &line, &column)) {
        qCritical().nospace() << "Parse failed! Error message " << message << " Line: " << line
                              << " Column: " << column;
        return false;
    }
    return true;
}

} // namespace XIMSS
