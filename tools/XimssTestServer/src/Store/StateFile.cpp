/*
 * Saves the server state to one binary file and reads it back, with the large contents kept apart
 * in a StateBlobs store. The stream carries no field names, so each write function has a reading
 * counterpart that takes the same fields in the same order, and the two must change together.
 * save() makes the store current for the thread, serialises into memory and then replaces the
 * file. load() reads into a separate ServerState and copies its fields into the caller's only when
 * the whole stream was good.
 */
#include "Store/StateFile.h"

#include "Handlers/Calls/CallControl.h"
#include "Store/ChatStateFile.h"
#include "Store/StateBlobs.h"

#include "XimssTestServer/ServerState.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <cstdio>

namespace XimssTest {

namespace {

constexpr quint32 Magic = 0x58545353; // "XTSS"
// Raise this when the written fields change, and guard a new field in its reader with a version
// check, as readAccount() does.
constexpr quint32 FormatVersion = 9;
// The oldest format still read: version 7 lacks the chats' attributes (type, subject, hidden),
// which a state of that version comes back without, as it did before; versions before 9 lack
// the call logs and the calls under way, which such a state leaves as the fixtures gave them.
constexpr quint32 OldestReadVersion = 7;

// Elements and JSON objects travel as their text.

void writeElement(QDataStream& out, const XmlElement& element)
{
    // A null element goes out as an empty array, which readElement() turns back into a null
    // element without calling the parser.
    out << (element.isNull() ? QByteArray() : element.toXml());
}

XmlElement readElement(QDataStream& in)
{
    QByteArray xml;
    in >> xml;
    return xml.isEmpty() ? XmlElement() : XmlElement::parse(xml);
}

void writeJson(QDataStream& out, const QJsonObject& object)
{
    out << QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonObject readJson(QDataStream& in)
{
    QByteArray json;
    in >> json;
    return QJsonDocument::fromJson(json).object();
}

void writeElements(QDataStream& out, const QMap<QString, XmlElement>& elements)
{
    out << qint32(elements.size());
    for (auto it = elements.cbegin(); it != elements.cend(); ++it) {
        out << it.key();
        writeElement(out, it.value());
    }
}

QMap<QString, XmlElement> readElements(QDataStream& in)
{
    QMap<QString, XmlElement> elements;
    qint32 count = 0;
    in >> count;
    // The status check ends the loop after the first failed read, so a damaged count is not
    // followed to its end; a negative count runs no turn at all. The other reading loops here work
    // the same way.
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString name;
        in >> name;
        elements.insert(name, readElement(in));
    }
    return elements;
}

void writeMailbox(QDataStream& out, const Mailbox& mailbox)
{
    out << mailbox.name << mailbox.mailboxClass << mailbox.encrypted << mailbox.pureFolder << mailbox.uidValidity
        << qint32(mailbox.uidNext) << mailbox.acl << qint32(mailbox.messages.size());
    for (const StoredMessage& message : mailbox.messages) {
        out << qint32(message.uid);
        // The raw message may become a blob reference here, so readMailbox() must call
        // readStateBytes() at exactly this point, between the UID and the flags.
        writeStateBytes(out, message.raw);
        out << message.flags << message.internalDate << qint32(message.attrsVersion) << qint32(message.origUid);
    }
}

Mailbox readMailbox(QDataStream& in)
{
    Mailbox mailbox;
    qint32 uidNext = 1;
    qint32 count = 0;
    in >> mailbox.name >> mailbox.mailboxClass >> mailbox.encrypted >> mailbox.pureFolder >> mailbox.uidValidity
        >> uidNext >> mailbox.acl >> count;
    mailbox.uidNext = uidNext;
    mailbox.messages.reserve(qMax(0, count));
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        StoredMessage message;
        qint32 uid = 0;
        qint32 attrsVersion = 0;
        qint32 origUid = 0;
        in >> uid;
        message.raw = readStateBytes(in);
        in >> message.flags >> message.internalDate >> attrsVersion >> origUid;
        message.uid = uid;
        message.attrsVersion = attrsVersion;
        // A replaced task or event keeps the UID of its first version: without it, the
        // restarted server would report the object under a new identity.
        message.origUid = origUid;
        mailbox.messages.append(message);
    }
    return mailbox;
}

void writeAccount(QDataStream& out, const Account& account)
{
    out << account.login << account.password << account.userName << account.realName << account.recoveryEmail;
    out << qint32(account.secondFactor.size());
    for (const SecondFactorMethod& method : account.secondFactor) {
        out << method.type << method.addresses << method.humanName << method.humanTag << method.icon << method.code;
    }
    out << qint32(account.mail.mailboxes.size());
    for (const Mailbox& mailbox : account.mail.mailboxes) {
        writeMailbox(out, mailbox);
    }
    out << account.mail.subscriptions;
    writeElements(out, account.prefs);
    writeJson(out, account.status);
    out << account.smimeKeySet << account.smimePassword << account.recentAddressesFull;
    out << qint32(account.files.size());
    for (auto it = account.files.cbegin(); it != account.files.cend(); ++it) {
        out << it.key();
        // Only a store can recognise the disk object and skip reading an unchanged file again;
        // without one the contents go inline. Both branches produce a form that readStateBytes()
        // understands.
        if (StateBlobs* blobs = currentStateBlobs()) {
            blobs->writeFile(out, it->data, it->disk);
        } else {
            writeStateBytes(out, it->contents());
        }
        out << it->modified;
    }
    out << qint32(account.roster.size());
    for (auto it = account.roster.cbegin(); it != account.roster.cend(); ++it) {
        out << it.key() << it->name << it->subscription << it->group << it->ask;
    }
    writeElements(out, account.mailRules);
    out << account.repliedAddresses;
    out << account.rosterRequests;
    out << account.fileAccessPasswords << account.fileAcls << account.fileSubscriptions;
    writeJson(out, account.fixture);
    out << account.chatFileAttributes;
}

Account readAccount(QDataStream& in, quint32 version)
{
    Account account;
    in >> account.login >> account.password >> account.userName >> account.realName >> account.recoveryEmail;
    qint32 count = 0;
    in >> count;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        SecondFactorMethod method;
        in >> method.type >> method.addresses >> method.humanName >> method.humanTag >> method.icon >> method.code;
        account.secondFactor.append(method);
    }
    in >> count;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        const Mailbox mailbox = readMailbox(in);
        // No separate key is written: the mailbox is filed under its own name, and of two with the
        // same name the later one stays.
        account.mail.mailboxes.insert(mailbox.name, mailbox);
    }
    in >> account.mail.subscriptions;
    account.prefs = readElements(in);
    account.status = readJson(in);
    in >> account.smimeKeySet >> account.smimePassword >> account.recentAddressesFull;
    in >> count;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString path;
        StoredFile file;
        in >> path;
        // The contents come back in memory even when they were on disk at the save, as the stream
        // does not tell the two apart.
        file.data = readStateBytes(in);
        in >> file.modified;
        account.files.insert(path, file);
    }
    in >> count;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString peer;
        RosterEntry entry;
        in >> peer >> entry.name >> entry.subscription >> entry.group >> entry.ask;
        account.roster.insert(peer, entry);
    }
    account.mailRules = readElements(in);
    in >> account.repliedAddresses;
    in >> account.rosterRequests;
    in >> account.fileAccessPasswords >> account.fileAcls >> account.fileSubscriptions;
    account.fixture = readJson(in);
    // An account in a version 7 file ends with the fixture. Reading on would take the first bytes
    // of what follows for attributes, and everything after that would be out of step.
    if (version >= 8) {
        in >> account.chatFileAttributes;
    }
    return account;
}

