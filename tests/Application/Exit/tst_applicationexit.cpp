#include "../../Support/ScaledTimeouts.h"

#include <QProcess>
#include <QtTest>

// The end of the program: what was let go of with deleteLater() after the main loop ended is
// gone before the application object is, and the process ends.
class TestApplicationExit : public QObject
{
    Q_OBJECT

private slots:
    void anEngineLetGoOfAfterTheLoopLetsTheProgramEnd()
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(EXIT_CHILD), QStringList());
        QVERIFY(child.waitForStarted(MaerluneTest::scaledTimeout(30000)));
        // An engine left to the application's own end waited for its image reader for ever.
        const bool ended = child.waitForFinished(MaerluneTest::scaledTimeout(60000));
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        QVERIFY2(ended, "the program did not end");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("read"));
    }
};

QTEST_GUILESS_MAIN(TestApplicationExit)
#include "tst_applicationexit.moc"
