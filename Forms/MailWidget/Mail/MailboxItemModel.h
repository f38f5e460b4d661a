#pragma once

// Stand-in of the mail folder tree model until the folders group provides it (in the
// core's Mail/ folder, under this include path): the account's folders as the mail
// service lists them, kept current from its folder signals, and drops of messages onto
// a folder reported with the folder's full name. Remove this file when the real model
// arrives.

#include "Folders/BaseMailboxItemModel.h"
#include "Mail/EMail.h"

#include <QtCore/QList>
#include <QtCore/QSharedPointer>

class MailManager;

namespace Kestrune::Environment {
class XIMSSAgent;
}

class MailboxItemModel : public BaseMailboxItemModel
{
    Q_OBJECT

public:
    /// The folder tree of the account's mail service; @p withLocal is not used by this form.
    static MailboxItemModel* createMailboxItemModel(
        Kestrune::Environment::XIMSSAgent* agent, bool withLocal, QObject* parent);

    explicit MailboxItemModel(MailManager* manager, QObject* parent = nullptr);

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(
        const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) const override;
    bool dropMimeData(
        const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) override;

Q_SIGNALS:
    void dropedEmails(QList<QSharedPointer<Kestrune::Mail::EMail>> emails, const QString& target);
    void dropedEmail(QSharedPointer<Kestrune::Mail::EMail> email, const QString& target);

private:
    void addFolder(QSharedPointer<Kestrune::Mail::Mailbox> mailbox);

    MailManager* m_manager = nullptr;
};
