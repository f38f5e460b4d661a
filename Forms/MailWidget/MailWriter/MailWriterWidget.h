#pragma once

// Stand-in of the composer window, reduced to the entry that the mail reader's link
// handling fills: recipients, subject, body and attachments. The composer replaces it.

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class MailWriterWidget : public QWidget
{
    Q_OBJECT

public:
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
    void setNew(const QString& body) { m_body = body; }
    void addAttachments(const QStringList& paths) { m_attachments += paths; }

    QStringList to() const { return m_to; }
    QStringList cc() const { return m_cc; }
    QStringList bcc() const { return m_bcc; }
    QString subject() const { return m_subject; }
    QString body() const { return m_body; }
    QStringList attachments() const { return m_attachments; }

private:
    explicit MailWriterWidget(QWidget* parent);

    QStringList m_to;
    QStringList m_cc;
    QStringList m_bcc;
    QString m_subject;
    QString m_body;
    QStringList m_attachments;
};
