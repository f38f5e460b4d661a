/*
 * Feeds one completion list from up to two contact sources and an optional status row. A search
 * text goes from the completer to each DistinctContactsPeerModel, which searches on its own pool;
 * the started and finished signals come back through the connections made in connectSource() and
 * make updateStateModel() work out the status row from the sources together. The limit is shared
 * and is handed out again whenever a source is added. DistinctContactsPeerProxyModel is meant to
 * stand on top of the completer: it hides repeats by their source position and ranks the status
 * row last.
 */
#include "Contacts/Models/ContactsPeerModelCompleter.h"

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Books/LocalAddressBook.h"

StateStringModel::StateStringModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void StateStringModel::setState(State state)
{
    // An unchanged state stays silent, because a dataChanged() makes
    // DistinctContactsPeerProxyModel filter all of its rows again, and updateStateModel() runs at
    // each start and finish of a source.
    if (state == m_state) {
        return;
    }
    m_state = state;
    Q_EMIT dataChanged(index(0), index(0));
}

int StateStringModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant StateStringModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() != 0 || role != Qt::DisplayRole) {
        return {};
    }
    switch (m_state) {
    case MoreResults:
        return tr("more...");
    case EmptyResult:
        return tr("empty");
    case Loading:
        return tr("loading...");
    case ServerSearchError:
        return tr("server search error");
    case NoState:
        break;
    }
    // NoState keeps the row but leaves its text blank. Every text begins with a blank one, so
    // DistinctContactsPeerProxyModel hides the row as soon as a contact row stands before it.
    return QString();
}

Qt::ItemFlags StateStringModel::flags(const QModelIndex& index) const
{
    Q_UNUSED(index)
    return Qt::NoItemFlags;
}

ContactsPeerModelCompleter* ContactsPeerModelCompleter::createContactsPeerModelComleter(
    Kestrune::Environment::XIMSSAgent* agent, bool withState, QObject* parent)
{
    ContactsManager* contacts = agent ? agent->getPlugin<ContactsManager>() : nullptr;
    auto* completer = new ContactsPeerModelCompleter(parent);
    // The account's source has to be added first: the filter proxy keeps the earliest of repeated
    // rows, so a contact that is also in the local address book is shown from the account's
    // database.
    completer->setContactsModel(
        new DistinctContactsPeerModel(contacts ? contacts->getDbEngine() : QSqlDatabase(), completer));
    if (withState) {
        completer->setStateModel(new StateStringModel(completer));
    }
    // Covers a local database that is open already; the connection below covers one that becomes
    // ready later. The local source therefore lands behind the status row, and only the sorting in
    // lessThan() brings that row to the end.
    completer->onReloadLocalContacts();
    connect(LocalAddressBook::instance(), &LocalAddressBook::localDbIsReady, completer,
        &ContactsPeerModelCompleter::onReloadLocalContacts);
    return completer;
}

void ContactsPeerModelCompleter::onReloadLocalContacts()
{
    if (DistinctContactsPeerModel* old = m_localContactsModel) {
        // Cleared before the removal, since removeSourceModel() announces removed rows and a
        // receiver that asks for the local source then must not get the outgoing one.
        m_localContactsModel = nullptr;
        removeSourceModel(old);
        old->disconnect(this);
        old->setParent(nullptr);
        // The old model's destructor waits for its search threads, so it is left to the event loop
        // instead of holding up this call.
        old->deleteLater();
    }
    const QSqlDatabase local = LocalAddressBook::instance()->dbEngine();
    if (local.isOpen()) {
        setLocalContactsModel(new DistinctContactsPeerModel(local, this));
    }
}

ContactsPeerModelCompleter::ContactsPeerModelCompleter(QObject* parent)
    : QConcatenateTablesProxyModel(parent)
{
}

ContactsPeerModelCompleter::~ContactsPeerModelCompleter()
{
    // The sources go after the proxy has let go of them.
    for (DistinctContactsPeerModel* model : searchModels()) {
        // Without a parent the model is no longer deleted as a child by the QObject destructor;
        // deleteLater() destroys it from the event loop, where its destructor waits for its pool.
        // The status model is not among searchModels() and goes with its own parent.
        model->disconnect(this);
        model->setParent(nullptr);
        model->deleteLater();
    }
}

// Gives the live sources, account before local book. The QPointers turn null when a model is
// destroyed elsewhere, so callers need no null check of their own.
QList<DistinctContactsPeerModel*> ContactsPeerModelCompleter::searchModels() const
{
    QList<DistinctContactsPeerModel*> models;
    for (DistinctContactsPeerModel* model : { m_contactsModel.data(), m_localContactsModel.data() }) {
        if (model) {
            models << model;
        }
    }
    return models;
}

void ContactsPeerModelCompleter::connectSource(DistinctContactsPeerModel* model)
{
    // Slots run in the order they were connected. The model's constructor connected its own busy
    // flag first, so isSelected() is already up to date when updateStateModel() reads it.
    connect(model, &DistinctContactsPeerModel::selectStarted, this, &ContactsPeerModelCompleter::selectStarted);
    connect(model, &DistinctContactsPeerModel::selectFinished, this, &ContactsPeerModelCompleter::selectFinished);
    connect(model, &DistinctContactsPeerModel::selectStarted, this, &ContactsPeerModelCompleter::updateStateModel);
    connect(model, &DistinctContactsPeerModel::selectFinished, this, &ContactsPeerModelCompleter::updateStateModel);
    connect(model, &DistinctContactsPeerModel::dbError, this, &ContactsPeerModelCompleter::dbError);
    addSourceModel(model);
}

