#pragma once

// The search of a text in one dialog's stored history, from the newest message towards the
// oldest, one occurrence at a time: one small query per step, the occurrences already found
// kept for stepping back.

#include "Chat/Dialog.h"

#include <QObject>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QVector>

/// Used on the GUI thread.
class DialogSearcher : public QObject
{
    Q_OBJECT

public:
    class SearchResult
    {
    public:
        SearchResult() = default;
        SearchResult(int iid, int row, int start, int end)
            : _iid(iid)
            , _row(row)
            , _start(start)
            , _end(end)
        {
        }
        int iid() const { return _iid; }
        int row() const { return _row; }
        int startIndex() const { return _start; }
        int endIndex() const { return _end; }
        void incRow(int n) { _row += n; }
        bool isEmpty() const { return _iid == -1 && _row == -1 && _start == -1 && _end == -1; }

    private:
        int _iid = -1;
        int _row = -1;
        int _start = -1;
        int _end = -1;
    };

    explicit DialogSearcher(QSharedPointer<Kestrune::Messenger::Dialog> dialog, QObject* parent = nullptr);

    SearchResult startSearch(const QString& text);
    SearchResult searchNext();
    SearchResult searchPrevious();
    bool hasNext() const;
    bool hasPrevious() const { return _currentIndex > 0; }
    bool isFinished() const { return _finished; }
    int currentIndex() const { return _currentIndex; }
    QVector<SearchResult> searchResults() const { return _results; }
    QVector<SearchResult> findNextMatch(int iid, Qt::SortOrder order);

public Q_SLOTS:
    void addNotes(QSharedPointer<Kestrune::Messenger::Dialog> dialog,
        const QVector<QSharedPointer<Kestrune::Messenger::DialogHistoryNote>>& notes);

private:
    mutable QRecursiveMutex _lock;
    QSharedPointer<Kestrune::Messenger::Dialog> _dialog;
    bool _finished = false;
    QVector<SearchResult> _results;
    int _currentIndex = -1;
    QString _text;
};
