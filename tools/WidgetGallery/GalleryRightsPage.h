#pragma once

#include <QtWidgets/QWidget>

/// The access-rights dialog with a few grantees, and its rights menu opened.
class GalleryRightsPage : public QWidget
{
    Q_OBJECT

public:
    explicit GalleryRightsPage(QWidget* parent = nullptr);
};
