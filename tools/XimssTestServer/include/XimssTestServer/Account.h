#pragma once

#include "XimssTestServer/MailStore.h"
#include "XimssTestServer/SecondFactorMethod.h"
#include "XimssTestServer/XmlElement.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

namespace XimssTest {

/// An account of the server. Later behaviour (mailboxes, preferences,
/// calendars, ...) adds its own members here and reads its fixture section
/// from `fixture`.
/// One file of an account's file storage.
struct StoredFile
{
    QByteArray data;
    QDateTime modified; ///< UTC
};

/// One entry of an account's instant-messaging roster, as the last "rosterSet" for its
/// peer left it.
struct RosterEntry
{
    QString name; ///< the "name" the client sent; empty when it sent none
    QString subscription; ///< the last subscription word ("subBoth", "unsubscribed", ...)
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
    QJsonObject fixture; ///< the account's whole fixture object
};

} // namespace XimssTest
