#pragma once

#include "Mail/MIME.h"
#include "Types/Mail/Address.h"

#include <QByteArray>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QVariantList>
#include <QVector>

class BaseEmailNotifyBlock;
namespace Kestrune::Environment {
class XIMSSAgent;
}

/// Makers of the notify blocks that the mail reader shows above special messages.
class NotifyBlockFactory
{
public:
    /// The message the reader shows.
    struct EmailData
    {
        Kestrune::Mail::Address from;
        QString mailbox;
        qint32 uid = 0;
        QList<Kestrune::Mail::MIME> files;
    };

    class Factory
    {
    public:
        struct Context
        {
            Kestrune::Environment::XIMSSAgent* agent = nullptr; ///< not owned
            EmailData email;
            QVariantList data; ///< what canHandle found, for create
        };

        virtual ~Factory() = default;
        virtual bool canHandle(const QByteArray& body, Context& context) const = 0;
        virtual BaseEmailNotifyBlock* create(Context context) const = 0;
    };

    static void Register(QSharedPointer<Factory> factory);
    static void Remove(QSharedPointer<Factory> factory);
    /// The block of the first factory that accepts @p body; null when none does.
    static BaseEmailNotifyBlock* Create(Kestrune::Environment::XIMSSAgent* agent, EmailData email, QByteArray body);

private:
    static QVector<QSharedPointer<Factory>> _factories;
};
