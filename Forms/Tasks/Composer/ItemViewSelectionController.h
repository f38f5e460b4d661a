#pragma once

// Clears an item view's selection when the user presses on empty space of it or releases
// Escape in it; presses on rows and other keys pass untouched. It is the view's child and
// watches the view and its viewport.

#include <QObject>

class QAbstractItemView;

namespace TasksUi {

class ItemViewSelectionController : public QObject
{
public:
    explicit ItemViewSelectionController(QAbstractItemView* view);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView* m_view;
};

} // namespace TasksUi