void ContactsPeerModelCompleter::setContactsModel(DistinctContactsPeerModel* model)
{
    m_contactsModel = model;
    connectSource(model);
    // Must follow the assignment of m_contactsModel: setLimit() reaches the new source through
    // searchModels(), which reads that member.
    setLimit(m_limit);
}

void ContactsPeerModelCompleter::setLocalContactsModel(DistinctContactsPeerModel* model)
{
    m_localContactsModel = model;
    connectSource(model);
    setLimit(m_limit);
}

void ContactsPeerModelCompleter::setStateModel(StateStringModel* model)
{
    m_stateModel = model;
    addSourceModel(model);
    // Handed out again because the presence of a status row changes how many rows the sources have
    // to read.
    setLimit(m_limit);
}

void ContactsPeerModelCompleter::setLimit(int limit)
{
    m_limit = limit;
    // With a limit of 10 and a status row each source reads up to 11 rows; an eleventh row tells
    // updateStateModel() that there is more than the limit. The new number counts from the next
    // search on, and rows already listed stay.
    const int each = m_stateModel ? limit + 1 : limit;
    for (DistinctContactsPeerModel* model : searchModels()) {
        model->setLimit(each);
    }
}

void ContactsPeerModelCompleter::selectFindString(const QString& text)
{
    // Stopped here because the sources take an empty text as an order to clear their rows.
    if (text.isEmpty()) {
        return;
    }
    m_findString = text;
    for (DistinctContactsPeerModel* model : searchModels()) {
        model->selectFindString(text);
    }
}

void ContactsPeerModelCompleter::select()
{
    m_findString.clear();
    for (DistinctContactsPeerModel* model : searchModels()) {
        model->select();
    }
}

void ContactsPeerModelCompleter::updateStateModel()
{
    if (!m_stateModel) {
        return;
    }
    const QList<DistinctContactsPeerModel*> models = searchModels();
    bool busy = false;
    bool any = false;
    bool more = false;
    for (DistinctContactsPeerModel* model : models) {
        busy = busy || model->isSelected();
        any = any || model->rowCount() > 0;
        more = more || model->rowCount() > m_limit;
    }
    // The order of the tests sets the precedence: one busy source is enough for Loading, even if
    // another has answered, and EmptyResult needs all sources idle and without rows.
    if (busy) {
        m_stateModel->setState(StateStringModel::Loading);
    } else if (!any) {
        m_stateModel->setState(StateStringModel::EmptyResult);
    } else if (more) {
        m_stateModel->setState(StateStringModel::MoreResults);
    } else {
        m_stateModel->setState(StateStringModel::NoState);
    }
}

DistinctContactsPeerProxyModel::DistinctContactsPeerProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

void DistinctContactsPeerProxyModel::setSourceModel(QAbstractItemModel* source)
{
    // Drops the refilter connections to the former source, which would otherwise go on triggering
    // this proxy.
    if (sourceModel()) {
        sourceModel()->disconnect(this);
    }
    QSortFilterProxyModel::setSourceModel(source);
    if (!source) {
        return;
    }
    // After the base's own handlers, so the rows are in place when they are filtered again.
    const auto refilter = [this] { invalidateFilter(); };
    connect(source, &QAbstractItemModel::rowsInserted, this, refilter);
    connect(source, &QAbstractItemModel::rowsRemoved, this, refilter);
    connect(source, &QAbstractItemModel::modelReset, this, refilter);
    connect(source, &QAbstractItemModel::dataChanged, this, refilter);
}

// QSortFilterProxyModel asks this only after sort() was called. The status row is recognised by
// the model behind it, not by its text, and is never less than another row, which puts it last in
// ascending order. With a source that is not a completer all rows rank equal.
bool DistinctContactsPeerProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const auto* completer = qobject_cast<const ContactsPeerModelCompleter*>(sourceModel());
    if (!completer) {
        return false;
    }
    const QAbstractItemModel* status = completer->stateModel();
    if (status && completer->mapToSource(left).model() == status) {
        return false;
    }
    if (status && completer->mapToSource(right).model() == status) {
        return true;
    }
    return left.data().toString() < right.data().toString();
}

bool DistinctContactsPeerProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (sourceParent.isValid()) {
        return true;
    }
    const QAbstractItemModel* source = sourceModel();
    if (!source) {
        return false;
    }
    const QModelIndex index = source->index(sourceRow, 0, sourceParent);
    if (!index.isValid()) {
        return false;
    }
    // MatchWrap lets the search that starts at this row go on from row 0, and -1 asks for every
    // hit, so earlier rows are found too. The row itself is also a hit, hence the strict
    // comparison below. With "Anna" in row 0 and "ann" in row 3, row 3 is hidden; with the two
    // swapped both stay, as "ann" does not begin with "Anna".
    const QModelIndexList hits
        = source->match(index, Qt::DisplayRole, index.data(), -1, Qt::MatchStartsWith | Qt::MatchWrap);
    for (const QModelIndex& hit : hits) {
        if (hit.row() < sourceRow) {
            return false;
        }
    }
    return true;
}
