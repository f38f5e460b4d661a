#pragma once

#include "Transactions/MessageBase.h"

#include <xmlParser/xmlParser.h>

#include <QByteArray>
#include <QString>

/// The next request id of the process: a single unsigned 32-bit counter shared
/// by all accounts and threads, incremented atomically, written in decimal; it
/// wraps to "0" after 4294967295.
///
/// The first id is not 1 but where the clock stands (firstTranNumber(), RequestIds.h): a client that
/// restarts and restores its session must not send ids that the process before it sent,
/// since the server answers a repeated id of a session with the first answer it gave to it,
/// and messages of the session meant for the process before (a reply not yet acknowledged)
/// would be taken for the answers of the new requests with those ids.
QString nextTranId();
/// The same id as a number.
quint32 nextTranNumber();
/// Sets the id that nextTranId() gives next (for tests that need ids of a known size).
void setNextTranId(quint32 id);

/// The base of every XIMSS request. It draws a fresh request id when it is
/// built and turns itself into the request's XML element.
///
/// A request overrides at most one of the two applyToXML hooks:
/// - the element hook adds attributes and children to the request's element,
///   which carries its name; "id" is written as the first attribute, in front
///   of what the hook added;
/// - the whole-element hook writes the complete element, "id" included, into
///   @p out (as a rule through a QXmlStreamWriter without document start).
/// A request that overrides neither is written as `<name id="N"/>`.
class OutMessageBase : public MessageBase
{
public:
    explicit OutMessageBase(const QString& name);
    ~OutMessageBase() override;

    /// False; kept for requests that want to be told when their package breaks.
    virtual bool getDeliveredOnBreak();
    /// Element hook; the base adds nothing.
    virtual void applyToXML(XMLNode element) const;
    /// Whole-element hook; the base leaves @p out untouched.
    virtual void applyToXML(const QString& name, const QString& id, QString& out) const;

    /// The request's complete XML element: the whole-element hook's text when
    /// it wrote any, otherwise the element built by the element hook, written
    /// without formatting. No side effects; may be called any number of times.
    QString toString() const;
    /// The same element as toString(), appended to @p out as UTF-8 (what a package sends).
    void appendUtf8(QByteArray& out) const;
};
