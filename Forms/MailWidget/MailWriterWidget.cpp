/*
 * Each call that starts a composition records a mode with the body or messages it needs and leaves
 * the other fields as they were.
 */
#include "MailWidget/MailWriterWidget.h"

MailWriterWidget::MailWriterWidget(QWidget* parent)
    : QWidget(parent, parent ? Qt::Widget : Qt::Window)
{
    setObjectName(QStringLiteral("MailWriterWidget"));
    // Closing frees the object, so it has to be created with new, as the factory does.
    setAttribute(Qt::WA_DeleteOnClose);
}

MailWriterWidget* MailWriterWidget::createMailWriterWidget(QWidget* parent)
{
    return new MailWriterWidget(parent);
}

void MailWriterWidget::setNew(const QString& body)
{
    _mode = Mode::New;
    _body = body;
}

void MailWriterWidget::setDraft(QSharedPointer<Kestrune::Mail::EMail> email)
{
    _mode = Mode::Draft;
    _sources = { email };
}

void MailWriterWidget::setReply(QSharedPointer<Kestrune::Mail::EMail> email)
{
    _mode = Mode::Reply;
    _sources = { email };
}

void MailWriterWidget::setReplyAll(QSharedPointer<Kestrune::Mail::EMail> email)
{
    _mode = Mode::ReplyAll;
    _sources = { email };
}

void MailWriterWidget::setForward(const QList<QSharedPointer<Kestrune::Mail::EMail>>& emails)
{
    _mode = Mode::Forward;
    _sources = emails;
}

void MailWriterWidget::setForwardInline(QSharedPointer<Kestrune::Mail::EMail> email)
{
    _mode = Mode::ForwardInline;
    _sources = { email };
    // A null message leaves the subject unchanged, while _sources still holds one null entry.
    if (email) {
        _subject = QStringLiteral("Fwd: %1").arg(email->getSubject());
    }
}

void MailWriterWidget::appendTo(const QStringList& addresses)
{
    // An empty list keeps the addresses from an earlier call; any other list replaces them.
    if (!addresses.isEmpty()) {
        _appendedTo = addresses;
    }
}
