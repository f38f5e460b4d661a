#pragma once

// Stand-in of the composer window until the composer lands: it keeps what it was asked to
// compose (the mode and its source messages, recipients, subject, body and attachments), so
// that the menus and entry points that open it can be built and checked.

#include "Mail/Address.h"
#include "Mail/EMail.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class MailWriterWidget : public QWidget
{
    Q_OBJECT

public:
    enum class Mode { None, New, Draft, Reply, ReplyAll, Forward, ForwardInline };

    /// A new composer window, top level when @p parent is null; not yet shown.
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
};
