#pragma once

#include <QtWidgets/QWidget>

/// The message view with a rich HTML mail: inline pictures, attachments, tags of
/// state and a notice block.
class GalleryMailViewPage : public QWidget
{
    Q_OBJECT

public:
    explicit GalleryMailViewPage(QWidget* parent = nullptr);
};
