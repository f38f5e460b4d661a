#pragma once

#include "Types/Contacts/Peer.h"

#include <QtWidgets/QWidget>

class Ui_UserChipWidget;

/// One picked contact of the contact picker: avatar, first word of the name, and a close
/// button that asks for the contact to be unpicked.
class UserChipWidget : public QWidget
{
    Q_OBJECT

public:
    UserChipWidget(const Peer& contact, QWidget* parent = nullptr);
    ~UserChipWidget() override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Ui_UserChipWidget* ui;
};
