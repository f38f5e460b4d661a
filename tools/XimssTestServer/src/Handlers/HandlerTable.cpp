/*
 * Keeps request handlers by tag in one table per scope; add replaces an earlier handler of the
 * same tag, and the pointer find returns holds until that table changes.
 */
#include "XimssTestServer/HandlerTable.h"

namespace XimssTest {

void HandlerTable::add(const QString& tag, const RequestHandler& handler, HandlerScope scope)
{
    (scope == HandlerScope::Session ? m_session : m_preSession).insert(tag, handler);
}

const RequestHandler* HandlerTable::find(const QString& tag, HandlerScope scope) const
{
    const QHash<QString, RequestHandler>& table = scope == HandlerScope::Session ? m_session : m_preSession;
    const auto it = table.constFind(tag);
    return it == table.constEnd() ? nullptr : &it.value();
}

} // namespace XimssTest
