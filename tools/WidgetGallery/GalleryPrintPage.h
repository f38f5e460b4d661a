#pragma once

#include <QtWidgets/QWidget>

/// The print-preview dialog with a sample page, and one with a refused page range.
class GalleryPrintPage : public QWidget
{
    Q_OBJECT

public:
    explicit GalleryPrintPage(QWidget* parent = nullptr);
};
