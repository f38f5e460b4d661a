/*
 * Builds the calls window in code: a centred title in a window that opens at 480 by 360 pixels.
 */
#include "Forms/MainWindow/StandIns/Calls/CallsWidget.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

CallsWidget::CallsWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CallsWidget"));
    setWindowTitle(tr("Calls"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Calls"), this), 0, Qt::AlignCenter);
    resize(480, 360);
}
