#pragma once

// The task lists of one account as the task views see them: one ProjectItem per list, and
// the flat model of all lists in the order they were added.
//
// Threads: the GUI thread.

#include "Tasks/TasksSettings.h"
#include "Types/Mail/Mailbox.h"

#include <QAbstractListModel>
#include <QColor>
#include <QObject>
#include <QSharedPointer>
#include <QString>

namespace TasksUi {

class ProjectItem : public QObject
{
    Q_OBJECT

public:
    ProjectItem(QSharedPointer<Tasks::TasksSettings> settings, QSharedPointer<Kestrune::Mail::Mailbox> mailbox);

    QSharedPointer<Kestrune::Mail::Mailbox> mailbox() const { return m_mailbox; }
    /// The list's full name on the server; follows a rename of the mailbox record.
    QString fullName() const;
    /// The last level of the full name.
    QString displayName() const;
    /// The account's default list.
    bool isTaskbox() const;
    QColor color() const;

private:
    QSharedPointer<Tasks::TasksSettings> m_settings;
    QSharedPointer<Kestrune::Mail::Mailbox> m_mailbox;
};

class FlatProjectModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { FullNameRole = Qt::UserRole + 2 };

    FlatProjectModel(QSharedPointer<Tasks::TasksSettings> settings, QObject* parent = nullptr);
    ~FlatProjectModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void addMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox);
    /// Removes the first list of that full name; nothing when there is none.
    void deleteMailbox(const QString& fullName);
    /// Gives the row holding @p mailbox (the same record) a new item under its new name.
    void renameMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox, const QString& oldName);
    /// Repaints the row of the list.
    void updateMailbox(const QString& fullName);
    /// The item of the list of that full name, or null.
    ProjectItem* projectItem(const QString& fullName) const;
    QStringList fullNames() const;

private:
    int rowOf(const QString& fullName) const;

    QSharedPointer<Tasks::TasksSettings> m_settings;
    QList<QSharedPointer<ProjectItem>> m_projects;
};

} // namespace TasksUi
