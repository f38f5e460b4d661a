#pragma once

// The look of the contacts module's page and dialogs in the current colour theme.

#include <QtCore/QString>

namespace ContactsStyle {

/// The style sheet of the page and its dialogs: views, toolbar, card, editor and buttons in
/// the theme's colours. Set again when the theme changes.
QString styleSheet();

} // namespace ContactsStyle
