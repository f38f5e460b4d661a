/*
 * Runs the binding as an exchange through the session's data. updateQrCode() writes a fresh number
 * and time and draws the address holding that number, once at the start and then at each timer
 * tick. A message that session data changed leads to a read of the ready value, and only "YES"
 * closes the dialog as accepted. Results that may arrive on another thread are handed to the
 * dialog's thread before they touch it. The finished signal stops the timer and cuts the
 * connection to the agent, whichever way the dialog was closed.
 */
#include "Forms/SettingsWidget/Accounts/BindMobileDeviceDialog.h"

#include "Forms/UtilityClasses/AppButton.h"

#include "Agent/Connection/XIMSSUrls.h"
#include "Agent/XIMSSAgent.h"
#include "Transactions/CommonInMessages.h"
#include "Transactions/OwnThread.h"
#include "Transactions/SessionRequests.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Utils/DateUtils.h"
#include "Utils/StringUtils.h"

#include <QtCore/QDebug>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <qrencode.h>

#include <memory>

using Kestrune::Environment::XIMSSAgent;

namespace {

// The keys under which the values are kept in the session's data. The first two are written here;
// the third is read to learn the outcome.
const QString RandomName = QStringLiteral("qrRandom");
const QString StampName = QStringLiteral("qrTS");
const QString ReadyName = QStringLiteral("qrReady");

} // namespace

BindMobileDeviceDialog::BindMobileDeviceDialog(XIMSSAgent* agent, QWidget* parent, Clock clock)
    : QDialog(parent)
    , m_agent(agent)
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
{
    setObjectName(QStringLiteral("BindMobileDeviceDialog"));
    setWindowTitle(tr("Bind mobile device"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/Images/Logos/maerlune.svg")));
    resize(468, 404);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    layout->setContentsMargins(32, 16, 32, 16);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    m_text = new QLabel(tr("Point your device camera at the QR code"), this);
    m_text->setObjectName(QStringLiteral("lblText"));
    m_text->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_text);
    m_qr = new QLabel(tr("QR code generation..."), this);
    m_qr->setObjectName(QStringLiteral("lblQR"));
    // The fixed size keeps the layout still when the code replaces the text. A 250-pixel code
    // centred in 280 leaves 15 pixels on each side.
    m_qr->setFixedSize(280, 280);
    m_qr->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_qr, 0, Qt::AlignHCenter);
    m_close = new MainButton(this);
    m_close->setObjectName(QStringLiteral("btnClose"));
    m_close->setText(tr("Close"));
    m_close->setMinimumSize(212, 32);
    layout->addWidget(m_close, 0, Qt::AlignHCenter);

    connect(m_close, &QAbstractButton::clicked, this, &QDialog::reject);
    if (m_agent) {
        // The agent announces messages on its worker thread; handled here, on the dialog's.
        connect(m_agent, &XIMSSAgent::unprocessedMessage, this, &BindMobileDeviceDialog::onProcessInMessage,
            Qt::QueuedConnection);
    }
    // Closed is closed: no renewal and no reaction to the server afterwards.
    connect(this, &QDialog::finished, this, [this] {
        m_timer.stop();
        if (m_agent)
            disconnect(m_agent, nullptr, this, nullptr);
    });
    // The first timeout comes only after a full QrCodeTimeout, so the first code is drawn by the
    // direct call below.
    connect(&m_timer, &QTimer::timeout, this, &BindMobileDeviceDialog::updateQrCode);
    m_timer.setInterval(QrCodeTimeout);
    m_timer.start();
    updateQrCode();
}

BindMobileDeviceDialog::~BindMobileDeviceDialog() = default;

// Makes one complete code. The same number goes into the session's data and into the address, so
// both have to come from the same call.
void BindMobileDeviceDialog::updateQrCode()
{
    if (!m_agent)
        return;
    const QString random = StringUtils::generateRandomDigitString(7);
    const QString stamp = QStringLiteral("<date>%1</date>").arg(AppUtils::Date::ConvertToXIMSSDate(m_clock()));
    m_agent->startTransaction(new tran_SetSessionData(RandomName, random, nullptr, nullptr));
    m_agent->startTransaction(new tran_SetSessionData(StampName, stamp, nullptr, nullptr));
    const QString url = XIMSS::Urls::bindMobileDeviceUrl(m_agent->getConnectionInfo(), random).toString();
    const QPixmap pixmap = qrCodePixmap(url, 250, 250, 4);
    // When encoding fails, the picture and m_qrText both stay as they were, so qrText() keeps
    // describing the code on screen.
    if (!pixmap.isNull()) {
        m_qr->setPixmap(pixmap);
        m_qrText = url;
    }
}

// The message serves only as a signal that something changed; what changed is learned by reading
// the ready value back.
void BindMobileDeviceDialog::onProcessInMessage(QSharedPointer<InMessageBase> message)
{
    if (!m_agent || !message.dynamicCast<InMsg_SessionDataModified>())
        return;
    m_agent->startTransaction(new tran_GetSessionData(
        ReadyName, this, [this](Transaction* transaction) { onSessionDataReceived(transaction); }));
}

void BindMobileDeviceDialog::onSessionDataReceived(Transaction* transaction)
{
    // May run on the thread that completed the read: the dialog is reached through the shared
    // hand-over only (queued, dropped once the dialog is gone).
    auto* read = dynamic_cast<tran_GetSessionData*>(transaction);
    // A failed read does not end the binding: it is logged and a new code is drawn. The error text
    // is taken from the original pointer, as read is null when the cast fails.
    if (!read || !read->isSuccess()) {
        qCritical().noquote() << "Transaction failed! " + TransactionErrorInfo(transaction).toQString();
        laterOnOwnThread(this, [this] { updateQrCode(); });
        return;
    }
    // Any other value means not bound yet. The dialog stays open, and the next change message
    // starts another read.
    if (read->result().value(ReadyName) != QLatin1String("YES"))
        return;
    // The posted function takes nothing from the transaction, whose result has been checked by
    // now. The agent is tested again because it may have gone before the function runs.
    laterOnOwnThread(this, [this] {
        if (!m_agent)
            return;
        m_agent->startTransaction(new tran_SetSessionData(ReadyName, nullptr, nullptr));
        m_agent->startTransaction(new tran_SetSessionData(StampName, nullptr, nullptr));
        accept();
    });
}

// Draws one pixel per module and enlarges the image at the end. With 33 modules and a margin of 4
// the image is 41 pixels wide; scaled to 250, a module gets about 6 pixels.
QPixmap BindMobileDeviceDialog::qrCodePixmap(const QString& text, int width, int height, int margin)
{
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets the library pick the smallest symbol that fits. The unique_ptr frees the code
    // on every return.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code || bytes.isEmpty())
        return QPixmap();
    const int modules = code->width;
    QImage image(modules + 2 * margin, modules + 2 * margin, QImage::Format_Mono);
    // A mono image stores colour table indexes: 0 is white, 1 black. Filling with 0 makes margin
    // and light modules white, so the loop only sets dark ones; module (0, 0) lands on pixel (4,
    // 4) with a margin of 4.
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    image.fill(0);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            // Bit 0 of each module byte is its colour: 1 dark, 0 light.
            if (code->data[y * modules + x] & 1)
                image.setPixel(margin + x, margin + y, 1);
        }
    }
    // The fast transformation does not smooth, so module edges stay sharp.
    return QPixmap::fromImage(image).scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}
