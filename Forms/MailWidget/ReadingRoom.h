#pragma once

#include <QtCore/QObject>
#include <QtCore/QVector>

class QSplitter;
class QWidget;
class ReaderStack;

/// Keeps the mail side of the mail page, the message list and the reading pane in their splitter,
/// inside the width the page gives it.
///
/// Each part has a least width it keeps beside the other: the list's from the form, the reader's
/// given here. A splitter that holds less than their sum (beside the side pane on a 1024-pixel
/// screen) would lay the reader out at its least width anyway and cut it at the splitter's edge,
/// under the side pane. Instead the parts give up width in this order, each only as much as is
/// missing and back as the room grows:
///
/// 1. the reader, down to what its own layout needs (ReaderStack::paneLeastWidth): its lines wrap;
/// 2. the list, down to what its own view needs.
///
/// (The page's folder pane, which may collapse, yields before both; see MailWidget.)
/// The least widths are set as the widgets' minimum widths, so the splitter handles and the
/// page's outer splitter keep to them. GUI thread only.
class ReadingRoom : public QObject
{
public:
    /// @p listParts are the widgets of the list side that carry its least width (the list and
    /// its filter bar, read from the first); the reader's pages get @p readerLeastWidth.
    ReadingRoom(QSplitter& side, QVector<QWidget*> listParts, ReaderStack& reader, int readerLeastWidth,
        QObject* parent = nullptr);

    /// The width the side needs to give both parts their usual least widths in its present
    /// layout; less than it and the parts give up width.
    int comfortableWidth() const;

    /// Sets the least widths for the side's present width and layout; runs by itself when the
    /// side is resized or shown. A page added to the reader later (the reading pane) takes
    /// its least width here.
    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool readerShown() const;
    bool listShown() const;
    /// The width the list's own view needs, less than its usual least width.
    int listFloor() const;
    void setListLeastWidth(int width);
    void setReaderLeastWidth(int width);

    QSplitter& _side;
    const QVector<QWidget*> _listParts;
    ReaderStack& _reader;
    const int _listLeastWidth;
    const int _readerLeastWidth;
};
