// QML type registration: the shell's types in QML, the value types by the names queued
// signals use, and the registration point where later modules add their own.

#include "Application/ShellUi/QmlRegistration.h"
#include "Mail/EMail.h"
#include "Settings/ApplicationSettings.h"

#include <QtCore/QMetaType>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQml/qqml.h>
#include <QtTest/QtTest>

// Qt Test runs initTestCase() first, and the other tests rely on the process-wide registration it
// performs.
class QmlRegistrationTest : public QObject
{
    Q_OBJECT

    int m_earlyRuns = 0;
    // Filled by receive() once the queued call is delivered; null until then.
    QSharedPointer<Kestrune::Mail::EMail> m_received;

public Q_SLOTS:
    // A public slot, because Qt Test would run a private one as a test, yet the meta-object still
    // finds it by name.
    void receive(QSharedPointer<Kestrune::Mail::EMail> email) { m_received = email; }

private Q_SLOTS:
    void initTestCase()
    {
        // Added before the registration, so the function is only stored: the counter must still be
        // 0 here and becomes 1 through the calls below.
        QmlRegistration::add([this] { ++m_earlyRuns; });
        QVERIFY(!QmlRegistration::done());
        QCOMPARE(m_earlyRuns, 0);
        qmlRegistration();
        qmlRegistration(); // a second call registers nothing again
    }

    void aModuleRegistrarRunsOnce()
    {
        QVERIFY(QmlRegistration::done());
        QCOMPARE(m_earlyRuns, 1);
        int lateRuns = 0;
        // Capturing a local by reference works because the function runs inside add(), before
        // lateRuns goes out of scope.
        QmlRegistration::add([&lateRuns] { ++lateRuns; });
        QCOMPARE(lateRuns, 1); // added after the registration: runs at once
    }

    void qmlCreatesTheShellsTypes()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQml 2.0\nimport HolidaysStyle 1.0\n"
                          "QtObject { property HolidaysStyle style: HolidaysStyle {}\n"
                          "           property bool valid: style.isValid() }",
            QUrl());
        // create() returns null when the QML fails to compile or a type is unknown, and
        // errorString() then gives the reason. Declared after the engine, the object is destroyed
        // before it.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("valid").toBool(), false); // no holidays file beside the test
        // qmlTypeId() answers -1 for a type that was not registered under this module, version and
        // name.
        QVERIFY(qmlTypeId("XIMSSAgent", 1, 0, "XIMSSAgent") >= 0);
    }

    // QML reads the client's settings from the one store the rest of the client uses.
    void qmlReadsTheApplicationSettings()
    {
        QTemporaryDir folder;
        ApplicationSettings::instance()->installApplicationSettings(
            QSharedPointer<QSettings>::create(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat));
        // Written in C++ and read back through the QML name below, so the values match only if
        // both sides reach the same settings.
        ApplicationSettings::instance()->setValue(QStringLiteral("QmlProbe"), QStringLiteral("from C++"));
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQml 2.0\nimport ApplicationSettings 1.0\n"
                          "QtObject { property string probe: ApplicationSettings.value(\"QmlProbe\") }",
            QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("probe").toString(), QStringLiteral("from C++"));
        ApplicationSettings::instance()->remove(QStringLiteral("QmlProbe"));
    }

    void valueTypesAreKnownByName_data()
    {
        QTest::addColumn<QByteArray>("name");
        for (const char* name :
            { "QVector<QVariant>", "MailRule", "QList<MailRule>", "Peer", "Kestrune::Environment::ObjectState",
                "Kestrune::Mail::EMail", "QSharedPointer<Kestrune::Mail::EMail>", "QSharedPointer<XIMSSConnectionInfo>",
                "QSqlDatabase", "QVector<Transaction *>", "TransactionErrorCode", "XIMSS::X2Auth",
                "std::vector<ACLData>", "NotificationError", "AgentModules::Modules", "Kestrune::Mail::Address",
                "XIMSSAlert", "QVector<Kestrune::Mail::MessageTag>", "QDateTimeRange" }) {
            // The type name doubles as the row's tag, so a failure names the missing type.
            QTest::newRow(name) << QByteArray(name);
        }
    }
    void valueTypesAreKnownByName()
    {
        QFETCH(QByteArray, name);
        // Looking up a string registers nothing. qMetaTypeId<T>() would register a declared type
        // on the spot and so hide a missing registration.
        QVERIFY(QMetaType::type(name.constData()) != QMetaType::UnknownType);
    }

    void chatIdsNameBuiltInTypes()
    {
        // Both names are aliases: each must resolve to the id of the built-in type, not to a new
        // id of its own.
        QCOMPARE(QMetaType::type("ChatV2::MessageId"), qMetaTypeId<qlonglong>());
        QCOMPARE(QMetaType::type("ChatV2::AttachmentId"), qMetaTypeId<QString>());
    }

    void aQueuedSignalCarriesAMessage()
    {
        auto email = QSharedPointer<Kestrune::Mail::EMail>::create();
        // A queued call copies its argument into an event using the type's registered name;
        // invokeMethod() returns false if that type is unknown or no slot matches.
        QVERIFY(QMetaObject::invokeMethod(
            this, "receive", Qt::QueuedConnection, Q_ARG(QSharedPointer<Kestrune::Mail::EMail>, email)));
        // The slot runs only when events are processed, which this macro does while it waits.
        // Shared pointers compare by address, so the very same message must arrive.
        QTRY_COMPARE(m_received, email);
    }
};

QTEST_MAIN(QmlRegistrationTest)
#include "tst_qmlregistration.moc"
