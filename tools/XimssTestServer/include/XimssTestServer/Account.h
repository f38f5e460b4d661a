#pragma once

#include "XimssTestServer/SecondFactorMethod.h"

#include <QJsonObject>
#include <QString>
#include <QVector>

namespace XimssTest {

/// An account of the server. Later behaviour (mailboxes, preferences,
/// calendars, ...) adds its own members here and reads its fixture section
/// from `fixture`.
struct Account
{
    QString login;
    QString password;
    QString userName; ///< the session's user name, a mail address
    QString realName;
    QString recoveryEmail;
    QVector<SecondFactorMethod> secondFactor; ///< empty: no second factor
    QJsonObject fixture; ///< the account's whole fixture object
};

} // namespace XimssTest
