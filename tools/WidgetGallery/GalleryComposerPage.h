#pragma once

#include <QtWidgets/QWidget>

/// The composer window: a new message, a reply with its quote, and a message with attachments.
class GalleryComposerPage : public QWidget
{
    Q_OBJECT

public:
    explicit GalleryComposerPage(QWidget* parent = nullptr);
};
