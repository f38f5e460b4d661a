#pragma once

#include "Types/Mail/Address.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRecursiveMutex>
#include <QtCore/QVector>

class Transaction;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// Asks the server, one VERIFYACCOUNTIDENTITY command per address, whether the account may
/// send from each address, and sorts them: refused with "not allowed From: address" or
/// "not allowed From: name" is invalid; success, any other failure and a lost connection
/// let the address through. An address with a control character is invalid without asking.
///
/// The completions arrive on the transaction thread and are sorted on the validator's own
/// thread, where its signals are emitted; exec() and the sorting hold the validator's
/// recursive mutex.
class IdentitiesValidator : public QObject
{
    Q_OBJECT

public:
    IdentitiesValidator(Kestrune::Environment::XIMSSAgent* agent, const QVector<Kestrune::Mail::Address>& addresses,
        QObject* parent = nullptr);

    void exec();

Q_SIGNALS:
    void validIdentities(const QVector<Kestrune::Mail::Address>& valid);
    void invalidIdentities(const QVector<Kestrune::Mail::Address>& invalid);
    void finished();

private:
    void onCompleted(Transaction* transaction);
    void finishWhenDone();

    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
    QVector<Kestrune::Mail::Address> m_addresses;
    QVector<Transaction*> m_pending;
    QVector<Kestrune::Mail::Address> m_valid;
    QVector<Kestrune::Mail::Address> m_invalid;
    QRecursiveMutex m_mutex;
};
