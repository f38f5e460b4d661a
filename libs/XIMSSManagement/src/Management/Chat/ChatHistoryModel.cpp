#include "Chat/ChatHistoryModel.h"

#include "Chat/ChatHelpers.h"
#include "Chat/Database/HistoryNotesDbProvider.h"

#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>
#include <algorithm>

using Kestrune::Messenger::Dialog;
using Kestrune::Messenger::DialogHistoryNote;

ChatHistoryModel::ChatHistoryModel(QObject* parent)
    : QAbstractListModel(parent)
{
    // Connected before any view is: the row is known to have moved when the view hears of the
    // rows, not only once it has laid them out.
    connect(this, &QAbstractItemModel::rowsInserted, this, &ChatHistoryModel::followUnreadRow);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &ChatHistoryModel::followUnreadRow);
    connect(this, &QAbstractItemModel::modelReset, this, &ChatHistoryModel::followUnreadRow);
}

ChatHistoryModel::~ChatHistoryModel() = default;

void ChatHistoryModel::updateDbProvider(const QSqlDatabase& database)
{
    _provider = std::make_unique<HistoryNotesDbProvider>(database);
}

void ChatHistoryModel::setDialog(QSharedPointer<Dialog> dialog)
{
    Q_EMIT beforeResetData();
    _dialog = dialog;
    select();
    followUnreadRow();
    Q_EMIT resetData();
}

void ChatHistoryModel::select()
{
    qint64 count = 0;
    if (_dialog && _provider) {
        count = _provider->selectCount(qMakePair(QStringLiteral("Peer"), QVariant(_dialog->getPeerName())));
        if (_provider->isError() || count < 0) {
            const DBErrorInfo info(_provider->lastError());
            qCritical().noquote() << info.toQString();
            Q_EMIT dbError(info);
            count = 0;
        }
    }
    if (!_rows.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, _rows.size() - 1);
        _rows.clear();
        _rowByIid.clear();
        endRemoveRows();
    }
    if (_dialog && _provider && count > 0) {
        beginInsertRows(QModelIndex(), 0, int(count) - 1);
        _rows.resize(int(count));
        endInsertRows();
    }
}

int ChatHistoryModel::rowCount(const QModelIndex& parent) const
{
    // The rows are emptied when the dialog goes (select()).
    return parent.isValid() ? 0 : _rows.size();
}

QHash<int, QByteArray> ChatHistoryModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(TextRole, "text");
    names.insert(DateTimeRole, "datetime");
    names.insert(FromMeRole, "fromMe");
    names.insert(SenderRole, "sender");
    names.insert(ObjectStateRole, "objectState");
    names.insert(ShownTextRole, "shownText");
    names.insert(CutRole, "cut");
    names.insert(DayRole, "day");
    names.insert(TimeLabelRole, "timeLabel");
    names.insert(DateLabelRole, "dateLabel");
    return names;
}

QSharedPointer<DialogHistoryNote> ChatHistoryModel::m_fetchNote(int row) const
{
    if (row < 0 || row >= _rows.size()) {
        qCritical() << "MailTable cache index " << row << " out of range " << _rows.size();
        return {};
    }
    if (_rows.at(row)) {
        return _rows.at(row);
    }
    if (!_provider || !_dialog) {
        return {};
    }
    const int offset = row < 9 ? 0 : row - 9;
    const bool towardsNewer = row + 1 < _rows.size() && !_rows.at(row + 1);
    int length = towardsNewer ? 20 : 10;
    if (offset + length > _rows.size()) {
        length = _rows.size() - offset;
    }
    if (!fetchWindow(offset, length)) {
        return {};
    }
    return _rows.at(row);
}

