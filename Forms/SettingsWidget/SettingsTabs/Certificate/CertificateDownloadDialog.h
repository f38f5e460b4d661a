#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

class AnimationLabel;
class CertificateDownloader;
class CryptoManager;
class MainButton;
class QLabel;

/// Shows one download of the account's own certificate and installs what arrived as the
/// account's own certificate. The button cancels while it runs and closes afterwards;
/// either way the worker is stopped (and the key locked again).
class CertificateDownloadDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CertificateDownloadDialog(QWidget* parent = nullptr);
    ~CertificateDownloadDialog() override;

    void start(const QString& password);

    QLabel* messageLabel() const { return m_message; }
    AnimationLabel* animation() const { return m_animation; }
    MainButton* button() const { return m_button; }
    CertificateDownloader* downloader() const { return m_downloader; }

public Q_SLOTS:
    void onCancelClicked();
    void onFinished(const QByteArray& data);
    void onException(const QString& message);

private:
    AnimationLabel* m_animation = nullptr;
    QLabel* m_message = nullptr;
    MainButton* m_button = nullptr;
    QString m_password;
    QPointer<CryptoManager> m_crypto;
    CertificateDownloader* m_downloader = nullptr;
};
