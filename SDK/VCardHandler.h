#pragma once

#include "RegistrySlot.h"

#include <QFuture>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class QWidget;

/// The contacts module's opener and saver of vCard files, for the attachment lists and the
/// composer. The first installed handler stays.
class VCardHandler
{
public:
    class Handler
    {
    public:
        virtual ~Handler() = default;
        virtual bool openFromFile(const QString& path) = 0;
        /// The saved files' paths.
        virtual QFuture<QStringList> saveToFile(QWidget& parent) = 0;
    };

    static VCardHandler& Instance();

    void installHandler(QSharedPointer<Handler> handler);
    /// Clears the slot only when @p handler is the installed one.
    void removeHandler(QSharedPointer<Handler> handler);
    bool hasHandlerInstalled() const;
    /// False without a handler.
    bool openFromFile(const QString& path);
    /// A finished, cancelled future without a handler.
    QFuture<QStringList> saveToFile(QWidget& parent);

private:
    VCardHandler() = default;

    RegistrySlot<Handler> m_handler { "A vCard handler" };
};
