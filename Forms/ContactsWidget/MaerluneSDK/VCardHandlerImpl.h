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
    /// The contacts picked in the attach picker, each written to its own .vcf file in a new
    /// temporary folder; a finished future of their paths (empty when cancelled).
    QFuture<QStringList> saveToFile(QWidget& parent) override;
    /// Writes each of @p peers to "<display name>.vcf" in a new folder of the temporary
    /// directory; the paths in order, also of files that could not be written.
    static QStringList writeFiles(const QList<QSharedPointer<Peer>>& peers);
};
