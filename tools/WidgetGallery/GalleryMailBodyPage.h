#pragma once

#include <QtWidgets/QWidget>

/// The mail reader's pieces: notice blocks, a message in the mail view, the print
/// preview of a message, the redirect dialog and the link form.
class GalleryMailBodyPage : public QWidget
{
    Q_OBJECT

public:
    explicit GalleryMailBodyPage(QWidget* parent = nullptr);
};
