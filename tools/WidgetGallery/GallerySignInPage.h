#pragma once

#include <QtWidgets/QWidget>

#include <memory>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The sign-in dialog in each of its pages, side by side, and the notification window with
/// a few cards, for looking at them in a theme.
class GallerySignInPage : public QWidget
{
    Q_OBJECT

public:
    explicit GallerySignInPage(QWidget* parent = nullptr);
    ~GallerySignInPage() override;

private:
    QWidget* makeNotificationPicture();

    std::unique_ptr<Kestrune::Environment::XIMSSAgent> m_agent;
};
