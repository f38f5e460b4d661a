#pragma once

// The read-only card of one contact: photo, name and the contact's fields, with the buttons
// that add or remove it as a friend or a contact. Everything a record holds is shown as text;
// only a web site of http or https becomes a link, a click on an e-mail address opens a new
// message to it and a click on a phone number asks the calls module to call it.

#include "Types/Contacts/DirectoryPeer.h"
#include "Types/Contacts/ExtendedPeer.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtWidgets/QWidget>

class ContactsManager;
class ErrorMessageWidget;
class QFormLayout;
class QLabel;
class QPushButton;

class CardViewForm : public QWidget
{
    Q_OBJECT

public:
    explicit CardViewForm(QWidget* parent = nullptr);

    /// Shows a full card (address-book, roster, domain or own); @p type is the record's
    /// ContactsManager::PeerType and chooses the buttons.
    void setPeer(QSharedPointer<ExtendedPeer> peer, int type);
    void setPeer(QSharedPointer<DirectoryPeer> peer);
    void setReadOnly(bool readOnly);
    /// The account whose roster and journals the card reads (the page's); the current
    /// account's until one is set.
    void setContactsManager(ContactsManager* contacts);
    QSharedPointer<Peer> peer() const { return m_peer; }

    /// A link for @p address when it is an http or https address, its text escaped and the
    /// address encoded; plain escaped text otherwise.
    static QString webSiteMarkup(const QString& address);
    /// The text of the field labels and values shown, in order ("Label: value" a line).
    QStringList shownFields() const;
    /// The card's title: the display name, else the first and the last name (one blank
    /// between), else the address; empty when the record has none of them.
    static QString titleOf(const Peer& peer);
    /// Shows the server's errors of @p peer's queued changes when a change failed (the record
    /// in its error state), read from the current account's journal of that kind of record.
    void showErrorWidget(const QSharedPointer<UniquePeer>& peer);

Q_SIGNALS:
    void friendAdd();
    void friendRemove();
    void contactAdd();
    void contactRemove();
    /// A phone number of the card was clicked: the calls module asks and calls it.
    void callRequested(const QString& number);

public Q_SLOTS:
    /// Opens the mail module's composer with a new message to @p address (the contact's name
    /// beside it); nothing opens while no mail module is registered.
    void onEmailClicked(const QString& address);
    /// Hands @p number on as callRequested.
    void onPhoneNumberClicked(const QString& number);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// Shows the shown contact again (after a change of the language).
    void showAgain();
    void reset(const Peer& peer);
    ContactsManager* contactsManager() const;
    void addField(const QString& label, const QString& value);
    void addLinkField(const QString& label, const QString& markup);
    void addEmailField(const QString& label, const QString& address);
    void addPhoneField(const QString& label, const QString& number);
    /// A value label that reads as a link and reports a click with its text.
    QLabel* clickableValue(const char* name, const QString& text);

    QSharedPointer<Peer> m_peer;
    int m_type = 0; ///< the kind of book the shown contact comes from (setPeer's type)
    QLabel* m_avatar = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_address = nullptr;
    QFormLayout* m_fields = nullptr;
    QPushButton* m_friendAdd = nullptr;
    QPushButton* m_friendRemove = nullptr;
    QPushButton* m_contactAdd = nullptr;
    QPushButton* m_contactRemove = nullptr;
    ErrorMessageWidget* m_errors = nullptr;
    QPointer<ContactsManager> m_contacts;
};
