#pragma once

// Stand-in of the composer window until the composer lands: it keeps what it was asked to
// compose (the mode and its source messages, recipients, subject, body and attachments), so
// that the menus and entry points that open it can be built and checked.

#include "Mail/Address.h"
#include "Mail/EMail.h"
#include "Mail/MIME.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

class MailWriterWidget : public QDialog
{
    Q_OBJECT

public:
    enum class Mode { None, New, Draft, Reply, ReplyAll, Forward, ForwardInline };

    /// A new composer window, top level when @p parent is null; not yet shown. It joins the
    /// program's composer controller.
    static MailWriterWidget* createMailWriterWidget(QWidget* parent);
    /// The windows created so far that still exist (the composer controller's list).
    static QList<MailWriterWidget*> openWidgets();

    /// Each replaces the field's entries; an empty list leaves the field as it is.
    void appendTo(const QStringList& addresses);
    void appendCc(const QStringList& addresses);
    void appendBcc(const QStringList& addresses);
    void setSubject(const QString& subject) { m_subject = subject; }
    /// Starts a new message with @p body as its HTML.
    void setNew(const QString& body)
    {
        m_mode = Mode::New;
        m_body = body;
    }
    void setDraft(QSharedPointer<Kestrune::Mail::EMail> email) { setSources(Mode::Draft, { email }); }
    void setReply(QSharedPointer<Kestrune::Mail::EMail> email) { setSources(Mode::Reply, { email }); }
    void setReplyAll(QSharedPointer<Kestrune::Mail::EMail> email) { setSources(Mode::ReplyAll, { email }); }
    void setForward(const QList<QSharedPointer<Kestrune::Mail::EMail>>& emails) { setSources(Mode::Forward, emails); }
    void setForwardInline(QSharedPointer<Kestrune::Mail::EMail> email)
    {
        setSources(Mode::ForwardInline, { email });
        if (email)
            m_subject = QStringLiteral("Fwd: %1").arg(email->getSubject());
    }
    void setRecallMessageId(const QString& messageId) { m_recallMessageId = messageId; }
    void setAddressTo(const Kestrune::Mail::AddressCollection& addresses) { m_addressTo = addresses; }
    void addAttachments(const QStringList& paths) { m_attachments += paths; }
    /// Parts of the message @p uid in @p mailbox to attach (copied from it on the server).
    void setFiles(const QString& mailbox, qint64 uid, const Kestrune::Mail::MimeCollection& files)
    {
        m_filesMailbox = mailbox;
        m_filesUid = uid;
        m_files = files;
    }
    /// Whether the message has changes that are not saved.
    bool hasChanged() const { return m_changed; }
    /// Stand-in of the change record: what the editing would have set.
    void setChanged(bool changed) { m_changed = changed; }
    /// How often the message was saved as a draft.
    int savedCount() const { return m_savedCount; }

    QStringList to() const { return m_to; }
    QStringList cc() const { return m_cc; }
    QStringList bcc() const { return m_bcc; }
    QString subject() const { return m_subject; }
    QString body() const { return m_body; }
    QStringList attachments() const { return m_attachments; }
    Mode mode() const { return m_mode; }
    QList<QSharedPointer<Kestrune::Mail::EMail>> sources() const { return m_sources; }
    QString recallMessageId() const { return m_recallMessageId; }
    Kestrune::Mail::AddressCollection addressTo() const { return m_addressTo; }
    QStringList appendedTo() const { return m_to; }
    QString filesMailbox() const { return m_filesMailbox; }
    qint64 filesUid() const { return m_filesUid; }
    Kestrune::Mail::MimeCollection files() const { return m_files; }

public Q_SLOTS:
    /// Saves the message as a draft.
    void save()
    {
        ++m_savedCount;
        m_changed = false;
    }

private:
    explicit MailWriterWidget(QWidget* parent);
    void setSources(Mode mode, const QList<QSharedPointer<Kestrune::Mail::EMail>>& emails)
    {
        m_mode = mode;
        m_sources = emails;
    }

    Mode m_mode = Mode::None;
    QList<QSharedPointer<Kestrune::Mail::EMail>> m_sources;
    QString m_recallMessageId;
    Kestrune::Mail::AddressCollection m_addressTo;
    QStringList m_to;
    QStringList m_cc;
    QStringList m_bcc;
    QString m_subject;
    QString m_body;
    QStringList m_attachments;
    QString m_filesMailbox;
    qint64 m_filesUid = 0;
    Kestrune::Mail::MimeCollection m_files;
    bool m_changed = false;
    int m_savedCount = 0;
};
