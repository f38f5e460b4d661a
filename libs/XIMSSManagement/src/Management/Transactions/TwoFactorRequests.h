#pragma once

// The two-factor login exchange and the password requests.

#include "Transactions/InMessageBase.h"
#include "Transactions/OutMessageBase.h"
#include "Transactions/Transaction.h"
#include "Transactions/TransactionErrorInfo.h"

#include <QString>

#include <functional>

class InMessageStorage;

/// Registers the classes of this file (see InMessageStorage).
void registerTwoFactorMessages(InMessageStorage& storage);

/// "x2auth": the answer to "x2AuthStart"; the flags tell whether the
/// attributes "user" and "background" are present, whatever their values.
class InMsg_x2auth : public InMessageBase
{
public:
    explicit InMsg_x2auth(const QString& id);
    void fillFrom(XMLNode element) override;
    bool isUser() const { return m_user; }
    bool isBackground() const { return m_background; }

private:
    bool m_user = false;
    bool m_background = false;
};

/// "x2authCompleted": the server reports that the second factor was completed; no fields.
class InMsg_x2AuthCompleted : public InMessageBase
{
public:
    explicit InMsg_x2AuthCompleted(const QString& id);
    void fillFrom(XMLNode element) override;
};

/// "x2AuthStart" (High): asks the server to send a code by one method to one address.
class tran_x2AuthStart : public Transaction
{
public:
    /// "index" (left out when -1), then the method as text (none when empty).
    class OutMsg_x2AuthStart : public OutMessageBase
    {
    public:
        OutMsg_x2AuthStart(int addressIndex, const QString& method);
        void applyToXML(XMLNode element) const override;

    private:
        int m_addressIndex;
        QString m_method;
    };
    tran_x2AuthStart(int addressIndex, const QString& method);
    tran_x2AuthStart(int addressIndex, const QString& method, QObject* receiver, FinishCallback finish);
    tran_x2AuthStart(const QString& method, QObject* receiver, FinishCallback finish);

    int addressIndex() const { return m_addressIndex; }
    QString type() const { return m_method; }
    bool isUser() const { return m_user; }
    bool isBackground() const { return m_background; }

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    int m_addressIndex;
    QString m_method;
    bool m_user = false;
    bool m_background = false;
};

/// "x2AuthComplete" (Normal): submits the code (as text, none when empty).
class tran_x2AuthComplete : public Transaction
{
public:
    class OutMsg_x2AuthComplete : public OutMessageBase
    {
    public:
        explicit OutMsg_x2AuthComplete(const QString& code);
        void applyToXML(XMLNode element) const override;

    private:
        QString m_code;
    };
    tran_x2AuthComplete();
    explicit tran_x2AuthComplete(const QString& code);
    tran_x2AuthComplete(const QString& code, QObject* receiver, FinishCallback finish);
    tran_x2AuthComplete(QObject* receiver, FinishCallback finish);

    /// True when the response carried no error.
    bool isCompleted() const { return isSuccess(); }
};

/// "recoverPassword" (Normal), sent before login: "domain" when not empty, "userName" always.
class tran_RecoverPassword : public Transaction
{
public:
    class OutMsg_RevocerPassword : public OutMessageBase
    {
    public:
        OutMsg_RevocerPassword(const QString& domain, const QString& userName);
        void applyToXML(XMLNode element) const override;

    private:
        QString m_domain;
        QString m_userName;
    };
    tran_RecoverPassword(const QString& domain, const QString& userName, QObject* receiver, FinishCallback finish);
    tran_RecoverPassword(const QString& domain, const QString& userName);
    explicit tran_RecoverPassword(const QString& userName);
    tran_RecoverPassword(const QString& userName, QObject* receiver, FinishCallback finish);
};

/// "passwordModify" (High) with "oldPassword" and "newPassword". When the
/// response has arrived, before the finish callback, the result callback
/// (when given) receives the error record of the transaction, also on success.
class tran_ChangePassword : public Transaction
{
public:
    using ResultCallback = std::function<void(const TransactionErrorInfo&)>;

    class OutMsg_ChangePassword : public OutMessageBase
    {
    public:
        OutMsg_ChangePassword(const QString& oldPassword, const QString& newPassword);
        void applyToXML(XMLNode element) const override;

    private:
        QString m_oldPassword;
        QString m_newPassword;
    };
    tran_ChangePassword(const QString& newPassword, const QString& oldPassword, ResultCallback result,
        QObject* receiver, FinishCallback finish);

    QString getNewPassword() const { return m_newPassword; }

protected:
    void onFinished() override;

private:
    QString m_newPassword;
    ResultCallback m_result;
};

/// "passwordModify" (High) with "oldPassword" and "recoveryEmail".
class tran_SetMailPasswordRecovery : public Transaction
{
public:
    class OutMsg_SetMailPasswordRecovery : public OutMessageBase
    {
    public:
        OutMsg_SetMailPasswordRecovery(const QString& oldPassword, const QString& email);
        void applyToXML(XMLNode element) const override;

    private:
        QString m_oldPassword;
        QString m_email;
    };
    tran_SetMailPasswordRecovery(
        const QString& email, const QString& oldPassword, QObject* receiver, FinishCallback finish);
    tran_SetMailPasswordRecovery(const QString& email, const QString& oldPassword);

    QString email() const { return m_email; }

private:
    QString m_email;
};
