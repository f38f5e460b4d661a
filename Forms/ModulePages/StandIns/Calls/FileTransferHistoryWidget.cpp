/*
 * Creates the file history window on first request and hands out that same window afterwards.
 */
#include "Forms/ModulePages/StandIns/Calls/FileTransferHistoryWidget.h"

#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

FileTransferHistoryWidget* FileTransferHistoryWidget::instance()
{
    static QMutex mutex;
    static FileTransferHistoryWidget* window = nullptr;
    // The lock covers both the test and the creation, so two first calls cannot make two windows.
    QMutexLocker locker(&mutex);
    if (!window)
        window = new FileTransferHistoryWidget;
    return window;
}

FileTransferHistoryWidget::FileTransferHistoryWidget()
    : QWidget(nullptr)
{
    setObjectName(QStringLiteral("FileTransferHistoryWidget"));
    setWindowTitle(tr("File History"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("File History"), this), 0, Qt::AlignCenter);
    resize(480, 360);
}
