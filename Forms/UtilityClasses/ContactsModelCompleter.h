#pragma once

// The completer that offers contacts while an address is typed: a QCompleter over the
// contacts completion list of one account, at most 10 rows from each of its sources. It does
// not follow the current account by itself; its owner calls setAgent().

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtWidgets/QCompleter>

class ContactsPeerModelCompleter;
class QAbstractItemView;
class QLineEdit;
namespace Kestrune::Environment {
class XIMSSAgent;
}

class ContactsModelCompleter : public QCompleter
{
    Q_OBJECT

public:
    /// Rows each source of the completion list gives at most.
    static constexpr int RowLimit = 10;

    /// Without a line edit: the owner drives the search itself through model().
    explicit ContactsModelCompleter(QObject* parent = nullptr);
    /// Searches as @p edit's text changes; attaching the completer to it is the caller's.
    ContactsModelCompleter(QLineEdit* edit, QObject* parent);
    ~ContactsModelCompleter() override;

    /// The account whose contacts are offered; null offers nothing.
    void setAgent(Kestrune::Environment::XIMSSAgent* agent);
    Kestrune::Environment::XIMSSAgent* agent() const { return m_agent; }
    /// The current completion list; null without an account.
    ContactsPeerModelCompleter* model() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void init();
    void resetModel(ContactsPeerModelCompleter* model);
    void updateConnections();
    /// The pop-up takes no focus: the keyboard stays in the edited field.
    void setUpPopup();
    /// The pop-up in the current theme's colours.
    void stylePopup();

    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
    QPointer<ContactsPeerModelCompleter> m_model;
    QLineEdit* m_edit = nullptr;
    /// The pop-up as setUpPopup() made it (QCompleter's own filter reports its events here).
    QPointer<QAbstractItemView> m_popup;
    // The last widget of the field's window that had the keyboard (see eventFilter).
    QPointer<QWidget> m_lastFocus;
    // Where the keyboard goes back once a late activation of the closed pop-up is undone.
    QPointer<QWidget> m_refocus;
    QMetaObject::Connection m_search;
    QMetaObject::Connection m_resume;
};
