#pragma once

// Stand-in of the composer window until the composer lands: it keeps what it was asked to
// compose, so that the menus and entry points that open it can be built and checked.

#include "Mail/Address.h"
#include "Mail/EMail.h"

#include <QtCore/QList>
#include <QtCore/QSharedPointer>
#include <QtWidgets/QWidget>

class MailWriterWidget : public QWidget
{
    Q_OBJECT

public:
    enum class Mode { None, New, Draft, Reply, ReplyAll, Forward, ForwardInline };

    /// A composer window (top level for a null parent) that deletes itself when closed;
    /// not shown yet.
    static MailWriterWidget* createMailWriterWidget(QWidget* parent);

    void setNew(const QString& body);
    void setDraft(QSharedPointer<Kestrune::Mail::EMail> email);
    void setReply(QSharedPointer<Kestrune::Mail::EMail> email);
    void setReplyAll(QSharedPointer<Kestrune::Mail::EMail> email);
    void setForward(const QList<QSharedPointer<Kestrune::Mail::EMail>>& emails);
    void setForwardInline(QSharedPointer<Kestrune::Mail::EMail> email);
    void setRecallMessageId(const QString& messageId) { _recallMessageId = messageId; }
    void setSubject(const QString& subject) { _subject = subject; }
    void setAddressTo(const Kestrune::Mail::AddressCollection& addresses) { _to = addresses; }
    void appendTo(const QStringList& addresses);

    Mode mode() const { return _mode; }
    QList<QSharedPointer<Kestrune::Mail::EMail>> sources() const { return _sources; }
    QString body() const { return _body; }
    QString subject() const { return _subject; }
    QString recallMessageId() const { return _recallMessageId; }
    Kestrune::Mail::AddressCollection addressTo() const { return _to; }
    QStringList appendedTo() const { return _appendedTo; }

private:
    explicit MailWriterWidget(QWidget* parent);

    Mode _mode = Mode::None;
    QList<QSharedPointer<Kestrune::Mail::EMail>> _sources;
    QString _body;
    QString _subject;
    QString _recallMessageId;
    Kestrune::Mail::AddressCollection _to;
    QStringList _appendedTo;
};
