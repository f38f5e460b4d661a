#pragma once

#include "XimssTestServer/XmlElement.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QString>

namespace XimssTest {

class ServerState;
struct Account;
struct Mailbox;

/// Reads an account's mail, preferences and status from its fixture object:
///
///   "mailboxes": [ { "name": "INBOX", "class": "", "encrypted": false, "pureFolder": false,
///                    "uidValidity": 1, "acl": { "bob@example.test": "lrs" },
///                    "generate": { "count": 100000, "seed": 1, "outgoing": false, "first": false,
///                                  "fromToday": false },   (a task list's tasks made from two
///                                                            days before the load on)
///                    "datesEndNow": false,   (true: the dates move so that the newest
///                                             message arrived ten minutes ago)
///                    "messages": [ { "file": "mail/welcome.eml", "flags": "Seen,Flagged",
///                                    "internalDate": "20240102T030405Z" },
///                                  { "lines": [ "From: a@b", "Subject: Hi", "", "Hello" ] },
///                                  { "text": "From: ...\r\n\r\nbody" } ] } ],
///   "subscriptions": [ "~bob/Shared" ],
///   "prefs": { "DeleteMode": "Move To Trash", "MessageTags": "<MessageTags>...</MessageTags>" },
///   "status": { "hiddenModules": "tasks", "options": [ "..." ], "RulesAllowed": "Any",
///               "PWDAllowed": "YES", "MaxPostponeDelay": "2h", "PasswordRecovery": "YES",
///               "messageStoreLimit": 104857600, "fileStore": { "limit": 1, "fileSizeLimit": 1, "fileLimit": 1 } },
///   "recentAddressesFull": false,
///   "smimePassword": "…",           (an S/MIME key is set, locked behind that password)
///   "files": { "private/settings/signatures/signature.html": { "text": "…", "modified": "…" } }
///                                    (the file storage; see FileFixture.h)
///
/// Without "mailboxes" the account has empty INBOX, Drafts, Sent, Trash and
/// Junk. Message files are read relative to @p baseDir. Messages without
/// an internal date get consecutive dates, so their order is stable.
bool loadMailFixture(
    const QJsonObject& object, Account& account, ServerState& state, const QString& baseDir, QString* error);

/// Preferences of a fixture object: a value that starts with "<" is the
/// preference's whole element, any other value its text.
bool loadPrefs(const QJsonObject& object, QMap<QString, XmlElement>& prefs, QString* error);

/// How generated mail looks beyond its seed.
struct GeneratedMail
{
    /// Empty: mail from a few correspondents to the user. Set ("Name <address>"): mail the
    /// user sent to them (a Sent folder), all seen.
    QString sender;
};

/// Fills @p mailbox with @p count generated messages of realistic size and
/// structure (plain, HTML, threads, attachments), the same for the same seed.
void generateMessages(
    Mailbox& mailbox, int count, quint32 seed, const QString& domain, const GeneratedMail& options = {});

/// Moves the dates of @p mailbox's messages so that the newest is @p last, keeping their
/// order and the gaps between them; each message's "Date:" header follows its new date.
void redateToEndAt(Mailbox& mailbox, const QDateTime& last);

} // namespace XimssTest
