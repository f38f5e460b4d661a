#pragma once

// Stand-in of the contacts page's address completer, reduced to what the dialogs
// that attach it need: it is configured like the real one and remembers its
// account, but offers no contacts; the contacts page and contact models modules replace it.

#include <QtWidgets/QCompleter>

class QLineEdit;
namespace Kestrune::Environment {
class XIMSSAgent;
}

class ContactsModelCompleter : public QCompleter
{
    Q_OBJECT

public:
    explicit ContactsModelCompleter(QObject* parent = nullptr);
    ContactsModelCompleter(QLineEdit* edit, QObject* parent);

    /// The account whose contacts are offered (null for none).
    void setAgent(Kestrune::Environment::XIMSSAgent* agent) { m_agent = agent; }
    Kestrune::Environment::XIMSSAgent* agent() const { return m_agent; }

private:
    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
};
