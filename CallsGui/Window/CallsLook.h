#pragma once

#include <QString>

/// The style sheets of the calls windows, with the current theme's colours put in for the
/// theme variables ("var(--accent)" and the like).
namespace CallsLook {

/// Makes the sounds and images of the calls windows available (once).
void initResources();

/// Replaces every "var(--name)" of @p sheet by the theme's colour of that name.
QString themed(const QString& sheet);
QString callFormStyleSheet();
QString dialerStyleSheet();
QString historyStyleSheet();
/// The incoming-call dialog: the shared accept and reject buttons and its own gradient.
QString incomingDialogStyleSheet();

} // namespace CallsLook
