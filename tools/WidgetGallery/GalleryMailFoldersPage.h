#pragma once

#include <QtWidgets/QWidget>

/// The mail folder widgets on one page: the folder tree rows (special folders, counters,
/// shared badges, a selected row, a local archive), the folder picker and the create dialog.
class GalleryMailFoldersPage : public QWidget
{
    Q_OBJECT

public:
    explicit GalleryMailFoldersPage(QWidget* parent = nullptr);
    ~GalleryMailFoldersPage() override;

private:
    QWidget* makeTree();
    QWidget* makePicker();
    QWidget* makeDialog();
};
