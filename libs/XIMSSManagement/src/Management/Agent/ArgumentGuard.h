#pragma once

#include <QDebug>
#include <QDomDocument>
#include <QString>

namespace XIMSS {

/// The warning of a public operation that received an unusable argument, in the form
/// "Input argument '" "<name>" "' is null!" (category "default").
inline void warnArgument(const char* name, const char* ending)
{
    qWarning() << "Input argument '" << QString::fromLatin1(name) << ending;
}

/// Reads @p source into @p document. An empty text is reported as the argument "source", a
/// text that does not parse with the parser's message, line and column; both give false.
inline bool readDocument(const QString& source, QDomDocument& document)
{
    if (source.isEmpty()) {
        warnArgument("source", "' is empty!");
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