bool ChatHistoryModel::fetchWindow(int first, int length) const
{
    using Vector = QVector<QSharedPointer<DialogHistoryNote>>;
    // Rows are the notes in IID-descending order: the row above a note holds the next greater
    // IID. A read counted by OFFSET walks every row it skips, so paging through a long
    // history that way grew with the square of its length.
    static const QString olderThan = _provider->composer().selectAllQuery(
        QStringLiteral(" WHERE \"Peer\" = ? AND \"IID\" > ? ORDER BY \"IID\" ASC LIMIT ?;"));
    static const QString newerThan = _provider->composer().selectAllQuery(
        QStringLiteral(" WHERE \"Peer\" = ? AND \"IID\" < ? ORDER BY \"IID\" DESC LIMIT ?;"));
    static const QString fromOldest = _provider->composer().selectAllQuery(
        QStringLiteral(" WHERE \"Peer\" = ? ORDER BY \"IID\" DESC LIMIT ? OFFSET ?;"));
    static const QString fromNewest = _provider->composer().selectAllQuery(
        QStringLiteral(" WHERE \"Peer\" = ? ORDER BY \"IID\" ASC LIMIT ? OFFSET ?;"));
    const QString peer = _dialog->getPeerName();
    const int after = first + length;
    Vector notes;
    bool reversed = false;
    if (after < _rows.size() && _rows.at(after)) {
        notes = _provider->execMultiSelect(olderThan, { peer, _rows.at(after)->getIID(), length });
        reversed = true;
    } else if (first > 0 && _rows.at(first - 1)) {
        notes = _provider->execMultiSelect(newerThan, { peer, _rows.at(first - 1)->getIID(), length });
    } else if (first <= _rows.size() - after) {
        notes = _provider->execMultiSelect(fromOldest, { peer, length, first });
    } else {
        notes = _provider->execMultiSelect(fromNewest, { peer, length, _rows.size() - after });
        reversed = true;
    }
    if (_provider->isError()) {
        qCritical().noquote() << DBErrorInfo(_provider->lastError()).toQString();
        return false;
    }
    if (reversed) {
        // Read from the window's newer end: its last row first. A table holding fewer notes
        // than the model counts leaves the window's first rows missing.
        std::reverse(notes.begin(), notes.end());
        storeFetched(after - notes.size(), notes);
    } else {
        storeFetched(first, notes);
    }
    return true;
}

void ChatHistoryModel::storeFetched(int first, const QVector<QSharedPointer<DialogHistoryNote>>& notes) const
{
    for (int i = 0; i < notes.size(); ++i) {
        const int at = first + i;
        if (at < 0 || at >= _rows.size()) {
            continue;
        }
        _rows[at] = notes.at(i);
        _rowByIid.insert(notes.at(i)->getIID(), at);
    }
}

QVariant ChatHistoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !_dialog || role < TextRole || role > DateLabelRole) {
        return {};
    }
    const auto note = m_fetchNote(index.row());
    if (!note) {
        qCritical() << "Get current note by index '" << index.row() << "' failed!";
        return {};
    }
    switch (role) {
    case TextRole:
        return note->getText();
    case DateTimeRole:
        return note->getDateTime();
    case FromMeRole:
        return note->getFromMe();
    case SenderRole:
        return note->getSender();
    case ShownTextRole:
        return Chat::Helpers::shownPart(note->getText());
    case CutRole:
        return Chat::Helpers::isCut(note->getText());
    case DayRole:
        return note->getDateTime().date().toJulianDay();
    case TimeLabelRole: {
        const QTime time = note->getDateTime().time();
        return QStringLiteral("%1:%2").arg(time.hour()).arg(time.minute(), 2, 10, QLatin1Char('0'));
    }
    case DateLabelRole:
        return note->getDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
    default:
        return note->objectState() == Kestrune::Environment::osSynced;
    }
}

QVariantMap ChatHistoryModel::get(int row) const
{
    QVariantMap values;
    const QHash<int, QByteArray> names = roleNames();
    const QModelIndex at = index(row, 0);
    for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
        values.insert(QString::fromUtf8(it.value()), data(at, it.key()));
    }
    return values;
}