void writeCallLogRecord(QDataStream& out, const CallLogRecord& record)
{
    out << record.callId << record.peer << record.realName << record.incoming << record.started << record.connected
        << record.disconnected << record.dialogError << record.dialogApp;
}

CallLogRecord readCallLogRecord(QDataStream& in)
{
    CallLogRecord record;
    in >> record.callId >> record.peer >> record.realName >> record.incoming >> record.started >> record.connected
        >> record.disconnected >> record.dialogError >> record.dialogApp;
    return record;
}

/// The call logs, the calls under way (who calls whom, since when, answered since when) and
/// the moment of the save: a server killed during a call still logs it once restarted.
void writeCallStore(QDataStream& out, const CallStore& calls)
{
    out << QDateTime::currentDateTimeUtc();
    out << qint32(calls.logs.size());
    for (auto it = calls.logs.cbegin(); it != calls.logs.cend(); ++it) {
        out << it.key() << qint32(it->size());
        for (const CallLogRecord& record : *it) {
            writeCallLogRecord(out, record);
        }
    }
    out << qint32(calls.calls.size());
    for (const ServerCall& call : calls.calls) {
        out << call.callId << call.callerLogin << call.calleeLogin << call.started << call.connected;
    }
}

/// Reads what writeCallStore() wrote: the logs into @p calls, the calls under way into its
/// calls (without legs: their sessions are gone), the moment of the save into @p savedAt.
void readCallStore(QDataStream& in, CallStore& calls, QDateTime* savedAt)
{
    in >> *savedAt;
    qint32 count = 0;
    in >> count;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString login;
        qint32 records = 0;
        in >> login >> records;
        QVector<CallLogRecord>& log = calls.logs[login];
        for (qint32 j = 0; j < records && in.status() == QDataStream::Ok; ++j) {
            log.append(readCallLogRecord(in));
        }
    }
    in >> count;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        ServerCall call;
        in >> call.callId >> call.callerLogin >> call.calleeLogin >> call.started >> call.connected;
        calls.calls.insert(call.callId, call);
    }
}

