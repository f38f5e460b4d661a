#pragma once

#include <QtWidgets/QWidget>

/// The people pickers on one page: address fields with chips of every kind, the contact
/// picker pop-up's content and the tree combo box.
class GalleryPickersPage : public QWidget
{
    Q_OBJECT

public:
    explicit GalleryPickersPage(QWidget* parent = nullptr);
    ~GalleryPickersPage() override;

private:
    QWidget* makeAddressField();
    QWidget* makeContactPicker();
    QWidget* makeTreeCombo();
    QWidget* makeSubscription();
};
