#pragma once

#include "Agent/Connection/XIMSSActiveSessionInfo.h"

#include <QtWidgets/QWidget>

class ActiveSessionInfoWidget;

/// The "This Device" section of the devices tab: one card for this client, first its own
/// description, then the server's record of this session once a list has named it.
class CurrentDeviceWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CurrentDeviceWidget(QWidget* parent = nullptr);

    XIMSSActiveSessionInfo info() const;
    ActiveSessionInfoWidget* card() const { return m_card; }

public Q_SLOTS:
    /// Ignores a null record and the record of another session.
    void setInfo(const XIMSSActiveSessionInfo& info);
    void setEnabled(bool enabled);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ActiveSessionInfoWidget* m_card = nullptr;
};
