/*
 * Sets minimum widths on the list parts, the reader stack and its pages so that both sides fit the
 * splitter's current width. An event filter on the splitter calls fit() on resize and show. Since
 * fit() overwrites the widgets' own minimums, it works from the two usual widths stored at
 * construction, which cap what it sets.
 */
#include "ReadingRoom.h"

#include "ReaderStack.h"

#include <QtCore/QEvent>
#include <QtWidgets/QSplitter>

#include <algorithm>

ReadingRoom::ReadingRoom(
    QSplitter& side, QVector<QWidget*> listParts, ReaderStack& reader, int readerLeastWidth, QObject* parent)
    : QObject(parent)
    , _side(side)
    , _listParts(std::move(listParts))
    , _reader(reader)
    , _listLeastWidth(_listParts.isEmpty() ? 0 : _listParts.first()->minimumWidth())
    , _readerLeastWidth(readerLeastWidth)
{
    setReaderLeastWidth(_readerLeastWidth);
    // Before the splitter lays its children out, so that it lays them out with the widths fitted.
    _side.installEventFilter(this);
}

bool ReadingRoom::readerShown() const
{
    return !_reader.isHidden();
}

bool ReadingRoom::listShown() const
{
    return !_listParts.isEmpty() && !_listParts.first()->parentWidget()->isHidden();
}

int ReadingRoom::comfortableWidth() const
{
    const bool list = listShown();
    const bool reader = readerShown();
    if (list && reader && _side.orientation() == Qt::Horizontal)
        return _listLeastWidth + _side.handleWidth() + _readerLeastWidth;
    return std::max(list ? _listLeastWidth : 0, reader ? _readerLeastWidth : 0);
}

int ReadingRoom::listFloor() const
{
    // Reads the size hint, not minimumWidth(), which fit() itself changes. The cap keeps the floor
    // a valid lower bound for std::clamp.
    return _listParts.isEmpty() ? 0 : std::min(_listLeastWidth, _listParts.first()->minimumSizeHint().width());
}

void ReadingRoom::fit()
{
    // A side not shown yet has no width of its own: it is fitted when shown.
    if (!_side.isVisible())
        return;
    const int width = _side.width();
    const int readerFloor = std::min(_readerLeastWidth, _reader.paneLeastWidth());
    if (readerShown() && listShown() && _side.orientation() == Qt::Horizontal) {
        const int room = width - _side.handleWidth();
        // With usual widths of 300 and 500 and floors of 200 and 350, a room of 700 gives the
        // reader 400 and the list 300; a room of 600 stops the reader at 350 and leaves the list
        // 250.
        const int reader = std::clamp(room - _listLeastWidth, readerFloor, _readerLeastWidth);
        setReaderLeastWidth(reader);
        setListLeastWidth(std::clamp(room - reader, listFloor(), _listLeastWidth));
        return;
    }
    // One above the other (or one alone): each as wide as the side.
    setReaderLeastWidth(std::clamp(width, readerFloor, _readerLeastWidth));
    setListLeastWidth(std::clamp(width, listFloor(), _listLeastWidth));
}

void ReadingRoom::setListLeastWidth(int width)
{
    for (QWidget* part : _listParts)
        part->setMinimumWidth(width);
}

void ReadingRoom::setReaderLeastWidth(int width)
{
    _reader.setMinimumWidth(width);
    for (int index = 0; index < _reader.count(); ++index)
        _reader.widget(index)->setMinimumWidth(width);
}

bool ReadingRoom::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &_side && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        fit();
    return QObject::eventFilter(watched, event);
}
