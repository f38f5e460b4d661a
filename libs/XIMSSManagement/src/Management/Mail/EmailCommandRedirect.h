#pragma once

#include "Mail/EmailCommand.h"

#include <QStringList>

/// "redirect": passes the stored message on to other recipients, marking it redirected
/// when asked. The journal keeps recipients and choice as JSON, and exactly that text is sent.
class EmailCommandRedirect : public EmailCommand
{
public:
    using EmailCommand::EmailCommand;

    void setRecipients(const QStringList& recipients) { m_recipients = recipients; }
    QStringList recipients() const { return m_recipients; }
    void setMarkRedirected(bool mark) { m_markRedirected = mark; }
    bool markRedirected() const { return m_markRedirected; }

    /// {"markRedirected": bool, "recipients": [...]}, indented.
    QString toJson() const;
    /// Reads the text of toJson(); false (values unchanged) for an empty or broken text.
    [[nodiscard]] bool fromJson(const QString& text);

    QString command() const override { return QStringLiteral("redirect"); }
    QString params() const override { return toJson(); }
    void onTransactionFinish(Transaction* transaction);

protected:
    void serverCommand() override;

private:
    QStringList m_recipients;
    bool m_markRedirected = false;
};
