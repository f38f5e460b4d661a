#pragma once

#include <QtWidgets/QWidget>

/// The attachment widgets on one page: the attachment strip of a received mail and of a
/// composer, and single tiles in each of their states.
class GalleryAttachmentsPage : public QWidget
{
    Q_OBJECT

public:
    explicit GalleryAttachmentsPage(QWidget* parent = nullptr);

private:
    QWidget* makeReaderStrip();
    QWidget* makeComposerStrip();
    QWidget* makeTiles();
};
