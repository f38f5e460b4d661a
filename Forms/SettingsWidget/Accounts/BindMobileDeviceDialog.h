#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QDialog>

#include <chrono>
#include <functional>

class InMessageBase;
class MainButton;
class QLabel;
class Transaction;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// Binds a mobile device to the account's current session: shows a QR code of the server's
/// session-administration address with the session id and a fresh random number, and keeps
/// that number ("qrRandom") and the time the code was made ("qrTS") in the session's data.
/// The code is renewed every QrCodeTimeout. When the server reports the device bound
/// ("qrReady" is "YES" after a "sessionDataModified"), the dialog clears its values and closes
/// with Accepted; Close rejects it.
///
/// Everything that touches the dialog runs on its own thread: the agent's messages arrive
/// through a queued connection, and the completion of the read is posted back.
class BindMobileDeviceDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds QrCodeTimeout { 59000 };
    using Clock = std::function<QDateTime()>;

    /// @p clock gives the time written as "qrTS" (the current time when empty).
    BindMobileDeviceDialog(Kestrune::Environment::XIMSSAgent* agent, QWidget* parent = nullptr, Clock clock = {});
    ~BindMobileDeviceDialog() override;

    /// The QR code of @p text with @p margin light modules on every side, scaled to
    /// @p width x @p height without smoothing; null when the text cannot be encoded.
    static QPixmap qrCodePixmap(const QString& text, int width, int height, int margin);

    /// The text of the code shown now (empty before the first code).
    QString qrText() const { return m_qrText; }
    QLabel* qrLabel() const { return m_qr; }
    QTimer* renewalTimer() { return &m_timer; }

public Q_SLOTS:
    void onProcessInMessage(QSharedPointer<InMessageBase> message);
    void onSessionDataReceived(Transaction* transaction);
    void updateQrCode();

private:
    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
    Clock m_clock;
    QLabel* m_text = nullptr;
    QLabel* m_qr = nullptr;
    MainButton* m_close = nullptr;
    QTimer m_timer;
    QString m_qrText;
};
