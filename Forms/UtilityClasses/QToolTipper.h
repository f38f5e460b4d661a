#pragma once

#include <QtCore/QObject>

/// An event filter for the viewport of an item view: it shows item tooltips
/// (none for rows drawn by a WidgetItemDelegate unless it allows them) and, on
/// a table view, lets a press below the last row clear the selection and a drag
/// from there select whole rows up to the pointer.
class QToolTipper : public QObject
{
public:
    explicit QToolTipper(QObject* parent = nullptr);

    bool eventFilter(QObject* object, QEvent* event) override;

private:
    bool m_tableDrag = false;
};
