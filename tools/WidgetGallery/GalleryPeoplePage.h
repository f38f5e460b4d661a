#pragma once

#include <QtWidgets/QWidget>

/// The people widgets on one page: flow layouts of chips, address and attendee chips
/// in every variant, the outside-domain warning and the line naming failed attachments.
class GalleryPeoplePage : public QWidget
{
    Q_OBJECT

public:
    explicit GalleryPeoplePage(QWidget* parent = nullptr);

private:
    QWidget* makeAddressChips();
    QWidget* makeAttendeeChips();
    QWidget* makeScrollableFlow();
    QWidget* makeWarning();
    QWidget* makeErrorLine();
};
