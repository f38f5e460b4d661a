#pragma once

// The contacts module's opener of vCard files: the one card of a file becomes a new contact
// of an address book, shown in the card editor and stored only when the user saves it.

#include "VCardHandler.h"

#include "Types/Contacts/ExtendedPeer.h"

#include <QtCore/QObject>

class VCardHandlerImpl : public QObject, public VCardHandler::Handler
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// Into the current account's default address book.
    bool openFromFile(const QString& path) override;
    bool openFromFile(const QString& path, const QString& folder);
    /// True when the card editor was opened (exactly one record and a folder name).
    bool open(const QList<ExtendedPeer>& records, const QString& folder);
    QString getDefaultMailbox() const;
    /// Picking contacts to attach comes with the attach picker; until then nothing is picked.
    QFuture<QStringList> saveToFile(QWidget& parent) override;
};
