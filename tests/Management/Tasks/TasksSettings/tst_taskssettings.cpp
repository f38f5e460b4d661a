// The task list settings in the account's preference store: the main list, and the colour
// and selection of each list as one XML value.

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Tasks/TasksSettings.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using Kestrune::Environment::XIMSSAgent;

namespace {

// Builds one list entry as the server would store it. A null name or index leaves its subKey out
// altogether, which is how the tests get an entry without a name or a colour number; an empty but
// non-null string would still write the key. The values go in unescaped, so they must not hold XML
// markup. The colour is the dummy "x", so any real colour seen later must have been worked out
// from the index.
QString entry(const QString& name, const QString& index, const QString& selected = QStringLiteral("true"))
{
    QString text = QStringLiteral("<subValue>");
    if (!name.isNull()) {
        text += QStringLiteral("<subKey key=\"name\">%1</subKey>").arg(name);
    }
    if (!index.isNull()) {
        text += QStringLiteral("<subKey key=\"index\">%1</subKey>").arg(index);
    }
    // The arg call binds to the literal alone, so a percent sign in text already built is not
    // taken as a place marker.
    return text
        + QStringLiteral("<subKey key=\"color\">x</subKey><subKey key=\"selected\">%1</subKey></subValue>")
              .arg(selected);
}

} // namespace

// Each test function gets its own directory, agent and settings from init(), so values stored by
// one test do not reach the next.
class TestTasksSettings : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<XIMSSAgent> m_agent;
    // Created with a raw pointer to m_agent, so it is released before the agent in cleanup().
    QSharedPointer<Tasks::TasksSettings> m_settings;

    // Goes through m_agent, so it may be called only between init() and the reset of the agent in
    // cleanup().
    PrefSettingsManager* prefs() const { return m_agent->getPlugin<PrefSettingsManager>(); }
    /// Stores @p value as the list settings, as the server's answer would, and waits until
    /// the settings have read it.
    void receive(const QString& value)
    {
        // The spy has to exist before setValue, or a signal sent during that call would be missed.
        QSignalSpy read(m_settings.data(), &Tasks::TasksSettings::settingsUpdated);
        prefs()->setValue(QStringLiteral("TasksMailboxes"), value, false);
        // Returns after the first signal, which may come before the last entry is announced; a
        // test that needs them all counts with its own spy.
        QTRY_VERIFY(read.count() > 0);
    }

