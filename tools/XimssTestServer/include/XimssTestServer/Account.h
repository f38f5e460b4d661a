#pragma once

#include "XimssTestServer/MailStore.h"
#include "XimssTestServer/SecondFactorMethod.h"
#include "XimssTestServer/XmlElement.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QVector>

namespace XimssTest {

/// An account of the server. Later behaviour (mailboxes, preferences,
/// calendars, ...) adds its own members here and reads its fixture section
/// from `fixture`.
/// One file of an account's file storage.
struct StoredFile
{
    StoredFile(const QByteArray& data = QByteArray(), const QDateTime& modified = QDateTime(),
        const QSharedPointer<QTemporaryFile>& disk = {})
        : data(data)
        , modified(modified)
        , disk(disk)
    {
    }

    QByteArray data;
    QDateTime modified; ///< UTC
    /// Large contents (an upload the server took on disk) are kept in this file instead of
    /// data; the file goes with the last entry holding it.
    QSharedPointer<QTemporaryFile> disk;

    qint64 size() const { return disk ? QFileInfo(disk->fileName()).size() : data.size(); }
    /// The contents, read from disk when they are kept there.
    QByteArray contents() const
    {
        if (!disk) {
            return data;
        }
        QFile file(disk->fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

/// One entry of an account's instant-messaging roster (see src/Handlers/Contacts/RosterRequests.cpp).
struct RosterEntry
{
    QString name; ///< the "name" the client sent; empty when it sent none
    /// "none", "to" (the account sees the peer's presence), "from" (the peer sees the
    /// account's) or "both".
    QString subscription = QStringLiteral("none");
    bool ask = false; ///< the account asked to see the peer's presence; no answer yet
    QString group;
};

struct Account
{
    QString login;
    QString password;
    QString userName; ///< the session's user name, a mail address
    QString realName;
    QString recoveryEmail;
    QVector<SecondFactorMethod> secondFactor; ///< empty: no second factor
    MailStore mail;
    /// The account's own preferences by name, each the element that "prefs" lists.
    QMap<QString, XmlElement> prefs;
    /// The fixture's "status" object: what "readStatus" reports.
    QJsonObject status;
    /// S/MIME: whether a key is set, and its password.
    bool smimeKeySet = false;
    QString smimePassword;
    /// The S/MIME certificate and key that "CertAndKey.pfx" exports (PEM), made on first use.
    QByteArray smimeCertificatePem;
    QByteArray smimeKeyPem;
    /// The fixture's "recentAddressesFull": submissions answer "too many dataset entries".
    bool recentAddressesFull = false;
    /// The account's file storage by path ("private/settings/signatures/signature.html").
    /// A key ending in "/" (with no data) marks a directory that holds nothing yet.
    QMap<QString, StoredFile> files;
    /// The attributes of stored entries by path (a directory without a trailing "/"): the
    /// password of the entry's protected link, and its access list (grantee to rights letters).
    QMap<QString, QString> fileAccessPasswords;
    QMap<QString, QMap<QString, QString>> fileAcls;
    /// The account's subscriptions to other users' stored entries ("~bob/docs").
    QStringList fileSubscriptions;
    /// The account's roster by peer address.
    QMap<QString, RosterEntry> roster;
    /// The incoming-mail rules by name, each a "rule" element as "ruleSet" stored it (the
    /// auto-reply "#Vacation" among them); applied to mail delivered here (MailRules.h).
    QMap<QString, XmlElement> mailRules;
    /// The senders the auto-reply answered ("#RepliedAddresses"), lower case.
    QStringList repliedAddresses;
    /// The addresses that asked to see this account's presence, not answered yet.
    QStringList rosterRequests;
    /// The account's datasets (see src/Handlers/Prefs/DatasetRequests.cpp): dataset name, then entry
    /// name, then key to value. Kept in memory only.
    QMap<QString, QMap<QString, QMap<QString, QString>>> datasets;
    /// The messenger's attributes of its history files "private/IM/<peer>.log" by path:
    /// "chatType", and "subject" and "hidden" of "chatParams" (src/Handlers/Messenger/).
    QMap<QString, QMap<QString, QString>> chatFileAttributes;
    QJsonObject fixture; ///< the account's whole fixture object
};

} // namespace XimssTest
