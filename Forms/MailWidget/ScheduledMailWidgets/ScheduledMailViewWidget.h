#pragma once

// Stand-in of the scheduled-delivery banner of the message view; hidden.

#include <QtWidgets/QWidget>

class ScheduledMailViewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ScheduledMailViewWidget(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        hide();
    }
};
