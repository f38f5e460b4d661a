#pragma once

// The look of the contacts module's page and dialogs in the current colour theme.

#include <QtCore/QString>

class QDialog;
class QPushButton;
class QVBoxLayout;

namespace ContactsStyle {

/// The style sheet of the page and its dialogs: views, toolbar, card, editor and buttons in
/// the theme's colours. Set again when the theme changes.
QString styleSheet();

/// The editor dialogs' button row, added to @p layout: Cancel (rejects @p dialog) and Save,
/// which is returned for its owner to connect.
QPushButton* addSaveCancelRow(QDialog* dialog, QVBoxLayout* layout);

} // namespace ContactsStyle
