/*
 * Declares a widget that keeps the update manager given at construction and offers setters for the
 * version and change log, slots for progress, errors and the two buttons, and access to its child
 * controls.
 */
#pragma once

#include <QWidget>

class QLabel;
class QTextBrowser;
class UpdateManager;
class MainButton;
class PrimaryButton;

/// The update offer: the new version, its change log, "Download and install" and a decline
/// button that cancels a running download.
class UpdaterForm : public QWidget
{
    Q_OBJECT

public:
    UpdaterForm(UpdateManager* manager, QWidget* parent = nullptr);

    void clear();
    void setVersion(const QString& version);
    void setChangeLog(const QString& changeLog);
    void ShowUpdateError();

    // The getters return the stored pointers themselves, so a change made through one acts on the
    // form's own control.
    QLabel* header() const { return m_header; }
    QTextBrowser* changeLogBrowser() const { return m_changeLog; }
    MainButton* declineButton() const { return m_decline; }
    PrimaryButton* downloadButton() const { return m_download; }

public Q_SLOTS:
    void Updater_UpdateDownloaded();
    void Updater_UpdateDownloading(qint64 received, qint64 total);
    void onUpdateManagerError(const QString& text);
    void onDownloadClicked();
    void onRejectClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    UpdateManager* m_manager;
    QLabel* m_header;
    QTextBrowser* m_changeLog;
    MainButton* m_decline;
    PrimaryButton* m_download;
};
