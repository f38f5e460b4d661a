#pragma once

#include <QtWidgets/QWidget>

/// The contact widgets on one page: the composer's address-book picker, the contact card of
/// a known contact and of an unknown address, and the developer's inspection window.
class GalleryContactsPage : public QWidget
{
    Q_OBJECT

public:
    explicit GalleryContactsPage(QWidget* parent = nullptr);
    ~GalleryContactsPage() override;
};
