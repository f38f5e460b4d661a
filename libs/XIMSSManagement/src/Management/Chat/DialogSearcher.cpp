/*
 * Steps through the occurrences of a text, querying the database for one matching note at a time
 * and keeping what was found in _results, with _currentIndex as the cursor. startSearch() resets
 * that state and takes the first step; searchNext() serves kept results before it queries again,
 * and searchPrevious() never queries. An empty result means there is nothing further in that
 * direction.
 */
#include "Chat/DialogSearcher.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Chat/Database/HistoryNotesDbProvider.h"
#include "Chat/DialogsManager.h"

#include <QDebug>
#include <QMutexLocker>
#include <algorithm>

DialogSearcher::DialogSearcher(QSharedPointer<Kestrune::Messenger::Dialog> dialog, QObject* parent)
    : QObject(parent)
    , _dialog(dialog)
{
}

DialogSearcher::SearchResult DialogSearcher::startSearch(const QString& text)
{
    // Held across searchNext(), whose findNextMatch() locks the same mutex again; this works only
    // because the mutex is recursive.
    QMutexLocker locker(&_lock);
    _text = text;
    _results.clear();
    _currentIndex = -1;
    _finished = false;
    return searchNext();
}

DialogSearcher::SearchResult DialogSearcher::searchNext()
{
    if (_currentIndex == -1) {
        const auto found = findNextMatch(-2147483647, Qt::AscendingOrder);
        if (found.isEmpty()) {
            _finished = true;
            return {};
        }
        _results += found;
        _currentIndex = 0;
        return _results.first();
    }
    if (_currentIndex + 1 < _results.size()) {
        return _results.at(++_currentIndex);
    }
    // Continues from the note of the last kept occurrence. When nothing more is found the cursor
    // stays there, so searchPrevious() still steps back from it.
    const auto found = findNextMatch(_results.at(_currentIndex).iid(), Qt::AscendingOrder);
    if (found.isEmpty()) {
        _finished = true;
        return {};
    }
    _results += found;
    return _results.at(++_currentIndex);
}

DialogSearcher::SearchResult DialogSearcher::searchPrevious()
{
    if (_currentIndex > 0) {
        return _results.at(--_currentIndex);
    }
    return {};
}

bool DialogSearcher::hasNext() const
{
    // Stays true until a query has come back empty, so searchNext() may still return an empty
    // result after it. Once finished, it depends on the kept results: with 3 of them and the
    // cursor moved back to 1, there is a next one.
    return !_finished || _currentIndex + 1 < _results.size();
}

// Returns all occurrences within the one note the query yields. An empty text, no current agent,
// no dialogs manager or no dialog gives an empty list, which searchNext() takes as the end of the
// search.
QVector<DialogSearcher::SearchResult> DialogSearcher::findNextMatch(int iid, Qt::SortOrder order)
{
    QMutexLocker locker(&_lock);
    if (_text.isEmpty()) {
        qDebug() << "Empty searching text!";
        return {};
    }
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    DialogsManager* dialogs = agent ? agent->getPlugin<DialogsManager>() : nullptr;
    if (!dialogs || !_dialog) {
        return {};
    }
    HistoryNotesDbProvider notes(dialogs->dbEngine());
    QSqlQuery query = notes.selectRow(_dialog->getPeerName(), _text, iid, order);
    if (!query.next()) {
        return {};
    }
    const int noteIid = query.value(0).toInt();
    const QString text = query.value(2).toString();
    const int row = query.value(3).toInt();
    QVector<SearchResult> found;
    // Occurrences do not overlap, as each search resumes behind the last hit: "aa" in "aaa" is
    // found once, at 0 to 2. The end index is exclusive.
    for (int at = text.indexOf(_text, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(_text, at + _text.size(), Qt::CaseInsensitive)) {
        found.append(SearchResult(noteIid, row, at, at + _text.size()));
    }
    // Puts the last occurrence in the note first: "ab" in "ab ab" gives 3 to 5, then 0 to 2.
    std::reverse(found.begin(), found.end());
    return found;
}

void DialogSearcher::addNotes(QSharedPointer<Kestrune::Messenger::Dialog> dialog,
    const QVector<QSharedPointer<Kestrune::Messenger::DialogHistoryNote>>& notes)
{
    if (!_dialog || !dialog || dialog->getPeerName() != _dialog->getPeerName()) {
        return;
    }
    // Only notes not loaded as new shift the kept rows; null entries are not counted. With 20 such
    // notes among 25, a result at row 7 moves to row 27, while its iid and text positions stay.
    const int older = int(
        std::count_if(notes.begin(), notes.end(), [](const auto& note) { return note && !note->getLoadedAsNew(); }));
    if (older > 0) {
        for (SearchResult& result : _results) {
            result.incRow(older);
        }
    }
}
