#pragma once

// The offline-capable commands that change contact records on the server: the common base
// PeerCommand, and the commands of the personal address books (save, remove).

#include "Agent/AbstractCommand.h"
#include "Transactions/Transaction.h"
#include "Types/Contacts/Peer.h"

#include <xmlParser/xmlParser.h>

#include <QSharedPointer>
#include <QString>
#include <QUuid>
#include <QVector>

#include <optional>

class ContactsManager;
class OfflineChange;
class QSqlDatabase;
class QSqlError;

namespace ContactCommands {

/// The first queued change named @p command ("save", "remove") of the contact or group
/// @p record that may still go out (a lasting refusal never does), read from the record's
/// journal on @p database; null when there is none, and on a database failure, which goes to
/// @p failure.
QSharedPointer<OfflineChange> queuedChangeOf(
    const QSqlDatabase& database, const QSharedPointer<Peer>& record, const QString& command, QSqlError* failure);

} // namespace ContactCommands

namespace Kestrune::Environment {

/// "contactAppend" (High): stores a card ("vCard" or "vCardGroup") in an address book,
/// replacing the card of the UID to replace when that is above 0 ("checkOld": the server fails
/// when that card is gone). The server reports the new card with "messageAdded", read into
/// folderName() and uid().
class tran_ContactAppend : public Transaction
{
public:
    class OutMsg_ContactAppend : public OutMessageBase
    {
    public:
        OutMsg_ContactAppend(const QString& folder, const QString& targetMailbox, int replacesUid, XMLNode card);
        void applyToXML(XMLNode element) const override;

    private:
        QString m_folder;
        QString m_targetMailbox;
        int m_replacesUid;
        XMLNode m_card;
    };

    tran_ContactAppend(const QString& folder, const QString& targetMailbox, int replacesUid, XMLNode card,
        QObject* receiver, FinishCallback finish);

    QString folderName() const { return m_folderName; }
    int uid() const { return m_uid; }

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    QString m_folderName;
    int m_uid = 0;
};

} // namespace Kestrune::Environment

/// The base of the contact commands: it holds the record, journals the command in the journal
/// of the record's kind, sends it only while the record's folder is loaded, and keeps the
/// record's object state in its table (announced by peerUpdated()).
class PeerCommand : public AbstractCommand
{
    Q_OBJECT

public:
    PeerCommand(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& database, QObject* parent = nullptr);

    /// Sets the record and picks its journal.
    void setObject(QSharedPointer<Peer> record);
    QSharedPointer<Peer> object() const { return m_record; }

Q_SIGNALS:
    /// The record's object state was written.
    void peerUpdated(QSharedPointer<Peer> record);
    void peerRemoved(QSharedPointer<Peer> record);

protected:
    bool isServerReady() const override;
    qint64 iid() const override;
    QString params() const override { return QString(); }
    bool updateRecord(const Kestrune::Environment::ObjectState& state) override;
    NotificationError createDefaultNotificationError(
        const std::variant<TransactionErrorInfo, DBErrorInfo>& details) const override;
    /// Writes the record's row; true here (records without a table of the command).
    virtual bool tryUpdatePeer();
    /// The full name of the record's address book; empty for other records.
    QString folderName() const;

    QSharedPointer<Peer> m_record;
};

class AddressBookCommand : public PeerCommand
{
    Q_OBJECT

public:
    using PeerCommand::PeerCommand;

protected:
    /// The keyed update of the contact's or group's row.
    bool tryUpdatePeer() override;
    /// The keyed update of @p columns of that row alone, for a row that holds the rest of the
    /// record already (DbProvider::updateColumns()); a failure is reported.
    bool updatePeerColumns(const QStringList& columns);
    /// Runs @p write (table, record) on the table of the record's kind, a contact's or a
    /// group's; a failure is reported (emitDbError) and gives false. True for other records.
    template <typename Write>
    bool writePeer(Write write);
};