// When a store is current, beginSave() must have run already, since the blob file's name goes into
// the header. It stands before the contents because readState() has to open that file before it
// can follow a reference.
void writeState(QDataStream& out, const ServerState& state)
{
    out << Magic << FormatVersion;
    const StateBlobs* blobs = currentStateBlobs();
    out << (blobs ? blobs->fileName() : QString());
    out << state.domain << state.protocolVersion << state.sasl << state.loginFailureText << state.messengerTaskName;
    out << qint32(state.skinFiles.size());
    for (auto domain = state.skinFiles.cbegin(); domain != state.skinFiles.cend(); ++domain) {
        out << domain.key() << domain.value();
    }
    writeElements(out, state.defaultPrefs);
    out << state.nextUidValidity << qint32(state.nextSessionNumber());
    out << qint32(state.sentMessages.size());
    for (const SentMessage& sent : state.sentMessages) {
        out << sent.login << sent.recipients;
        writeStateBytes(out, sent.raw);
    }
    out << qint32(state.accounts.size());
    for (const Account& account : state.accounts) {
        writeAccount(out, account);
    }
    writeChatStore(out, state.chat);
    writeCallStore(out, state.calls);
}

/// Reads everything into @p state; the caller keeps it only when the stream ends well. @p
/// callsKept tells whether the file held the call logs, @p savedAt when it was written.
bool readState(QDataStream& in, ServerState& state, QString* error, bool* callsKept, QDateTime* savedAt)
{
    quint32 magic = 0;
    quint32 version = 0;
    in >> magic >> version;
    // Checked before anything else is read, as the layout depends on the version: 7, 8 and 9 are
    // accepted, 6 and 10 are refused.
    if (magic != Magic || version < OldestReadVersion || version > FormatVersion) {
        *error = QStringLiteral("not a state file of this server");
        return false;
    }
    QString blobName;
    in >> blobName;
    // The blob file must be open before the first readStateBytes(), which comes with the sent
    // messages. If the store refuses the name or cannot open the file, its own message is passed
    // on.
    if (StateBlobs* blobs = currentStateBlobs(); blobs && !blobs->beginLoad(blobName, error)) {
        return false;
    }
    in >> state.domain >> state.protocolVersion >> state.sasl >> state.loginFailureText >> state.messengerTaskName;
    qint32 count = 0;
    in >> count;
    // Emptied first, so that whatever a newly made ServerState starts with does not mix with the
    // entries of the file.
    state.skinFiles.clear();
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString domain;
        QMap<QString, QByteArray> files;
        in >> domain >> files;
        state.skinFiles.insert(domain, files);
    }
    state.defaultPrefs = readElements(in);
    qint32 sessionNumber = 0;
    in >> state.nextUidValidity >> sessionNumber;
    // load() put the running server's number into this state beforehand, so the number does not go
    // back: with 40 in the server and 25 in the file the result is 40, with 60 in the file it is
    // 60.
    state.setNextSessionNumber(qMax(sessionNumber, state.nextSessionNumber()));
    in >> count;
    state.sentMessages.clear();
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        SentMessage sent;
        in >> sent.login >> sent.recipients;
        sent.raw = readStateBytes(in);
        state.sentMessages.append(sent);
    }
    in >> count;
    state.accounts.clear();
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        const Account account = readAccount(in, version);
        state.accounts.insert(account.login, account);
    }
    readChatStore(in, state.chat);
    *callsKept = version >= 9;
    if (*callsKept) {
        readCallStore(in, state.calls, savedAt);
    }
    // Bytes left over count as damage too: they show that the file does not have the expected
    // layout, even if each single read succeeded.
    if (in.status() != QDataStream::Ok || !in.atEnd()) {
        *error = QStringLiteral("the state file is damaged");
        return false;
    }
    return true;
}

} // namespace

