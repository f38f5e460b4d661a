#pragma once

#include <QString>
#include <QStringList>

namespace XimssTest {

/// One two-factor method that an account offers at login.
struct SecondFactorMethod
{
    QString type; ///< the method's key, e.g. "sms", "totp", "push"
    QStringList addresses;
    QString humanName;
    QString humanTag;
    QString icon;
    /// The code the user must type. Empty: nothing to type ("x2auth" is
    /// answered without "user"), and the completion with an empty code succeeds.
    QString code;
};

} // namespace XimssTest