/// Creates or changes a contact or group of a personal address book ("contactAppend"); the
/// record then carries the UID the server gave it.
///
/// Each save has an id of its own, kept as its journal row's parameter and sent in the card
/// (saveIdOf()). A card read from the server with the id of a queued save is that save done:
/// its answer was lost (the client ended first), and the folder's reader books it done instead
/// of the save going out again (a second card, or a replacement of a card already replaced).
///
/// A removal journalled behind the save (the record was removed while the save was queued or
/// on its way) keeps the record marked removed: the save's answer books the card's UID on the
/// row and runs that removal; a replay of the save whose card the folder's read did not find
/// sends nothing (the server never stored it), and the removal then ends here.
///
/// An edit of a record whose first save is queued or on its way (no UID yet) may follow a card
/// the server holds already: it is journalled behind that save instead of replacing it, and
/// waits. The first save's answer books the card's UID on the row (which keeps the edit) and
/// sends the edit as the replacement of that card; after a quit, the next read of the folder
/// finds the card of the first save and books it, and the replay sends the edit likewise. A
/// further edit meanwhile replaces the waiting one, which cannot have gone out. When the server
/// refuses the first save instead, it holds no card: what waits behind goes at once, the edit
/// as the card's creation, a removal here.
///
/// The same holds for an edit of a record with a UID while an earlier save of it is queued or
/// on its way: that save may replace the card under a new UID, and the edit waits for it and
/// then replaces that card (sent at once, it named the card already replaced and was refused).
class AddressBookSave : public AddressBookCommand
{
    Q_OBJECT

public:
    using AddressBookCommand::AddressBookCommand;
    /// The command made by the contact command factory (ContactsManager::createPeerCommand).
    static AddressBookSave* create(ContactsManager* manager, QSharedPointer<Peer> record);
    QString command() const override { return QStringLiteral("save"); }
    /// The id of the save that stored @p card (a "vCard" or "vCardGroup" element); empty for a
    /// card without one.
    static QString saveIdOf(const XMLNode& card);

protected:
    /// The save's id (see the class comment).
    QString params() const override { return m_saveId; }
    void serverCommand() override;
    /// A record with a removal queued behind this save stays marked removed; one with an edit
    /// queued behind it keeps that edit (only the state is written).
    bool updateRecord(const Kestrune::Environment::ObjectState& state) override;
    bool recordSuccess() override;
    void bookSuccess() override;
    /// Keeps the record's first save while the record has no UID (see the class comment).
    bool removeInvalidChanges() override;

private:
    /// The record's journal rows, from one read of them, in the order they were made.
    struct QueuedChanges
    {
        /// The first removal that may still go out (queued behind a save); null without one.
        QSharedPointer<OfflineChange> removal;
        /// The saves that may still go out, this save's own row left out.
        QVector<QSharedPointer<OfflineChange>> otherSaves;
        /// Every save row of the record, refused ones and this save's own included.
        QVector<QSharedPointer<OfflineChange>> saves;
        /// The number of the record's journal rows, whatever their command, this save's own
        /// included.
        int rows = 0;
    };
    /// The record's queued changes (see QueuedChanges); nothing on a database failure
    /// (reported).
    std::optional<QueuedChanges> queuedChanges();
    /// Runs the save that waited behind this one, with the UID this one booked.
    void sendSaveBehind();
    /// After a lasting refusal of this save: runs the change that waits behind it at once, an
    /// edit before a removal, instead of leaving it for the next read of the folder. Without a
    /// UID the server holds no card: the edit goes as its creation, a removal ends here.
    void sendChangeBehindRefusal();
    /// Drops the refused saves among @p saves made before this one, which it has carried out
    /// (they waited in the journal only because this one was made while they were on their
    /// way); in the booking's transaction, false on a database failure (reported).
    bool dropRefusedSavesBefore(const QVector<QSharedPointer<OfflineChange>>& saves);
    /// Books the success of a save with nothing queued behind it: its row goes, and the
    /// record's row is written once, with the UID and, when no other change of the record is
    /// left, the synchronised state; in the booking's transaction.
    bool bookPlainSave(const QueuedChanges& queued);
    void onContactAppend(Transaction* transaction);
    /// A replacing save refused while signed in: done unsent when another device stored the
    /// contact again (a later card of its address) or removed it (the server has no card to
    /// replace), refused otherwise; on the command's thread.
    void settleRefusedReplacement(const TransactionErrorInfo& info);
    /// Finds the record's row; when the record was removed here while the save was under
    /// way (@p gone), writes it back marked removed with a journalled removal of the new card.
    template <typename Table, typename Record>
    bool keepRemovalOf(const QSharedPointer<Record>& record, bool* gone);
    /// Runs the removal that keepRemovalOf() journalled.
    void removeStoredCard();
    int m_newUid = 0;
    QSharedPointer<OfflineChange> m_removal;
    QSharedPointer<OfflineChange> m_saveBehind; ///< the edit queued behind this save, sent after the commit
    QString m_saveId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool m_madeBehind = false; ///< journalled behind an earlier save of the record that may go out
    QString m_keptElsewhere; ///< the name of another device's version, told after the commit
    bool m_removedElsewhere = false; ///< the card is gone from the server, told after the commit
};

/// Deletes a contact or group of a personal address book ("messageRemove"). The row goes
/// when the folder reports the card removed.
///
/// A contact whose card another device stored again meanwhile keeps that version: when the
/// server no longer has the card removed and the folder holds a card of the same address under
/// a later UID, the removal takes nothing away, its row goes, and the user is told of both
/// ("Changed on another device").
///
/// A record whose first save is queued or on its way (state "new") may be on the server
/// already: its removal is journalled behind that save, the record marked removed (both in
/// one transaction), and goes out once the save has booked the card's UID (the save's answer,
/// or the replay after the next read of the folder); when the save turns out never to have
/// reached the server, both end here and nothing is sent.
class AddressBookRemove : public AddressBookCommand
{
    Q_OBJECT

public:
    using AddressBookCommand::AddressBookCommand;
    /// The command made by the contact command factory; null for a record deleted locally.
    static AddressBookRemove* create(ContactsManager* manager, QSharedPointer<Peer> record);
    QString command() const override { return QStringLiteral("remove"); }
    /// The row goes with the command's success, not with the folder's report of the removal
    /// (for a row written back here, which the folder's reader may never have listed).
    void removeRowOnSuccess() { m_cardGone = true; }

protected:
    /// A record without a UID (never stored on the server) ends here: its row and journal
    /// rows are deleted; unless a save of it may still reach the server, for which the
    /// removal waits in the journal (the command ends with failed(), without an error).
    void serverCommand() override;
    /// Journalling the removal of a record in state "new" marks it removed.
    bool updateRecord(const Kestrune::Environment::ObjectState& state) override;
    bool recordSuccess() override;
    void bookSuccess() override;

private:
    void onMessageRemove(Transaction* transaction);
    /// Looks for another device's later card of the contact (see the class comment); false
    /// on a database failure, which is reported.
    bool findLaterCard();
    bool m_cardGone = false; ///< the row goes here on success (see removeRowOnSuccess())
    bool m_notFound = false; ///< the server no longer had the card
    QString m_keptElsewhere; ///< the name of another device's version, told after the commit
};
