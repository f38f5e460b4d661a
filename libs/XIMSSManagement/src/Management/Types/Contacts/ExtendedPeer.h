#pragma once

// Stand-ins of the contact with a card (vCard fields, e-mail addresses, phone numbers) and
// of its e-mail and phone entries. The contact-records subsystem replaces them.

#include "Types/Contacts/UniquePeer.h"

#include <QByteArray>
#include <QString>
#include <QVector>

/// One e-mail address of a card with its type.
class ExtendedEMail
{
public:
    enum Type { Home = 0, Work = 1 };

    ExtendedEMail() = default;
    ExtendedEMail(Type type, const QString& value)
        : m_type(type)
        , m_value(value)
    {
    }
    QString getValue() const { return m_value; }
    Type type() const { return m_type; }
    /// "Home" or "Work", translated; empty for an unknown type.
    static QString typeLocaleString(Type type);
    QString typeLocaleString() const { return typeLocaleString(m_type); }

private:
    Type m_type = Home;
    QString m_value;
};

/// One phone number of a card with its type.
class ExtendedPhone
{
public:
    enum Type { None = -1, Home = 0, Work = 1, Cell = 2, Fax = 3 };

    ExtendedPhone() = default;
    ExtendedPhone(Type type, const QString& value)
        : m_type(type)
        , m_value(value)
    {
    }
    QString getValue() const { return m_value; }
    Type type() const { return m_type; }
    /// "Home", "Work", "Cell" or "Fax", translated; empty for no type.
    QString typeLocaleString() const;

private:
    Type m_type = None;
    QString m_value;
};

/// A contact with a card.
class ExtendedPeer : public UniquePeer
{
public:
    using UniquePeer::UniquePeer;

    QString getFirstName() const { return m_firstName; }
    QString getMiddleName() const { return m_middleName; }
    QString getLastName() const { return m_lastName; }
    QString getSuffix() const { return m_suffix; }
    QString getBirthday() const { return m_birthday; }
    QString getOrganization() const { return m_organization; }
    QString getUnit() const { return m_unit; }
    QString getJobTitle() const { return m_jobTitle; }
    QString getProfession() const { return m_profession; }
    QString getWebSite() const { return m_webSite; }
    QString getPostalLabel() const { return m_postalLabel; }
    QString note() const { return m_note; }
    /// The picture as image file data; empty when the contact has none.
    QByteArray getAvatar() const { return m_avatar; }
    QVector<ExtendedPhone> getPhoneList() const { return m_phones; }
    QVector<ExtendedEMail> getEmailsList() const { return m_emails; }
    /// The addresses joined by ", ".
    QString getEmailListToString() const;
    /// The numbers joined by ", ".
    QString getPhoneListToString() const;

    void addEmail(const ExtendedEMail& email) { m_emails.append(email); }
    void setEmailsList(const QVector<ExtendedEMail>& emails) { m_emails = emails; }
    void addPhone(const ExtendedPhone& phone) { m_phones.append(phone); }
    void setNames(const QString& first, const QString& middle, const QString& last, const QString& suffix)
    {
        m_firstName = first;
        m_middleName = middle;
        m_lastName = last;
        m_suffix = suffix;
    }
    void setBirthday(const QString& birthday) { m_birthday = birthday; }
    void setOrganization(const QString& organization) { m_organization = organization; }
    void setUnit(const QString& unit) { m_unit = unit; }
    void setJobTitle(const QString& title) { m_jobTitle = title; }
    void setProfession(const QString& profession) { m_profession = profession; }
    void setWebSite(const QString& site) { m_webSite = site; }
    void setPostalLabel(const QString& label) { m_postalLabel = label; }
    void setNote(const QString& note) { m_note = note; }
    void setAvatar(const QByteArray& data) { m_avatar = data; }

private:
    QString m_firstName, m_middleName, m_lastName, m_suffix, m_birthday, m_organization, m_unit, m_jobTitle,
        m_profession, m_webSite, m_postalLabel, m_note;
    QByteArray m_avatar;
    QVector<ExtendedPhone> m_phones;
    QVector<ExtendedEMail> m_emails;
};
