#pragma once

#include <QtWidgets/QWidget>

/// The composer's smaller parts on one page: the scheduled-delivery panel (ticked, and
/// refusing a moment beyond the server's limit), the scheduled-mail banner and the storage
/// picker with a selection.
class GalleryComposePartsPage : public QWidget
{
    Q_OBJECT

public:
    explicit GalleryComposePartsPage(QWidget* parent = nullptr);
    ~GalleryComposePartsPage() override;
};
