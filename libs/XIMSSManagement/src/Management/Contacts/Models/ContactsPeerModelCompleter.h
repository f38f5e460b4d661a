#pragma once

// The completion list of the fields where a contact is typed (recipients, pickers,
// subscription prompts): the distinct contacts of the account's books that match the typed
// text, then an optional status line ("loading...", "more...", "empty"); and the proxy that
// sorts those rows, keeps the status line last and lists each contact once.

#include "Contacts/Models/DistinctContactsPeerModel.h"

#include <QAbstractListModel>
#include <QConcatenateTablesProxyModel>
#include <QPointer>
#include <QSortFilterProxyModel>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// One row telling the state of a completion: nothing, more rows than shown, none, busy, or a
/// failed server search. The row cannot be selected.
class StateStringModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum State { NoState = 0, MoreResults = 1, EmptyResult = 2, Loading = 3, ServerSearchError = 4 };
    Q_ENUM(State)

    explicit StateStringModel(QObject* parent = nullptr);

    State state() const { return m_state; }
    /// Announces row 0 when the state changes.
    void setState(State state);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    State m_state = EmptyResult;
};

class ContactsPeerModelCompleter : public QConcatenateTablesProxyModel
{
    Q_OBJECT

public:
    /// The completion list of @p agent's account: its contacts database first, then the status
    /// line when @p withState. Without a contacts plug-in the list stays empty.
    static ContactsPeerModelCompleter* createContactsPeerModelComleter(
        Kestrune::Environment::XIMSSAgent* agent, bool withState, QObject* parent);

    explicit ContactsPeerModelCompleter(QObject* parent = nullptr);
    ~ContactsPeerModelCompleter() override;

    /// Each setter appends its model as the last source.
    void setContactsModel(DistinctContactsPeerModel* model);
    void setLocalContactsModel(DistinctContactsPeerModel* model);
    void setStateModel(StateStringModel* model);
    DistinctContactsPeerModel* contactsModel() const { return m_contactsModel; }
    DistinctContactsPeerModel* localContactsModel() const { return m_localContactsModel; }
    StateStringModel* stateModel() const { return m_stateModel; }

    int limit() const { return m_limit; }
    /// At most @p limit rows of each source are shown; the sources read one more when there
    /// is a status line, so that it can tell that there are more.
    void setLimit(int limit);
    QString findString() const { return m_findString; }

public Q_SLOTS:
    /// Replaces the local address book's source with a new one on its current database (none
    /// while that database is closed); the new source has no rows until the next search.
    void onReloadLocalContacts();
    /// Searches every source for @p text; an empty text changes nothing.
    void selectFindString(const QString& text);
    /// Lists the first rows of every source without a search text.
    void select();

Q_SIGNALS:
    void dbError(const DBErrorInfo& error);
    void selectStarted();
    void selectFinished();

private Q_SLOTS:
    void updateStateModel();

private:
    void connectSource(DistinctContactsPeerModel* model);
    QList<DistinctContactsPeerModel*> searchModels() const;

    QPointer<DistinctContactsPeerModel> m_contactsModel;
    QPointer<DistinctContactsPeerModel> m_localContactsModel;
    QPointer<StateStringModel> m_stateModel;
    int m_limit = -1;
    QString m_findString;
};

/// Sorts the completion rows by their text with the status line last, and hides a row when
/// an earlier row's text begins with its text (in any case): each contact is listed once,
/// from the first source that holds it.
class DistinctContactsPeerProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit DistinctContactsPeerProxyModel(QObject* parent = nullptr);

    /// Whether a row is a repeat depends on the rows before it: every change of the source
    /// filters all rows again, so that an earlier source answering after a later one still
    /// hides the later one's repeats.
    void setSourceModel(QAbstractItemModel* source) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};
