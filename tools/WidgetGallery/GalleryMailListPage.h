#pragma once

#include <QtWidgets/QWidget>

class QStandardItemModel;

/// The message list's pieces on one page: list and compact rows, the table cells, the
/// tag filter and tag menu entries, the search bar and its date range menu.
class GalleryMailListPage : public QWidget
{
    Q_OBJECT

public:
    explicit GalleryMailListPage(QWidget* parent = nullptr);
    ~GalleryMailListPage() override;

private:
    QWidget* makeListRows(bool compact);
    QWidget* makeTable();
    QWidget* makeTags();
    QWidget* makeSearch();

    QStandardItemModel* _model;
};
