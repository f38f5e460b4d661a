#pragma once

// What the server says about an open folder view: its reports, single
// messages, messages newly added to a mailbox, and the message fields that
// the client asks every view to report.

#include "Transactions/InMessageBase.h"

#include <QList>
#include <QObject>
#include <QString>
#include <xmlParser/xmlParser.h>

class InMessageStorage;

/// Registers the classes of this file (see InMessageStorage).
void registerFolderMessages(InMessageStorage& storage);

/// "folderReport": one message of a view, or a change of the view.
/// Numbers read as far as their digits go; absent attributes keep 0.
class InMsg_FolderReport : public InMessageBase
{
    Q_GADGET

public:
    /// The report's mode; the wire text is the enumerator's name.
    enum Mode { None = 0, init = 1, notify = 2, removed = 3, added = 4, updated = 5, attrsUpdated = 6 };
    Q_ENUM(Mode)

    explicit InMsg_FolderReport(const QString& id);
    /// An unknown "mode" is reported through the invariant check and leaves None.
    void fillFrom(XMLNode element) override;

    /// The view's name.
    QString folder() const { return m_folder; }
    /// Kestrune::Environment::ACLTypes flags.
    int rights() const { return m_rights; }
    int index() const { return m_index; }
    int uid() const { return m_uid; }
    /// The text of the child element "ORIGUID" (not an attribute).
    int origUid() const { return m_origUid; }
    int messages() const { return m_messages; }
    int unseen() const { return m_unseen; }
    int uidValidity() const { return m_uidValidity; }
    int uidNext() const { return m_uidNext; }
    /// True when "unseen" was present, whatever its value.
    bool hasUnseenInfo() const { return m_hasUnseenInfo; }
    Mode mode() const { return m_mode; }
    /// The whole element, its field children included; shared with its reply and read-only
    /// (see InMessageBase::fillFrom).
    XMLNode rawXml() const { return m_rawXml; }

    /// The mode named exactly @p text; None for an empty or unknown text.
    static Mode fromQString(const QString& text);

private:
    QString m_folder;
    int m_rights = 0;
    int m_index = 0;
    int m_uid = 0;
    int m_origUid = 0;
    int m_messages = 0;
    int m_unseen = 0;
    int m_uidValidity = 0;
    int m_uidNext = 0;
    bool m_hasUnseenInfo = false;
    Mode m_mode = None;
    XMLNode m_rawXml;
};

/// "folderMessage": one message of a view, delivered whole.
class InMsg_FolderMessage : public InMessageBase
{
public:
    explicit InMsg_FolderMessage(const QString& id);
    void fillFrom(XMLNode element) override;

    /// The whole element; shared with its reply and read-only (see InMessageBase::fillFrom).
    XMLNode rawXml() const { return m_rawXml; }
    QString folderView() const { return m_folderView; }
    QString partId() const { return m_partId; }
    /// The "mode" attribute as text.
    QString mode() const { return m_mode; }
    int uid() const { return m_uid; }

private:
    XMLNode m_rawXml;
    QString m_folderView;
    QString m_partId;
    QString m_mode;
    int m_uid = 0;
};

/// "messageAdded": a message was added to a mailbox (attribute "folder").
class InMsg_MessageAdded : public InMessageBase
{
public:
    explicit InMsg_MessageAdded(const QString& id);
    void fillFrom(XMLNode element) override;

    int uid() const { return m_uid; }
    QString mailbox() const { return m_mailbox; }

private:
    int m_uid = 0;
    QString m_mailbox;
};

namespace KnownViewFields {

/// The 17 message fields that every folder view is asked to report, from
/// "Subject" to "ORIGUID"; a new list on every call.
QList<QString> DefaultViewFields();

} // namespace KnownViewFields
