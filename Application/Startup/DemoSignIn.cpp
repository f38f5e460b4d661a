/*
 * Fills the sign-in page and queues its login click, which is dropped if the page is deleted
 * first.
 */
#include "Application/Startup/DemoSignIn.h"

#include "Agent/Connection/DemoServer.h"
#include "Forms/Authorization/AuthFormLogin.h"

#include <QTimer>

void signInToDemoServer(const DemoServer& server, AuthFormLogin* page)
{
    if (!page) {
        return;
    }
    // A host with colons, as in IPv6, is bracketed to keep the port distinct: ::1 and 5222 give
    // [::1]:5222.
    const QString address
        = server.host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(server.host) : server.host;
    page->fill(QStringLiteral("%1:%2").arg(address).arg(server.port), server.login, server.password);
    QTimer::singleShot(0, page, &AuthFormLogin::onLoginClicked);
}
