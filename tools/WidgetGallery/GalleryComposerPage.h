#pragma once

#include <QtWidgets/QWidget>

class MailWriterWidget;

/// The composer window: a new message, a reply with its quote, and a message with attachments.
class GalleryComposerPage : public QWidget
{
    Q_OBJECT

public:
    explicit GalleryComposerPage(QWidget* parent = nullptr);

    /// Saves "<theme>-composer-formatting.png": the page with the new message's text colour menu open.
    bool saveFormattingMenu(const QString& folder, const QString& theme);

private:
    MailWriterWidget* m_fresh = nullptr;
};
