/*
 * Builds the requests that copy, move or remove messages by UID and wraps each in a High
 * transaction. The constructors set the attributes at once but only store the UIDs; these become
 * child elements when applyToXML runs. None of the transactions here handles answer messages of
 * its own. An empty UID list is not rejected: the request is then made without UID children.
 */
#include "Transactions/MessageRequests.h"

OutMsg_MessageCopy::OutMsg_MessageCopy(
    const QVector<int>& uids, const QString& folder, const QString& targetMailbox, bool encrypt)
    : AttributeRequest(QStringLiteral("messageCopy"))
    , m_uids(uids)
{
    addAttribute("folder", folder);
    addAttribute("targetMailbox", targetMailbox);
    // Without encryption the attribute is left out altogether; "no" is never sent.
    if (encrypt) {
        addAttribute("encrypt", QStringLiteral("yes"));
    }
}

void OutMsg_MessageCopy::applyToXML(XMLNode element) const
{
    // This override replaces the base version, so the base has to be called explicitly or the
    // attributes collected in the constructor would not be written.
    AttributeRequest::applyToXML(element);
    addUidChildren(element, m_uids);
}

tran_MessageCopy::tran_MessageCopy(const QVector<int>& uids, const QString& folder, const QString& targetMailbox,
    bool encrypt, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_MessageCopy(uids, folder, targetMailbox, encrypt))
{
}

tran_MessageMove::OutMsg_MessageMove::OutMsg_MessageMove(
    const std::vector<int>& uids, const QString& folder, const QString& targetMailbox)
    : AttributeRequest(QStringLiteral("messageMove"))
    , m_uids(uids)
{
    addAttribute("folder", folder);
    addAttribute("targetMailbox", targetMailbox);
}

void tran_MessageMove::OutMsg_MessageMove::applyToXML(XMLNode element) const
{
    AttributeRequest::applyToXML(element);
    addUidChildren(element, m_uids);
}

tran_MessageMove::tran_MessageMove(const std::vector<int>& uids, const QString& folder, const QString& targetMailbox,
    QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_MessageMove(uids, folder, targetMailbox))
{
}

tran_MessageRemove::OutMsg_MessageRemove::OutMsg_MessageRemove(
    const QString& folder, QList<int> uids, tran_MessageRemove::Mode mode)
    : AttributeRequest(QStringLiteral("messageRemove"))
    , m_uids(std::move(uids))
    , m_mode(mode)
{
    addAttribute("folder", folder);
    // None has no word of its own and modeToString would return an empty text for it, so the
    // attribute is skipped.
    if (mode != tran_MessageRemove::None) {
        addAttribute("mode", modeToString(mode));
    }
}

void tran_MessageRemove::OutMsg_MessageRemove::applyToXML(XMLNode element) const
{
    AttributeRequest::applyToXML(element);
    addUidChildren(element, m_uids);
}

QString tran_MessageRemove::OutMsg_MessageRemove::modeToString() const
{
    return modeToString(m_mode);
}

QString tran_MessageRemove::OutMsg_MessageRemove::modeToString(tran_MessageRemove::Mode mode)
{
    // None shares the empty result below with values outside the enum. The other words go to the
    // server as they stand, including the spaces in "Move To Trash".
    switch (mode) {
    case tran_MessageRemove::Immediately:
        return QStringLiteral("Immediately");
    case tran_MessageRemove::MoveToTrash:
        return QStringLiteral("Move To Trash");
    case tran_MessageRemove::Mark:
        return QStringLiteral("Mark");
    case tran_MessageRemove::None:
        break;
    }
    return QString();
}

// The other three constructors end up here, so a change to how the request is built belongs in
// this one. The list is taken by value and moved on into the request.
tran_MessageRemove::tran_MessageRemove(
    const QString& folder, QList<int> uids, Mode mode, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_MessageRemove(folder, std::move(uids), mode))
{
}

tran_MessageRemove::tran_MessageRemove(const QString& folder, QList<int> uids, QObject* receiver, FinishCallback finish)
    : tran_MessageRemove(folder, std::move(uids), None, receiver, std::move(finish))
{
}

// The braces make a list with the UID as its single element: 42 gives a list holding 42, not one
// of 42 elements.
tran_MessageRemove::tran_MessageRemove(
    const QString& folder, int uid, Mode mode, QObject* receiver, FinishCallback finish)
    : tran_MessageRemove(folder, QList<int> { uid }, mode, receiver, std::move(finish))
{
}

tran_MessageRemove::tran_MessageRemove(const QString& folder, int uid, QObject* receiver, FinishCallback finish)
    : tran_MessageRemove(folder, QList<int> { uid }, None, receiver, std::move(finish))
{
}
