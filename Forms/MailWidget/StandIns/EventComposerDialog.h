#pragma once

// Stand-in of the event composer until the event composer module provides it: a dialog that keeps the
// message it was prefilled from.

#include "Mail/EMail.h"

#include <QtCore/QSharedPointer>
#include <QtWidgets/QDialog>

namespace Kestrune::Environment {
class XIMSSAgent;
}

class EventComposerDialog : public QDialog
{
    Q_OBJECT

public:
    /// A new event dialog for the account; it deletes itself when closed.
    static EventComposerDialog* createEvent(Kestrune::Environment::XIMSSAgent* agent, QWidget* parent);
    void setEmail(QSharedPointer<Kestrune::Mail::EMail> email) { _email = email; }
    QSharedPointer<Kestrune::Mail::EMail> email() const { return _email; }

private:
    explicit EventComposerDialog(QWidget* parent);

    QSharedPointer<Kestrune::Mail::EMail> _email;
};
