#pragma once

#include "Mail/Archiving/MailboxArchivationSettings.h"

#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QObject>
#include <QPair>
#include <QSharedPointer>
#include <QVector>

class EmailExporter;

namespace Kestrune::Environment {
class XIMSSAgent;
}
namespace Kestrune::Mail {
class EMail;
}

namespace EAS::Helpers {
/// "<user name>/EmailArchivationSystem": where the core settings keep the account's rules,
/// as a settings array of MailboxArchivationSettings values.
QString settingsKey(Kestrune::Environment::XIMSSAgent* agent);
/// Replaces the account's stored rules with @p rules, in Qt's settings-array layout: rule i
/// under "<key>/<i + 1>/<i>", their number under "<key>/size" (0 for none).
void writeSettings(Kestrune::Environment::XIMSSAgent* agent, const QList<MailboxArchivationSettings>& rules);
} // namespace EAS::Helpers

/// Automatic archiving: each time an account's mail manager has finished reading a server
/// folder, the first rule of the account for that folder moves the folder's cached mail that
/// is old enough into the rule's local folder (through EmailExporter, removal on). There is no
/// timer. At most one run per source folder name is active at a time, across accounts.
///
/// Created by start-up before the accounts, so that it sees every account being added; lives
/// until the process ends. GUI thread only.
class EmailArchivationSystem : public QObject
{
    Q_OBJECT

public:
    /// One archiving run: the exporter at work and the rule it carries out. A rule with
    /// subfolders runs one export per server folder, one after the other (the rest waits in
    /// pending).
    struct ArchivationProcedure
    {
        EmailExporter* exporter = nullptr;
        MailboxArchivationSettings rule;
        QList<QPair<QString, QVector<QSharedPointer<Kestrune::Mail::EMail>>>> pending;
        /// Set by stopArchivation(): the export at work ends, nothing more is started.
        bool stopped = false;

        bool operator==(const ArchivationProcedure& other) const
        {
            return exporter == other.exporter && rule == other.rule;
        }
    };

    static EmailArchivationSystem* instance();

    /// Reads the account's rules again (the auto-archive tab calls it after writing them), and
    /// checks the account's loaded folders against them.
    void settingsUpdated(Kestrune::Environment::XIMSSAgent* agent);
    /// Lets the account's runs end with the export at work; they start nothing more.
    void stopArchivation(Kestrune::Environment::XIMSSAgent* agent);
    /// The account's first rule whose source is @p mailboxName; a null rule when none.
    MailboxArchivationSettings settings(Kestrune::Environment::XIMSSAgent* agent, const QString& mailboxName) const;
    QList<MailboxArchivationSettings> readSettings(Kestrune::Environment::XIMSSAgent* agent) const;
    /// Archives what the rule for the folder allows, unless a run for that folder name is active.
    void checkMailbox(Kestrune::Environment::XIMSSAgent* agent, const QString& mailboxName);
    /// Whether a run is active for that source folder name (of any account).
    bool isRunning(const QString& mailboxName) const;

public Q_SLOTS:
    void onAgentAdded(Kestrune::Environment::XIMSSAgent* agent);
    void onAgentRemoved(const QString& userName);

private:
    EmailArchivationSystem();

    void startEmailExporter(Kestrune::Environment::XIMSSAgent* agent, const MailboxArchivationSettings& rule);
    /// Starts the next export of the run, or ends the run when none is left.
    void runNext(Kestrune::Environment::XIMSSAgent* agent, ArchivationProcedure* procedure);
    ArchivationProcedure* procedureOf(Kestrune::Environment::XIMSSAgent* agent, EmailExporter* exporter);

    QMap<Kestrune::Environment::XIMSSAgent*, QList<MailboxArchivationSettings>> m_rules;
    QMultiMap<Kestrune::Environment::XIMSSAgent*, ArchivationProcedure> m_procedures;
};
