#pragma once

// The contact card of a person in the information panel: the details of the person's record
// in the account's books (profession, organisation, phones, e-mail addresses, postal
// addresses, label, web page, notes), two rows first and the rest behind "Show details".
// Read-only.

#include <QtCore/QSharedPointer>
#include <QtWidgets/QWidget>

class ExtendedPeer;
class QFontIconButton;
class QVBoxLayout;

namespace Kestrune::Environment {
class XIMSSAgent;
}

class UserInfoWidget : public QWidget
{
    Q_OBJECT

public:
    enum InfoCategory { Text = 0, PhoneNumber = 1, Email = 2, WebPage = 3 };

    explicit UserInfoWidget(QWidget* parent = nullptr);

    /// Looks @p userName up in @p agent's books and fills the card.
    void setUserName(Kestrune::Environment::XIMSSAgent* agent, const QString& userName, const QString& displayName);
    /// Fills the card from @p peer (null: the placeholder).
    void fillContactInfo(const QSharedPointer<ExtendedPeer>& peer);

    /// The rich text of a web-page row: the address escaped, linked only for http and https.
    static QString webPageText(const QString& site, const QString& colour);

    bool hasPlaceholder() const { return m_placeholder; }
    QFontIconButton* spoilerButton() const { return m_spoiler; }
    QVBoxLayout* rows() const { return m_layout; }

Q_SIGNALS:
    void emailClicked(const QString& userName, const QString& displayName);
    void phoneNumberClicked(const QString& number);

public Q_SLOTS:
    void onEmailClicked(const QString& email);
    void onPhoneNumberClicked(const QString& number);
    void onSpoilerButtonToggled(bool checked);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void createInfoWidget(const QString& type, const QString& value, InfoCategory category);
    void createPlaceholder();
    void createSpoilerButton();

    QString m_displayName;
    QFontIconButton* m_spoiler = nullptr;
    QVBoxLayout* m_layout;
    bool m_placeholder = false;
};
