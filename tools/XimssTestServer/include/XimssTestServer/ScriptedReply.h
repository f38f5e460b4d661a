#pragma once

#include "XimssTestServer/XmlElement.h"

#include <QString>
#include <QVector>

namespace XimssTest {

/// The answer a test dictates for the next request(s) of one tag, in place of
/// the server's own handling: the data elements (each gets the request's id)
/// and then a "response" with errorNum and errorText when errorNum is not 0.
///   server.scriptReply("folderBrowse", ScriptedReply::error(5, "mailbox is locked"));
struct ScriptedReply
{
    int errorNum = 0;
    QString errorText;
    QVector<XmlElement> data;
    int count = 1; ///< requests it answers; negative: until cleared

    /// An attribute of a data element with this value takes the request's id.
    static inline const QString RequestId = QStringLiteral("{request id}");

    static ScriptedReply success(const QVector<XmlElement>& data = {});
    static ScriptedReply error(int errorNum, const QString& errorText);

    ScriptedReply& withData(const XmlElement& element);
    ScriptedReply& times(int value);
    ScriptedReply& always();
};

} // namespace XimssTest
