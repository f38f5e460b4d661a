#pragma once

#include <QtWidgets/QWidget>

/// The people widgets on one page: flow layouts of chips, address and attendee chips
/// in every variant, the outside-domain warning and the line naming failed attachments.
class GalleryPeoplePage : public QWidget
{
    Q_OBJECT

public:
    explicit GalleryPeoplePage(QWidget* parent = nullptr);

    /// Saves "<prefix>-people.png" into @p folder; false when it cannot be written.
    bool saveScreenshot(const QString& folder, const QString& prefix);

private:
    QWidget* makeCard(const QString& title, QWidget* content);
    QWidget* makeAddressChips();
    QWidget* makeAttendeeChips();
    QWidget* makeScrollableFlow();
    QWidget* makeWarning();
    QWidget* makeErrorLine();
};
