/*
 * Shows the update offer and steers the download through the UpdateManager. The Download button
 * starts it, the manager's signals then move the percentage on the button, and the finished
 * package goes to acceptUpdate(). A refused package and a manager error both end in
 * ShowUpdateError(), which makes the form ready for another try. Closing the window in whatever
 * way cancels the manager's work.
 */
#include "Application/ShellUi/UpdaterForm.h"

#include "Application/Updater/UpdateManager.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/OutsideTextDocument.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QSpacerItem>
#include <QTextBrowser>
#include <QVBoxLayout>

UpdaterForm::UpdaterForm(UpdateManager* manager, QWidget* parent)
    : QWidget(parent)
    , m_manager(manager)
{
    setObjectName(QStringLiteral("UpdaterForm"));
    resize(536, 360);
    setWindowTitle(tr("An Update Available!"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/Images/Logos/maerlune.svg")));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(8);
    layout->setContentsMargins(12, 12, 12, 12);

    m_header = new QLabel(tr("A new version of Maerlune available!"), this);
    m_header->setObjectName(QStringLiteral("labelUpdaterHeader"));
    m_header->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_header);

    m_changeLog = new QTextBrowser(this);
    // The client's boxed text inputs share this object name for their style.
    m_changeLog->setObjectName(QStringLiteral("boxedInput"));
    // The change log is the update server's text, not covered by the package's signature:
    // it is shown as it is written but loads nothing it names, and a link in it goes nowhere.
    m_changeLog->setDocument(new OutsideTextDocument(m_changeLog));
    m_changeLog->setOpenLinks(false);
    layout->addWidget(m_changeLog);

    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    // The expanding spacer takes the free width and so pushes both buttons to the right.
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_decline = new MainButton(this);
    m_decline->setObjectName(QStringLiteral("toolButtonNo"));
    m_decline->setMinimumSize(92, 28);
    m_decline->setText(tr("No, remind me later"));
    buttons->addWidget(m_decline);
    m_download = new PrimaryButton(this);
    m_download->setObjectName(QStringLiteral("toolButtonDownload"));
    m_download->setMinimumSize(92, 28);
    m_download->setText(tr("Download and install"));
    buttons->addWidget(m_download);
    layout->addLayout(buttons);

    // The box stays hidden until setChangeLog() brings a text that is not empty.
    m_changeLog->hide();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.width() / 2 - width() / 2, area.height() / 2 - height() / 2);
    }

    connect(m_manager, &UpdateManager::updateDownloaded, this, &UpdaterForm::Updater_UpdateDownloaded);
    connect(m_manager, &UpdateManager::updateDownloading, this, &UpdaterForm::Updater_UpdateDownloading);
    // Slots run in the order they were connected, so the error text is in the change log before
    // the next connection brings up the message box.
    connect(m_manager, &UpdateManager::error, m_changeLog, &QTextBrowser::setText);
    connect(m_manager, &UpdateManager::error, this, &UpdaterForm::onUpdateManagerError);
    connect(m_download, &QAbstractButton::clicked, this, &UpdaterForm::onDownloadClicked);
    connect(m_decline, &QAbstractButton::clicked, this, &UpdaterForm::onRejectClicked);
}

void UpdaterForm::clear()
{
    // The form is used again for later offers, so the traces of the last one are removed;
    // setVersion() is to follow, as the header is left empty.
    m_header->clear();
    m_changeLog->clear();
    m_download->setText(tr("Download and install"));
    m_download->setEnabled(true);
}

void UpdaterForm::setVersion(const QString& version)
{
    m_header->setText(tr("A new version %1 of Maerlune available!").arg(version));
}

void UpdaterForm::setChangeLog(const QString& changeLog)
{
    m_changeLog->setVisible(!changeLog.isEmpty());
    m_changeLog->setText(changeLog);
}

void UpdaterForm::onDownloadClicked()
{
    m_manager->downloadUpdate();
    // A disabled button keeps a second download from being started over the first. clear() or
    // ShowUpdateError() enables it again.
    m_download->setEnabled(false);
    m_decline->setText(tr("Cancel"));
}

void UpdaterForm::Updater_UpdateDownloading(qint64 received, qint64 total)
{
    // A total of zero or less gives no percentage and would risk a division by zero, so the
    // caption stays as it is. Integer division rounds down: 512 of 2048 shows 25%, and 1999 of
    // 2000 still shows 99%.
    if (total > 0) {
        m_download->setText(tr("Downloading - ") + QString::number(received * 100 / total) + QLatin1Char('%'));
    }
}

void UpdaterForm::Updater_UpdateDownloaded()
{
    if (!m_manager->acceptUpdate()) {
        ShowUpdateError();
    }
}

void UpdaterForm::onUpdateManagerError(const QString&)
{
    // The text is not needed here, since the change log receives it through its own connection.
    ShowUpdateError();
}

void UpdaterForm::ShowUpdateError()
{
    StyledMessageBox::information(this, tr("Maerlune Update"), tr("Invalid update package. Try to update again"),
        QMessageBox::Ok, QMessageBox::NoButton);
    // Undoes what onDownloadClicked() did to the two buttons, so the user can try again or put the
    // update off.
    m_download->setEnabled(true);
    m_decline->setText(tr("No, remind me later"));
}

void UpdaterForm::onRejectClicked()
{
    // Going through close() lets closeEvent() do the cancelling for this button and for the
    // window's own close control alike.
    close();
}

void UpdaterForm::closeEvent(QCloseEvent* event)
{
    // This runs at every close, also when no download was started.
    m_manager->cancel();
    QWidget::closeEvent(event);
}