int ChatHistoryModel::rowStarts(int row) const
{
    if (!_dialog || row < 0 || row >= _rows.size()) {
        return 0;
    }
    if (row == 0) {
        return StartsDay | StartsRun;
    }
    const auto note = m_fetchNote(row);
    const auto previous = m_fetchNote(row - 1);
    if (!note || !previous) {
        return StartsDay | StartsRun;
    }
    int starts = 0;
    if (note->getDateTime().date() != previous->getDateTime().date()) {
        starts |= StartsDay;
    }
    if (!Chat::Helpers::sameSender(note->getSender(), previous->getSender())) {
        starts |= StartsRun;
    }
    return starts;
}

unsigned int ChatHistoryModel::unreadMessages() const
{
    return _dialog ? _dialog->unreadMessages() : 0;
}

void ChatHistoryModel::followUnreadRow()
{
    const qint64 unread = unreadMessages();
    const qint64 first = qint64(_rows.size()) - unread;
    const int row = unread > 0 && first >= 0 ? int(first) : -1;
    if (row != _unreadRow) {
        _unreadRow = row;
        Q_EMIT unreadRowChanged();
    }
}

void ChatHistoryModel::dialogUpdated(QSharedPointer<Dialog> dialog)
{
    if (_dialog && dialog && dialog->getPeerName() == _dialog->getPeerName()) {
        followUnreadRow();
    }
}

void ChatHistoryModel::setUnreadMessages(unsigned int count)
{
    if (_dialog) {
        Q_EMIT unreadMessagesCountChanged(_dialog, count);
    }
}

void ChatHistoryModel::copyToClipboard(int row) const
{
    QClipboard* clipboard
        = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
    if (!clipboard) {
        qCritical() << "'"
                    << "QClipboard"
                    << "' equal nullptr!";
        return;
    }
    const auto note = m_fetchNote(row);
    if (!note) {
        qCritical() << "Get current note by index '" << row << "' failed!";
        return;
    }
    // Plain text only: nothing of the message is read as markup.
    clipboard->setText(QStringLiteral("%1 (%2): %3")
                           .arg(note->getSender(), note->getDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
                               note->getText()));
}

void ChatHistoryModel::addNotes(QSharedPointer<Dialog> dialog, QVector<QSharedPointer<DialogHistoryNote>> notes)
{
    if (!_dialog || !dialog || dialog->getPeerName() != _dialog->getPeerName() || notes.isEmpty()) {
        return;
    }
    const int lastIid = notes.last()->getIID();
    int at = _rows.size();
    for (auto it = _rowByIid.constBegin(); it != _rowByIid.constEnd(); ++it) {
        if (it.key() < lastIid && it.value() < at) {
            at = it.value();
        }
    }
    // A note of the user's own means the user has read what came before it. The count goes
    // to zero before the row comes: the feed places the unread line by the rows' count and
    // the unread count together, and with the old count the line would move down onto the
    // newest notes.
    const bool ownNote = std::any_of(notes.cbegin(), notes.cend(),
        [](const QSharedPointer<DialogHistoryNote>& note) { return note && note->getFromMe(); });
    if (ownNote && unreadMessages() > 0) {
        setUnreadMessages(0);
    }
    const int n = notes.size();
    beginInsertRows(QModelIndex(), at, at + n - 1);
    for (auto it = _rowByIid.begin(); it != _rowByIid.end(); ++it) {
        if (it.value() >= at) {
            it.value() += n;
        }
    }
    _rows.insert(at, n, {});
    endInsertRows();
}

void ChatHistoryModel::updateNote(QSharedPointer<DialogHistoryNote> note)
{
    if (!note) {
        return;
    }
    const int row = _rowByIid.value(note->getIID(), -1);
    if (row < 0 || row >= _rows.size()) {
        qCritical() << "MailTable cache index " << row << " out of range " << _rows.size();
        return;
    }
    _rows[row] = note;
    const QModelIndex changed = index(row, 0);
    Q_EMIT dataChanged(changed, changed, {});
}
