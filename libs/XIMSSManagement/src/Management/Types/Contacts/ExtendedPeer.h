#pragma once

// A contact record with its full card: names, organisation, photo, and the lists of phone
// numbers, e-mail addresses and postal addresses.
//
// The three lists are guarded by the record's recursive lock and carry cached forms (the
// joined texts and the variant lists that QML edits); every list change made through the
// record refreshes them, and copies rebuild the lists from the variant forms. The plain text
// fields take no lock: one thread sets them, before the record is shared or as its owner.

#include "Types/Contacts/ExtendedAddress.h"
#include "Types/Contacts/ExtendedEMail.h"
#include "Types/Contacts/ExtendedPhone.h"
#include "Types/Contacts/UniquePeer.h"

#include <QByteArray>
#include <QRecursiveMutex>
#include <QVariant>
#include <QVector>

class ExtendedPeer : public UniquePeer
{
    Q_GADGET
    Q_PROPERTY(QString _firstName MEMBER _firstName)
    Q_PROPERTY(QString _middleName MEMBER _middleName)
    Q_PROPERTY(QString _lastName MEMBER _lastName)
    Q_PROPERTY(QString _suffix MEMBER _suffix)
    Q_PROPERTY(QString _birthday MEMBER _birthday)
    Q_PROPERTY(QString _organization MEMBER _organization)
    Q_PROPERTY(QString _unit MEMBER _unit)
    Q_PROPERTY(QString _jobTitle MEMBER _jobTitle)
    Q_PROPERTY(QString _profession MEMBER _profession)
    Q_PROPERTY(QString _webSite MEMBER _webSite)
    Q_PROPERTY(QString _postalLabel MEMBER _postalLabel)
    Q_PROPERTY(QString _note MEMBER _note)
    Q_PROPERTY(QVariant _phoneVariant MEMBER _phoneVariant)
    Q_PROPERTY(QVariant _emailVariant MEMBER _emailVariant)
    Q_PROPERTY(QVariant _addressVariant MEMBER _addressVariant)
    Q_PROPERTY(QString _phonesListString MEMBER _phonesListString)
    Q_PROPERTY(QString _emailsListString MEMBER _emailsListString)

public:
    explicit ExtendedPeer(const QString& peer = QString(), const QString& displayName = QString());
    /// Copies every field; the lists are rebuilt from @p other's variant forms, so entries
    /// without a value and empty postal addresses are not carried over.
    ExtendedPeer(const ExtendedPeer& other);
    ExtendedPeer& operator=(const ExtendedPeer& other);
    ~ExtendedPeer() override;

    /// Reads a "vCard" element: the lists are replaced by the card's entries, the fields the
    /// card names take its texts, the others keep theirs; address and display name are never
    /// taken from a card.
    void fillVCard(XMLNode vCard) override;
    /// The record as a "vCard" element, every element written even when empty.
    XMLNode toVCard() const override;

    QString getFirstName() const { return _firstName; }
    void setFirstName(const QString& value) { _firstName = value; }
    QString getLastName() const { return _lastName; }
    void setLastName(const QString& value) { _lastName = value; }
    QString getMiddleName() const { return _middleName; }
    void setMiddleName(const QString& value) { _middleName = value; }
    QString getSuffix() const { return _suffix; }
    void setSuffix(const QString& value) { _suffix = value; }
    QString getBirthday() const { return _birthday; }
    void setBirthday(const QString& value) { _birthday = value; }
    QString getOrganization() const { return _organization; }
    void setOrganization(const QString& value) { _organization = value; }
    QString getUnit() const { return _unit; }
    void setUnit(const QString& value) { _unit = value; }
    QString getJobTitle() const { return _jobTitle; }
    void setJobTitle(const QString& value) { _jobTitle = value; }
    QString getProfession() const { return _profession; }
    void setProfession(const QString& value) { _profession = value; }
    QString getWebSite() const { return _webSite; }
    void setWebSite(const QString& value) { _webSite = value; }
    QString getPostalLabel() const { return _postalLabel; }
    void setPostalLabel(const QString& value) { _postalLabel = value; }
    QString note() const { return _note; }
    void setNote(const QString& value) { _note = value; }

    /// The photo as Base64 text, exactly as the card carries it; views decode it to draw.
    QByteArray getAvatar() const { return m_photo; }
    void setAvatar(const QByteArray& base64) { m_photo = base64; }
    bool hasAvatar() const { return !m_photo.isEmpty(); }
    void clearAvatar();

    QVector<ExtendedPhone> getPhoneList() const;
    QVector<ExtendedEMail> getEmailsList() const;
    QVector<ExtendedAddress> getAddressesList() const;

    void addPhone(const ExtendedPhone& phone);
    void addEmail(const ExtendedEMail& email);
    void addAddress(const ExtendedAddress& address);
    void setPhones(QVector<ExtendedPhone>&& phones);
    void setEmails(const QVector<ExtendedEMail>& emails);
    void setAddresses(QVector<ExtendedAddress>&& addresses);
    void clearPhoneList();
    void clearEmailList();
    void clearAddressList();

    /// The values joined with ", ", empty values included.
    QString getPhoneListToString() const;
    QString getEmailListToString() const;

    /// The stored text of a list (an indented JSON array of the entries, as UTF-8 bytes):
    /// what the contacts tables keep in their "Phone", "Email" and "Address" columns.
    QVariant serializePhoneNumbers() const;
    QVariant serializeEmailAddresses() const;
    QVariant serializeAddresses() const;
    /// Replaces a list from its stored text; text that is not JSON leaves the list empty.
    void deserializePhoneNumbers(const QVariant& stored);
    void deserializeEmailAddresses(const QVariant& stored);
    void deserializeAddresses(const QVariant& stored);

    /// Rebuild one variant form from its list (the lock is taken; callers may hold it).
    void setPhoneVariant();
    void setEmailVariant();
    void setAddressVariant();
    /// Converts a variant form (as built above, or as edited in QML) into a list: entries
    /// without a value and empty addresses are skipped. The record is not changed.
    static QVector<ExtendedPhone> setExtendedPhonesFromVariant(const QVariant& variant);
    static QVector<ExtendedEMail> setExtendedEmailsFromVariant(const QVariant& variant);
    static QVector<ExtendedAddress> setExtendedAddressesFromVariant(const QVariant& variant);

    bool equal(const ExtendedPeer& other) const;
    bool operator==(const ExtendedPeer& other) const { return equal(other); }
    bool operator!=(const ExtendedPeer& other) const { return !equal(other); }

protected:
    /// The copy rules shared by the copy constructor and assignment; both locks are held.
    void deepCopy(const ExtendedPeer& other);
    /// The record's lock, for subclasses that read a card under it.
    QRecursiveMutex& lock() const { return m_lock; }

private:
    void refreshPhoneForms();
    void refreshEmailForms();

    mutable QRecursiveMutex m_lock;
    QByteArray m_photo;
    QString _firstName;
    QString _lastName;
    QString _middleName;
    QString _suffix;
    QString _birthday;
    QString _organization;
    QString _unit;
    QString _jobTitle;
    QString _profession;
    QString _webSite;
    QString _postalLabel;
    QString _note;
    QString _phonesListString;
    QString _emailsListString;
    QVariant _phoneVariant;
    QVariant _emailVariant;
    QVariant _addressVariant;
    QVector<ExtendedPhone> m_phones;
    QVector<ExtendedEMail> m_emails;
    QVector<ExtendedAddress> m_addresses;
};

Q_DECLARE_METATYPE(QSharedPointer<ExtendedPeer>)
