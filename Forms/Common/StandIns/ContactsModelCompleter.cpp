/*
 * Sets up a completer whose popup lists the model's entries unfiltered, and optionally attaches it
 * to a line edit.
 */
#include "StandIns/ContactsModelCompleter.h"

#include <QtWidgets/QLineEdit>

ContactsModelCompleter::ContactsModelCompleter(QObject* parent)
    : QCompleter(parent)
{
    setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    setModelSorting(QCompleter::UnsortedModel);
    setMaxVisibleItems(11);
    setCompletionRole(Qt::DisplayRole);
}

// A null edit is accepted and leaves the completer unattached. The edit does not become its owner;
// the parent does.
ContactsModelCompleter::ContactsModelCompleter(QLineEdit* edit, QObject* parent)
    : ContactsModelCompleter(parent)
{
    if (edit) {
        edit->setCompleter(this);
    }
}
