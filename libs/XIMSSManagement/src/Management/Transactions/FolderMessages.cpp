/*
 * Turns the server's messages about folder views and mailboxes into typed objects, and supplies
 * the list of fields that views are asked to report. Each fillFrom() reads attributes from the
 * element into members, and the report and whole-message classes also keep the element for content
 * that has no member of its own. The report has the most to decode: its mode is matched against
 * the enum's names, and some values are stored only when they are present.
 */
#include "Transactions/FolderMessages.h"

#include "ACL/ACLType.h"
#include "Transactions/InMessageStorage.tpp"
#include "Types/Xml/XmlNodeUtils.h"

#include <LibAssertion/Assert.h>
#include <QMetaEnum>

void registerFolderMessages(InMessageStorage& storage)
{
    storage.registerMessage<InMsg_FolderReport>(QStringLiteral("folderReport"));
    storage.registerMessage<InMsg_FolderMessage>(QStringLiteral("folderMessage"));
    storage.registerMessage<InMsg_MessageAdded>(QStringLiteral("messageAdded"));
}

InMsg_FolderReport::InMsg_FolderReport(const QString& id)
    : InMessageBase(id, QStringLiteral("folderReport"))
{
}

// Walks the enum's keys and compares whole names, case included: "attrsUpdated" gives 6, while
// "Removed" gives None. Renaming an enumerator therefore changes which wire text is accepted.
InMsg_FolderReport::Mode InMsg_FolderReport::fromQString(const QString& text)
{
    if (text.isEmpty()) {
        return None;
    }
    // Exact key match: QMetaEnum::keyToValue() would also take scoped forms.
    const QMetaEnum modes = QMetaEnum::fromType<Mode>();
    const QByteArray key = text.toUtf8();
    for (int i = 0; i < modes.keyCount(); ++i) {
        if (key == modes.key(i)) {
            return static_cast<Mode>(modes.value(i));
        }
    }
    return None;
}

void InMsg_FolderReport::fillFrom(XMLNode element)
{
    m_folder = XmlNodeUtils::attribute(element, "folder");
    // A report without "mode" keeps its current mode and raises no report; only a mode that is
    // present but not recognised reaches the check below.
    if (element.isAttributeSet("mode")) {
        const QString text = XmlNodeUtils::attribute(element, "mode");
        m_mode = fromQString(text);
        if (m_mode == Mode::None) {
            // Reported through the invariant check, which logs and goes on: the report is
            // read without a mode.
            const QByteArray message = QStringLiteral("Convert %1 from QString failed!").arg(text).toUtf8();
            // The string_view does not own its characters, so the UTF-8 text is held in a local
            // that lives until the call returns.
            LibAssertion::Assert(false, "_mode != Mode::None",
                std::string_view(message.constData(), static_cast<size_t>(message.size())), LIBASSERTION_LOCATION);
        }
    }
    m_index = XmlNodeUtils::toInt(element.getAttribute("index"));
    m_uid = XmlNodeUtils::toInt(element.getAttribute("UID"));
    const XMLNode origUid = element.getChildNode("ORIGUID");
    // getChildNode() gives an empty node when there is no such child, and origUid() then keeps its
    // value.
    if (!origUid.isEmpty()) {
        m_origUid = XmlNodeUtils::toInt(origUid.getText());
    }
    m_messages = XmlNodeUtils::toInt(element.getAttribute("messages"));
    // The flag separates a count of zero from no count: unseen="0" gives hasUnseenInfo() true with
    // 0, a missing attribute gives false with 0.
    if (element.isAttributeSet("unseen")) {
        m_hasUnseenInfo = true;
        m_unseen = XmlNodeUtils::toInt(element.getAttribute("unseen"));
    }
    m_uidValidity = XmlNodeUtils::toInt(element.getAttribute("UIDValidity"));
    m_uidNext = XmlNodeUtils::toInt(element.getAttribute("UIDNext"));
    if (element.isAttributeSet("rights")) {
        m_rights = static_cast<int>(Kestrune::Environment::fromQString(XmlNodeUtils::attribute(element, "rights")));
    }
    m_rawXml = element;
}

InMsg_FolderMessage::InMsg_FolderMessage(const QString& id)
    : InMessageBase(id, QStringLiteral("folderMessage"))
{
}

void InMsg_FolderMessage::fillFrom(XMLNode element)
{
    m_folderView = XmlNodeUtils::attribute(element, "folder");
    m_partId = XmlNodeUtils::attribute(element, "partID");
    m_mode = XmlNodeUtils::attribute(element, "mode");
    m_uid = XmlNodeUtils::toInt(element.getAttribute("UID"));
    m_rawXml = element;
}

InMsg_MessageAdded::InMsg_MessageAdded(const QString& id)
    : InMessageBase(id, QStringLiteral("messageAdded"))
{
}

void InMsg_MessageAdded::fillFrom(XMLNode element)
{
    // The wire attribute is called "folder", but here it fills the mailbox.
    m_mailbox = XmlNodeUtils::attribute(element, "folder");
    m_uid = XmlNodeUtils::toInt(element.getAttribute("UID"));
}

namespace KnownViewFields {

// "ORIGUID" in this list is the field that InMsg_FolderReport::fillFrom() looks for as a child
// element, so the two spellings must stay the same.
QList<QString> DefaultViewFields()
{
    return { QStringLiteral("Subject"), QStringLiteral("E-From"), QStringLiteral("E-To"), QStringLiteral("E-Cc"),
        QStringLiteral("Bcc"), QStringLiteral("E-Reply-To"), QStringLiteral("Date"), QStringLiteral("INTERNALDATE"),
        QStringLiteral("FLAGS"), QStringLiteral("Pty"), QStringLiteral("Content-Type"), QStringLiteral("SIZE"),
        QStringLiteral("Message-ID"), QStringLiteral("References"), QStringLiteral("In-Reply-To"),
        QStringLiteral("RECALL"), QStringLiteral("ORIGUID") };
}

} // namespace KnownViewFields