namespace StateFile {

// A failure before the rename leaves the file at @p path as it was, because the stream goes to
// memory and then to a ".part" file first. @p error may be null.
bool save(const ServerState& state, const QString& path, QString* error)
{
    QString ignored;
    QString& failure = error ? *error : ignored;
    // The large contents go to the blob file first (only those it does not hold yet), then
    // the state file that refers to them replaces the previous one: a server killed at any
    // point leaves a state file whose contents are all there.
    const std::shared_ptr<StateBlobs> blobs = StateBlobs::of(path);
    // StateBlobs::of() holds only a weak pointer, so the store and its tables of known contents
    // last no longer than the shared pointers to it; the state is handed it here.
    state.stateBlobs = blobs;
    if (!blobs->beginSave(&failure)) {
        return false;
    }
    QByteArray written;
    {
        QDataStream out(&written, QIODevice::WriteOnly);
        // The encoding of Qt types depends on this version, so it is fixed, and load() must set
        // the same one whatever Qt the server is built with.
        out.setVersion(QDataStream::Qt_5_15);
        setCurrentStateBlobs(blobs.get());
        writeState(out, state);
        // Taken back as soon as the writing is done, so that a later writeStateBytes() on this
        // thread does not reach a store outside a save.
        setCurrentStateBlobs(nullptr);
    }
    // This has to succeed before the state file is touched: the references in the stream may
    // otherwise point at bytes that did not reach the blob file.
    if (!blobs->endSave(&failure)) {
        return false;
    }
    // Beside the target, since rename() works only within one file system.
    const QString temporary = path + QStringLiteral(".part");
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        failure = QStringLiteral("cannot write %1: %2").arg(temporary, file.errorString());
        return false;
    }
    file.write(written);
    file.close();
    if (file.error() != QFileDevice::NoError) {
        failure = QStringLiteral("cannot write %1: %2").arg(temporary, file.errorString());
        QFile::remove(temporary);
        return false;
    }
    // rename() replaces the old file in one step; QFile::rename() would not replace it.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        failure = QStringLiteral("cannot replace %1").arg(path);
        QFile::remove(temporary);
        return false;
    }
    // The name is empty unless a new blob file was started. If writing or renaming the state file
    // fails, it stays set, and a following save that keeps the new blob file removes the old one.
    if (!blobs->retiredFileName().isEmpty()) {
        QFile::remove(QFileInfo(path).dir().filePath(blobs->retiredFileName()));
        blobs->forgetRetired();
    }
    return true;
}

bool load(const QString& path, ServerState& state, QString* error)
{
    QString ignored;
    QString& failure = error ? *error : ignored;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        failure = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_5_15);
    // Everything is read into a state of its own, so a file damaged half way leaves the running
    // server's data as it was. Only the blob store is attached to @p state before the outcome is
    // known.
    ServerState loaded;
    loaded.setNextSessionNumber(state.nextSessionNumber());
    const std::shared_ptr<StateBlobs> blobs = StateBlobs::of(path);
    state.stateBlobs = blobs;
    setCurrentStateBlobs(blobs.get());
    bool callsKept = false;
    QDateTime savedAt;
    const bool read = readState(in, loaded, &failure, &callsKept, &savedAt);
    // Reset before the result is looked at, since readState() can return early with the pointer
    // still set.
    setCurrentStateBlobs(nullptr);
    blobs->endLoad();
    if (!read) {
        failure = QStringLiteral("%1: %2").arg(path, failure);
        return false;
    }
    // Copied field by field instead of assigning the whole state: members that are not listed here
    // keep the running server's values. A newly saved field needs its line here as well.
    state.domain = loaded.domain;
    state.protocolVersion = loaded.protocolVersion;
    state.sasl = loaded.sasl;
    state.loginFailureText = loaded.loginFailureText;
    state.messengerTaskName = loaded.messengerTaskName;
    state.skinFiles = loaded.skinFiles;
    state.defaultPrefs = loaded.defaultPrefs;
    state.nextUidValidity = loaded.nextUidValidity;
    state.setNextSessionNumber(loaded.nextSessionNumber());
    state.sentMessages = loaded.sentMessages;
    state.accounts = loaded.accounts;
    takeDurableChatStore(state.chat, loaded.chat);
    if (callsKept) {
        // The calls that were under way when the server went down end as it cut them, at the
        // last moment it is known to have been up.
        endCallsCutByServer(loaded, savedAt);
        // Only the logs are taken over: a call read from the file has no legs and cannot go on, so
        // it is not put among the live calls. A file older than version 9 leaves the present logs
        // alone.
        state.calls.logs = loaded.calls.logs;
    }
    return true;
}

} // namespace StateFile

} // namespace XimssTest
