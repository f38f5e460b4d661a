/*
 * Builds scripted replies: success and error create one, and the chained calls change it in place,
 * appending data or setting the count. XimssTestServer::scriptReply ignores a count of 0.
 */
#include "XimssTestServer/ScriptedReply.h"

namespace XimssTest {

ScriptedReply ScriptedReply::success(const QVector<XmlElement>& data)
{
    ScriptedReply reply;
    reply.data = data;
    return reply;
}

ScriptedReply ScriptedReply::error(int errorNum, const QString& errorText)
{
    ScriptedReply reply;
    reply.errorNum = errorNum;
    reply.errorText = errorText;
    return reply;
}

ScriptedReply& ScriptedReply::withData(const XmlElement& element)
{
    data.append(element);
    return *this;
}

ScriptedReply& ScriptedReply::times(int value)
{
    count = value;
    return *this;
}

ScriptedReply& ScriptedReply::always()
{
    count = -1;
    return *this;
}

} // namespace XimssTest
