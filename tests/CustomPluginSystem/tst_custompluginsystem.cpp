// Custom plug-ins from the program's "plugins" folder: real plug-ins are loaded in name
// order ignoring case; a text file and a Qt plug-in of another kind are skipped.

#include "CustomPluginSystem.h"
#include "ICustomPlugin.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QtTest>
#include <QtWidgets/QLabel>

class CustomPluginSystemTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The build puts "aplugin", "Bplugin" and "otherplugin" there; the junk is added here.
        const QString folder = QCoreApplication::applicationDirPath() + "/plugins";
        QFile junk(folder + "/readme.txt");
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a plug-in\n");
        junk.close();
        QVERIFY(QDir(folder).mkpath("subfolder.so"));
    }

    void loadsThePluginsAndSkipsTheRest()
    {
        CustomPluginSystem* system = CustomPluginSystem::instance();
        QCOMPARE(system->pluginsPath(), QCoreApplication::applicationDirPath() + "/plugins");
        QVERIFY(!system->isEmpty());
        const QVector<ICustomPlugin*> plugins = system->plugins();
        QStringList names;
        for (ICustomPlugin* plugin : plugins) {
            names << plugin->name();
        }
        // By name ignoring case: "aplugin" before "Bplugin".
        QCOMPARE(names, (QStringList { "Alpha", "Beta" }));
        QCOMPARE(plugins[0]->description(), QStringLiteral("The Alpha page"));
        QWidget* page = plugins[0]->widget();
        QVERIFY(page);
        QCOMPARE(plugins[0]->widget(), page);
        QCOMPARE(qobject_cast<QLabel*>(page)->text(), QStringLiteral("Alpha"));
        delete page;

        QVERIFY(plugins[0]->settingsPlugin() == nullptr);
        QVERIFY(plugins[1]->settingsPlugin() != nullptr);
        QCOMPARE(plugins[1]->settingsPlugin()->name(), QStringLiteral("Beta settings"));
    }

    void clearAndReload()
    {
        CustomPluginSystem* system = CustomPluginSystem::instance();
        system->clear();
        QVERIFY(system->isEmpty());
        QVERIFY(system->plugins().isEmpty());
        system->loadAll();
        QCOMPARE(system->plugins().size(), 2);
        system->loadAll();
        QCOMPARE(system->plugins().size(), 2);
    }
};

QTEST_MAIN(CustomPluginSystemTest)
#include "tst_custompluginsystem.moc"
