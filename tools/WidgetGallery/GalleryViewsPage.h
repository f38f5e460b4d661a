#pragma once

#include <QtWidgets/QWidget>

/// The shared views on one page: search bars, a hint, the hot-key panel, the
/// saving and font combo boxes, the calendar, the table-size grid, dragged-mail
/// pictures, a media viewer, a widget page and a list with a placeholder.
class GalleryViewsPage : public QWidget
{
    Q_OBJECT

public:
    explicit GalleryViewsPage(QWidget* parent = nullptr);
};
