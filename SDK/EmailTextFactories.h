#pragma once

#include "RegistryList.h"

#include <QByteArray>
#include <QSharedPointer>
#include <QString>
#include <QVariantList>
#include <QVector>

#include <utility>

/// Recognisers of special e-mail bodies (invitations, tasks) that turn such a body into text.
/// The first factory whose canHandle accepts the body makes the text from the context it
/// filled; with none the text is empty.
template <class Tag>
class EmailTextRegistry
{
public:
    class Factory
    {
    public:
        /// What canHandle found (for example the parsed object), for create to use.
        struct Context
        {
            QVariantList data;
        };

        virtual ~Factory() = default;
        virtual bool canHandle(const QByteArray& body, Context& context) const = 0;
        virtual QString create(Context context) const = 0;
    };

    static void Register(QSharedPointer<Factory> factory) { _factories.append(std::move(factory)); }

    static QString Create(const QByteArray& body)
    {
        for (const QSharedPointer<Factory>& factory : _factories) {
            typename Factory::Context context;
            if (factory && factory->canHandle(body, context)) {
                return factory->create(std::move(context));
            }
        }
        return {};
    }

private:
    static inline QVector<QSharedPointer<Factory>> _factories;
};

/// The preview line of a special e-mail in the message list.
class EmailPreviewFactory : public EmailTextRegistry<struct EmailPreviewTag>
{
};
/// The readable text of a special e-mail body (the reader, inline forwarding).
class EmailTextFactory : public EmailTextRegistry<struct EmailTextTag>
{
};
