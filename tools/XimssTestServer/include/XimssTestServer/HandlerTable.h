#pragma once

#include <QHash>
#include <QString>
#include <functional>

namespace XimssTest {

class RequestContext;

using RequestHandler = std::function<void(RequestContext&)>;

enum class HandlerScope {
    Session, ///< requests in a package POSTed to "/Session/<id>/sync"
    PreSession, ///< requests POSTed to "/ximsslogin/" without a session
};

/// The server's XIMSS behaviour, one handler per request tag and scope. Each
/// area of behaviour registers its requests once (see BuiltinHandlers.cpp);
/// tests may replace a handler.
class HandlerTable
{
public:
    /// Registers (or replaces) the handler of @p tag in @p scope.
    void add(const QString& tag, const RequestHandler& handler, HandlerScope scope = HandlerScope::Session);
    /// The handler of @p tag in @p scope, or null.
    const RequestHandler* find(const QString& tag, HandlerScope scope) const;

private:
    QHash<QString, RequestHandler> m_session;
    QHash<QString, RequestHandler> m_preSession;
};

} // namespace XimssTest
