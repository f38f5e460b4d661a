#pragma once

// An Outlook personal-folders file (PST) turned into local mail with libpst.
//
// convert() walks the file's folder tree once: every folder becomes a Mailbox under
// "MRLN-LOCAL-MAILBOX/<archive name>", announced by newMailbox(); every mail item is rebuilt
// as an RFC 822 message with a MIME body, parsed by EMailFactory and handed over in batches
// of MaxEmailsCount by newEmails(). The message's own 8-bit bodies and its files are written
// with the transfer encoding "binary" (their bytes as they are), so that neither side spends
// time on Base64; the parts of messages embedded in it are written in Base64, since such a
// message is kept whole as an attached .eml file. A "Deleted Items" folder is created but not read.
// Appointments, contacts, tasks, journal entries and notes are not imported. The messages
// exist only in memory until they are parsed.
//
// With textsOnly set (the helper program, MaerlunePstHelper), each message is handed over
// unparsed by newMessageText() instead, and newEmails() is not emitted.
//
// Threads: everything runs on the thread that calls convert() (the import thread); connect
// the signals directly there, so that a batch is stored before the walk goes on. Only
// stop()/setStop() may come from another thread. The two static password functions open
// files of their own and run anywhere.

#include "Mail/EMail.h"
#include "Types/Mail/Mailbox.h"

#include <QAtomicInt>
#include <QByteArray>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVector>

struct pst_file;
struct pst_desc_tree;
struct pst_item;
struct pst_item_attach;
struct pst_string;

class PstConverter : public QObject
{
    Q_OBJECT

public:
    /// Messages handed over in one newEmails().
    static constexpr qint32 MaxEmailsCount = 100;
    /// Messages embedded in messages are read this deep; deeper ones are left out.
    static constexpr int MaxEmbeddingDepth = 8;

    /// Nothing is opened yet; @p name is the archive's folder in the local mail archive.
    PstConverter(const QString& path, const QString& name, QObject* parent = nullptr);
    ~PstConverter() override;

    /// Reads the whole file and emits the signals. True when the file was read to its end or
    /// the walk was stopped; false, before any folder is announced, when it cannot be read.
    /// Once per converter: a stop set before it is called (or during it) holds.
    bool convert();

    void stop() { setStop(true); }
    void setStop(bool stop) { m_stop.storeRelaxed(stop ? 1 : 0); }
    bool isStopped() const { return m_stop.loadRelaxed() != 0; }
    /// Hands each message over as its text (newMessageText) rather than parsed in batches.
    void setTextsOnly(bool textsOnly) { m_textsOnly = textsOnly; }

    /// The password checksum stored in the file; 0 when it has no password or cannot be read.
    static quint32 passwordChecksum(const QString& path);
    /// The checksum of a typed password (over its UTF-8 bytes), to compare with the former.
    static quint32 crc32Checksum(const QString& password);

    /// A new folder object of that full name, local only.
    static QSharedPointer<Kestrune::Mail::Mailbox> createMailbox(const QString& fullName);
    /// @p text parsed into a message of the local folder @p mailboxName.
    static QSharedPointer<Kestrune::Mail::EMail> createEmail(const QByteArray& text, const QString& mailboxName);

Q_SIGNALS:
    void newMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox);
    void newEmails(QVector<QSharedPointer<Kestrune::Mail::EMail>> emails);
    /// One message's RFC 822 text and the full name of its folder (textsOnly only).
    void newMessageText(const QByteArray& text, const QString& mailboxName);

private:
    friend class tst_PstConverter;

    void process(pst_desc_tree* first, const QString& parentPath, QSharedPointer<Kestrune::Mail::Mailbox> mailbox);
    /// @p extraMimeHeaders: the header blocks left over from the enclosing message (null at the
    /// top); @p depth: how many messages this one is embedded in.
    QByteArray write_normal_email(pst_item* item, pst_file* pst, QByteArray* extraMimeHeaders, int depth);
    /// @p binary: the body's bytes as they are rather than Base64 (see appendBinary).
    QByteArray write_body_part(
        pst_string* body, const QString& mimeType, QString charset, const QByteArray& boundary, bool binary);
    /// Appends the attachment's part to @p out.
    void write_inline_attachment(
        QByteArray& out, pst_item_attach* attach, const QByteArray& boundary, pst_file* pst, bool binary);
    QByteArray write_embedded_message(
        pst_item_attach* attach, const QByteArray& boundary, pst_file* pst, QByteArray* extraMimeHeaders, int depth);
    static QString charsetFromCodepage(const pst_item* item);

    QString m_path;
    QString m_name;
    pst_file* m_pst;
    QVector<QSharedPointer<Kestrune::Mail::EMail>> m_emails;
    QAtomicInt m_stop { 0 };
    bool m_textsOnly = false;
};