private Q_SLOTS:
    void init()
    {
        // The preference store keeps its values in the accounts database.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(AgentManager::instance()->init(m_dir->path(), false));
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setUserName(QStringLiteral("alice@example.test"));
        m_agent = std::make_unique<XIMSSAgent>(AgentManager::instance()->dbEngine(), info);
        m_agent->initializeAccountData(info);
        // The helpers use prefs() without a check, so a missing plugin has to stop the test here.
        QVERIFY(prefs());
        m_settings = QSharedPointer<Tasks::TasksSettings>::create(m_agent.get());
        prefs()->subscribe(m_settings);
    }
    void cleanup()
    {
        // Unsubscribing needs the agent's plugin, so it comes first; the agent then goes before
        // the directory that holds its database.
        prefs()->unsubscribe(m_settings);
        m_settings.reset();
        m_agent.reset();
        m_dir.reset();
    }

    void entriesAreReadWithTheirColours()
    {
        // Set up before receive() so that it sees the signal of every entry, not just the first
        // one.
        QSignalSpy read(m_settings.data(), &Tasks::TasksSettings::settingsUpdated);
        receive(QStringLiteral("<TasksMailboxes>") + entry(QStringLiteral("Work"), QStringLiteral("3"))
            + entry(QStringLiteral("Far"), QStringLiteral("20")) + entry(QStringLiteral("Bad"), QStringLiteral("abc"))
            + entry(QStringLiteral("Plain"), QString(), QStringLiteral("True")) + entry(QString(), QStringLiteral("1"))
            + entry(QStringLiteral("Work"), QStringLiteral("4"), QStringLiteral("false"))
            + QStringLiteral("</TasksMailboxes>"));
        // One signal comes per entry, six in all, counting the repeated "Work" and the entry
        // without a name.
        QTRY_COMPARE(read.count(), 6);
        // The fifth entry has no name, so its signal carries an empty string.
        QCOMPARE(read.at(4).first().toString(), QString());

        // The later of two entries wins.
        QCOMPARE(m_settings->colorIndex(QStringLiteral("Work")), 4);
        QCOMPARE(m_settings->color(QStringLiteral("Work")), QColor(QStringLiteral("#ED2630")));
        // Selection also follows the later "Work" entry, which says false where the first said
        // true.
        QVERIFY(!m_settings->settings(QStringLiteral("Work"))->selected);
        // An index outside the table keeps its number and takes the first row's colours.
        QCOMPARE(m_settings->colorIndex(QStringLiteral("Far")), 20);
        QCOMPARE(m_settings->settings(QStringLiteral("Far"))->colorKey, QStringLiteral("339966"));
        // "abc" is not a number and reads as index 0, unlike 20 above, which is kept as it stands.
        QCOMPARE(m_settings->colorIndex(QStringLiteral("Bad")), 0);
        QCOMPARE(m_settings->settings(QStringLiteral("Bad"))->textColor, QStringLiteral("#008B83"));
        // Without an index there is no colour; without an entry the first colour.
        QVERIFY(!m_settings->color(QStringLiteral("Plain")).isValid());
        // The value is matched exactly: "True" with a capital does not count as selected.
        QVERIFY(!m_settings->settings(QStringLiteral("Plain"))->selected);
        QCOMPARE(m_settings->color(QStringLiteral("Unknown")), QColor(QStringLiteral("#00C7BB")));
    }

    void changesAreWrittenBack()
    {
        receive(QStringLiteral("<TasksMailboxes>")
            + entry(QStringLiteral("Old"), QStringLiteral("2"), QStringLiteral("false"))
            + entry(QStringLiteral("Gone"), QStringLiteral("5")) + QStringLiteral("</TasksMailboxes>"));
        // "Work" has no entry yet, so setting its colour creates one, and it starts out selected.
        m_settings->setColor(QStringLiteral("Work"), 3);
        // The store is compared at once, so the change must be written before setColor returns.
        // Entries come out in name order, and the "x" colours received are replaced by those of
        // the index: "Gone" with index 5 is written as CC0000.
        QCOMPARE(prefs()->value(QStringLiteral("TasksMailboxes")),
            QStringLiteral(
                "<TasksMailboxes><subValue><subKey key=\"name\">Gone</subKey><subKey key=\"index\">5</subKey>"
                "<subKey key=\"color\">CC0000</subKey><subKey key=\"textColor\">#A94918</subKey>"
                "<subKey key=\"selected\">true</subKey></subValue><subValue><subKey key=\"name\">Old</subKey>"
                "<subKey key=\"index\">2</subKey><subKey key=\"color\">669900</subKey>"
                "<subKey key=\"textColor\">#8D1D6D</subKey><subKey key=\"selected\">false</subKey></subValue>"
                "<subValue><subKey key=\"name\">Work</subKey><subKey key=\"index\">3</subKey>"
                "<subKey key=\"color\">999900</subKey><subKey key=\"textColor\">#86003E</subKey>"
                "<subKey key=\"selected\">true</subKey></subValue></TasksMailboxes>"));

        // A rename moves the whole entry: index 2 and the cleared selection must turn up under the
        // new name.
        m_settings->renameMailbox(QStringLiteral("Old"), QStringLiteral("New"));
        QVERIFY(!m_settings->settings(QStringLiteral("Old")));
        QCOMPARE(m_settings->colorIndex(QStringLiteral("New")), 2);
        QVERIFY(!m_settings->settings(QStringLiteral("New"))->selected);
        // Renaming a list without an entry gives the new name an entry without colours.
        m_settings->renameMailbox(QStringLiteral("Nothing"), QStringLiteral("Fresh"));
        QVERIFY(m_settings->settings(QStringLiteral("Fresh"))->color.isEmpty());

        // Takes the names of the lists that still exist and drops every other entry, here "Gone"
        // and "Fresh".
        m_settings->verifySettingsUpToDate({ QStringLiteral("New"), QStringLiteral("Work") });
        QVERIFY(!m_settings->settings(QStringLiteral("Gone")) && !m_settings->settings(QStringLiteral("Fresh")));
        // Removal must reach the stored XML too, so the checks below look at the preference value
        // and not at the settings object.
        m_settings->removeMailbox(QStringLiteral("Work"));
        QVERIFY(prefs()->value(QStringLiteral("TasksMailboxes")).contains(QStringLiteral("New")));
        QVERIFY(!prefs()->value(QStringLiteral("TasksMailboxes")).contains(QStringLiteral("Work")));
    }

    void mainListIsAnnouncedOnEveryRead()
    {
        QSignalSpy main(m_settings.data(), &Tasks::TasksSettings::taskboxUpdated);
        prefs()->setValue(QStringLiteral("TasksBox"), QStringLiteral("Work"), false);
        QTRY_COMPARE(main.count(), 1);
        QCOMPARE(m_settings->mainMailbox(), QStringLiteral("Work"));
        // The value has not changed, yet a second signal is expected, and without waiting, because
        // update() reads and announces within the call.
        m_settings->update(QStringLiteral("TasksBox"));
        QCOMPARE(main.count(), 2);
        QCOMPARE(main.last().first().toString(), QStringLiteral("Work"));
    }
};

QTEST_GUILESS_MAIN(TestTasksSettings)
#include "tst_taskssettings.moc"
