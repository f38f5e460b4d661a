#pragma once

#include <QtCore/QFlags>
#include <QtCore/QMetaType>

/// What the sign-in dialog shows. The pages report these through their state signal; only
/// the dialog turns them into its current page and header texts.
enum class AuthorizationState {
    Login = 0x1, ///< the sign-in page
    X2AuthStart = 0x2, ///< the two-factor start page
    X2AuthConfirm = 0x4, ///< the two-factor code page
    RecoverPassword = 0x8, ///< the password-recovery page
    Error = 0x10, ///< the reported text in the theme's error colour
};
Q_DECLARE_FLAGS(AuthorizationStates, AuthorizationState)
Q_DECLARE_OPERATORS_FOR_FLAGS(AuthorizationStates)
Q_DECLARE_METATYPE(AuthorizationStates)
