#pragma once

#include "Transactions/MessageBase.h"

#include <xmlParser/xmlParser.h>

#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QVector>

/// The base of every incoming XIMSS message. A concrete class ("InMsg_" plus
/// the message name) takes only the request id in its constructor, passes its
/// own tag as the name, and reads its element in fillFrom().
class InMessageBase : public MessageBase
{
public:
    InMessageBase(const QString& id, const QString& name);
    ~InMessageBase() override;

    /// Reads the message's attributes and children from its element. Called
    /// once by the registry, right after construction.
    ///
    /// A message that keeps its element keeps the handle: the handle shares the reply's
    /// parsed document with the other messages of that reply and keeps it alive for as long
    /// as the message lives, without a copy per message. Such an element is read-only: the
    /// messages of one reply are read on several threads at once, so whoever wants to change
    /// an element takes a deepCopy() of it first.
    virtual void fillFrom(XMLNode element) = 0;

    /// Whether the message is for the account's modules even when its id names a request
    /// still waiting for its response: an answer that carries the id of the request that
    /// asked for it but is never that request's data ("iqRead").
    virtual bool isForModulesOnly() const { return false; }
};

/// The messages of one reply, in the order of its elements.
using InMessages = QVector<QSharedPointer<InMessageBase>>;

Q_DECLARE_METATYPE(QSharedPointer<InMessageBase>)
