#pragma once

#include "Types/Agent/AgentModules.h"
#include "Types/Mail/Address.h"

#include <QtCore/QSharedPointer>
#include <QtWidgets/QWidget>

#include <memory>

namespace Kestrune::Environment {
class XIMSSAgent;
}
namespace LibUi {
class ButtonMain;
}
class ElidedLabel;
class Peer;
class QFontIconButton;
class TrustedAddresses;
class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

/// The form of ContactPreviewWidget.
class Ui_ContactPreviewWidget
{
public:
    void setupUi(QWidget* widget);
    void retranslateUi(QWidget* widget);

    QVBoxLayout* verticalLayout = nullptr;
    QVBoxLayout* layoutUser = nullptr;
    QLabel* lblAvatar = nullptr;
    ElidedLabel* lblName = nullptr;
    QLabel* lblOrganisation = nullptr;
    ElidedLabel* lblEmail = nullptr;
    QHBoxLayout* layoutButtons = nullptr;
    QFontIconButton* btnEmail = nullptr;
    QFontIconButton* btnAudioCall = nullptr;
    QFontIconButton* btnVideoCall = nullptr;
    QFontIconButton* btnChat = nullptr;
    QFrame* frameButtons = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    LibUi::ButtonMain* btnCopyEmail = nullptr;
    LibUi::ButtonMain* btnContactUpd = nullptr;
    LibUi::ButtonMain* btnContactAdd = nullptr;
    LibUi::ButtonMain* btnTrustAddress = nullptr;
    LibUi::ButtonMain* btnTrustDomain = nullptr;
};

/// One caption and value of the contact card: a phone number, an e-mail address or the notes.
/// An e-mail value is a link: a click emits clicked() with the address.
class ContactDetail : public QWidget
{
    Q_OBJECT

public:
    enum ValueType { Text = 0, EMail = 1 };

    ContactDetail(const QString& name, const QString& value, ValueType type, QWidget* parent = nullptr);
    ~ContactDetail() override;

Q_SIGNALS:
    void clicked(const QString& value);
};

/// The contact card of one mail address in one account: avatar, name, organisation, the
/// address, and for a known contact its phone numbers, e-mail addresses and notes; with the
/// actions that start from a person (mail, calls, chat, copy, create or extend a contact,
/// trust the address or its domain). Callers wrap it in a pop-up. Everything shown comes
/// from other people and is shown as plain text.
class ContactPreviewWidget : public QWidget
{
    Q_OBJECT

public:
    /// @p agent must not be null and @p address must not be null.
    ContactPreviewWidget(
        Kestrune::Environment::XIMSSAgent* agent, const Kestrune::Mail::Address& address, QWidget* parent = nullptr);
    ~ContactPreviewWidget() override;

    /// A "mailto:" link whose copy, blind copy, subject and body the e-mail button uses,
    /// percent-encoded as it travels (it is decoded once, when read).
    void setMailtoLink(const QString& link) { m_mailtoLink = link; }
    QString mailtoLink() const { return m_mailtoLink; }
    /// The bare address the card was opened for.
    QString peer() const { return m_address.getPeer(); }
    /// The contact shown: the one found, or one made from the address.
    QSharedPointer<Peer> contact() const { return m_contact; }
    const Ui_ContactPreviewWidget& form() const { return *ui; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    /// The address or its domain has just been trusted.
    void trustedDomainAdded();

protected:
    void paintEvent(QPaintEvent* event) override;

private Q_SLOTS:
    void onEmailClicked();
    void onChatClicked();
    void onCallClicked();
    void onCopyClicked();
    void onContactAddClicked();
    void onContactUpdateClicked();
    void onTrustAddressClicked();
    void onTrustDomainClicked();
    void onPeersSelected(QList<QSharedPointer<Peer>> peers);
    void onModulesChanged(Kestrune::Environment::XIMSSAgent* agent, const AgentModules& modules);

private:
    void buildDetails();
    void makeAccountCurrent();
    /// Adds the contact's peer through @p add, then marks @p clicked done and turns @p other off.
    void trust(void (TrustedAddresses::*add)(const QString&), LibUi::ButtonMain* clicked, LibUi::ButtonMain* other);

    std::unique_ptr<Ui_ContactPreviewWidget> ui;
    Kestrune::Environment::XIMSSAgent* m_agent;
    Kestrune::Mail::Address m_address;
    QSharedPointer<Peer> m_contact;
    QString m_mailtoLink;
    bool m_transparency = false;
};
