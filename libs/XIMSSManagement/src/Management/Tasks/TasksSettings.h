#pragma once

#include "Settings/Preferences/PrefsObserver.h"

#include <QColor>
#include <QFuture>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace Kestrune::Environment {
class XIMSSAgent;
}

namespace Tasks {

namespace internal {
/// The colour table of the task lists (15 rows); an index outside it gives row 0.
QString GetColor(quint32 index);
QString GetTextColor(quint32 index);
QString GetColorKey(quint32 index);
} // namespace internal

/// One account's settings of its task lists kept in the server preferences: the main list
/// ("TasksBox") and, per list, a colour index and a selected flag ("TasksMailboxes", one XML
/// value). It follows both preferences once subscribed to the account's preference store
/// and writes "TasksMailboxes" back when a list is renamed, removed or given a colour.
///
/// Threads: the GUI thread; the store calls update() within subscribe() and later through
/// its queued change notices.
class TasksSettings : public QObject, public PrefsObserver
{
    Q_OBJECT

public:
    struct Settings
    {
        quint32 index = 0;
        /// "#RRGGBB": the table's colour for the index.
        QString color;
        QString textColor;
        /// The server's colour key: six hexadecimal digits without "#".
        QString colorKey;
        bool selected = true;
    };

    /// Reads nothing by itself: the creator subscribes it to the account's preference store.
    explicit TasksSettings(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);

    void update(const QString& name) override;

    QString mainMailbox() const { return m_mainMailbox; }
    /// The list's background colour; the table's first colour for a list without an entry.
    QColor color(const QString& name) const;
    /// The list's colour index; 0 for a list without an entry.
    int colorIndex(const QString& name) const;
    /// The entry of @p name, when there is one.
    std::optional<Settings> settings(const QString& name) const;

    // Each change is written through the preference store; the futures are finished at once.
    QFuture<void> setColor(const QString& name, quint32 index);
    QFuture<void> renameMailbox(const QString& oldName, const QString& newName);
    QFuture<void> removeMailbox(const QString& name);
    /// Drops the entries of lists that are not among @p names, and writes the value.
    void verifySettingsUpToDate(const QStringList& names);
    QFuture<void> updatePrefs();
    void parseMailboxSettings();

Q_SIGNALS:
    /// Once for every list entry read from "TasksMailboxes".
    void settingsUpdated(const QString& name);
    /// With the main list, every time "TasksBox" is read.
    void taskboxUpdated(const QString& name);

private:
    Kestrune::Environment::XIMSSAgent* m_agent;
    QString m_mainMailbox;
    QMap<QString, Settings> m_settings;
};

} // namespace Tasks
