#pragma once

#include <QStyledItemDelegate>

/// Draws a calendar row of a calendar list: a square in the calendar's colour, filled with a
/// check mark when the calendar is shown and hollow when it is hidden, then the name, and
/// the share glyph at the right of a shared or subscribed calendar. On the calendar page
/// (clickable) a click on the square shows or hides the calendar.
class CalendarItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CalendarItemDelegate(bool clickable, QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    /// The 16 x 16 square at the left edge of @p rect, centred vertically.
    QRect checkboxRect(const QRect& rect) const;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    bool m_clickable = false;
};
