#pragma once

// What the four offline queue tables share: the action's identifier "UID" as the key, the chat
// "ChatName", the creation sequence "Seq" (the user's order across the four tables), and columns
// bound to one field of the payload. Used on the chat database's worker only.

#include "Database/DbProvider.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

template <typename Payload>
class OfflineQueueDbProvider : public DbProvider<Payload>
{
protected:
    /// Declares "UID" (the key) and "ChatName" from @p chatName.
    OfflineQueueDbProvider(const QString& tableName, const QSqlDatabase& database, QString Payload::*chatName)
        : DbProvider<Payload>(tableName, database)
    {
        mapText(QStringLiteral("UID"), &Payload::uid, true, true);
        mapText(QStringLiteral("ChatName"), chatName, true);
        this->mapField(
            QStringLiteral("Seq"), [this](const QVariant& v) { this->_object.data()->sequence = v.toLongLong(); },
            [this] { return QVariant(static_cast<qlonglong>(this->_object.data()->sequence)); });
    }

    /// A text column; a null string is NULL and NULL reads as a null string.
    void mapText(const QString& name, QString Payload::*field, bool notNull, bool key = false)
    {
        this->mapField(
            name,
            [this, field](const QVariant& v) { this->_object.data()->*field = v.isNull() ? QString() : v.toString(); },
            [this, field] { return QVariant(this->_object.data()->*field); }, notNull, QVariant(), key);
    }

    /// A 64-bit column; a value that is not a number reads as 0.
    void mapInteger(const QString& name, qint64 Payload::*field)
    {
        this->mapField(
            name, [this, field](const QVariant& v) { this->_object.data()->*field = v.toLongLong(); },
            [this, field] { return QVariant(static_cast<qlonglong>(this->_object.data()->*field)); }, true);
    }

    /// A column through two accessors of the provider @p Self.
    template <typename Self>
    void mapColumn(const QString& name, QVariant (Self::*getter)() const, void (Self::*setter)(const QVariant&),
        bool notNull = false)
    {
        Self* self = static_cast<Self*>(this);
        this->mapField(
            name, [self, setter](const QVariant& v) { (self->*setter)(v); },
            [self, getter] { return (self->*getter)(); }, notNull);
    }
};
