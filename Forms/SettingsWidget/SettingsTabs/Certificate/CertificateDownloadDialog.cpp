/*
 * Runs one certificate download behind a small window and hands the received bytes to the crypto
 * plugin of the agent that was current when the window was built. start() creates the worker and
 * connects its two endings, which both hide the animation and turn the button into a close button.
 * The password is kept from start() on, because installing the data needs it again after the
 * transfer.
 */
#include "Forms/SettingsWidget/SettingsTabs/Certificate/CertificateDownloadDialog.h"

#include "Application/ShellUi/AnimationLabel.h"
#include "Forms/SettingsWidget/SettingsTabs/Certificate/CertificateDownloader.h"
#include "Forms/UtilityClasses/AppButton.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Crypto/CryptoManager.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

CertificateDownloadDialog::CertificateDownloadDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CertificateDownloadDialog"));
    setFixedSize(386, 140);
    setWindowModality(Qt::WindowModal);
    setWindowIcon(QIcon(QStringLiteral(":/Resources/Images/Logos/maerlune.svg")));
    setWindowTitle(tr("Certificate downloading"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->setContentsMargins(8, 8, 8, 8);
    m_animation = new AnimationLabel(this);
    m_animation->setObjectName(QStringLiteral("labelAnimation"));
    m_animation->setFixedSize(32, 32);
    layout->addWidget(m_animation, 0, Qt::AlignHCenter);
    m_message = new QLabel(tr("Downloading Certificate..."), this);
    m_message->setObjectName(QStringLiteral("labelDownloading"));
    m_message->setAlignment(Qt::AlignCenter);
    // The text can include a reason phrase sent by the server, so plain text keeps the label from
    // interpreting it as markup.
    m_message->setTextFormat(Qt::PlainText);
    // The window is fixed at 386 pixels, which leaves 386 - 8 - 8 = 370 for the text, so longer
    // failure messages have to wrap.
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
    m_button = new MainButton(this);
    m_button->setObjectName(QStringLiteral("toolButtonCancel"));
    m_button->setText(tr("Cancel"));
    m_button->setFixedSize(100, 30);
    QFont font = m_button->font();
    font.setBold(false);
    m_button->setFont(font);
    layout->addWidget(m_button, 0, Qt::AlignHCenter);

    if (Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent())
        m_crypto = agent->getPlugin<CryptoManager>();
    connect(m_button, &QAbstractButton::clicked, this, &CertificateDownloadDialog::onCancelClicked);
}

CertificateDownloadDialog::~CertificateDownloadDialog()
{
    m_password.fill(QLatin1Char('\0'));
}

void CertificateDownloadDialog::start(const QString& password)
{
    m_password = password;
    m_downloader = new CertificateDownloader(password, this);
    // Both endings are connected before the worker runs, since without a crypto plugin it emits
    // exception() from inside start() itself.
    connect(m_downloader, &CertificateDownloader::finished, this, &CertificateDownloadDialog::onFinished);
    connect(m_downloader, &CertificateDownloader::exception, this, &CertificateDownloadDialog::onException);
    m_downloader->start();
}

void CertificateDownloadDialog::onFinished(const QByteArray& data)
{
    m_animation->hide();
    m_message->setText(tr("Certificates have been downloaded."));
    m_button->setText(tr("Close"));
    if (m_crypto)
        m_crypto->addOwnCertificate(data, m_password);
}

void CertificateDownloadDialog::onException(const QString& message)
{
    m_animation->hide();
    m_message->setText(message);
    m_button->setText(tr("Close"));
}

void CertificateDownloadDialog::onCancelClicked()
{
    // This slot serves both Cancel and Close. Before start() there is no worker to stop, and after
    // an ending the worker holds no reply and owes no lock.
    if (m_downloader)
        m_downloader->stop();
    reject();
}
