// The developer's inspection window: section layout, appending and closing.

#include "ControlsTestSupport.h"

#include "UtilityClasses/DebugInfoWidget.h"

#include "Contacts/Peer.h"

#include <QtTest/QtTest>

using namespace ControlsTest;

class DebugInfoWidgetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpApplication(); }

    void sectionsAreCentredTitlesAndPaddedLabels()
    {
        const QString text = DebugInfoWidget::Section(QStringLiteral("[ Email ]"))
                                 .line(QStringLiteral("Subject"), QStringLiteral("Hi"))
                                 .line(QStringLiteral("A label longer than twenty-five"), qint64(7))
                                 .line(QStringLiteral("Seen?"), true)
                                 .address(QStringLiteral("Instance"), nullptr)
                                 .subTitle(QStringLiteral("Flags"))
                                 .text();
        const QStringList lines = text.split(QLatin1Char('\n'));
        QCOMPARE(
            lines.at(0), QString(35, QLatin1Char('=')) + QStringLiteral("[ Email ]") + QString(36, QLatin1Char('=')));
        QCOMPARE(lines.at(0).size(), 80);
        QCOMPARE(lines.at(1), QStringLiteral("Subject                   -> Hi"));
        QCOMPARE(lines.at(2), QStringLiteral("A label longer than twenty-five -> 7"));
        QCOMPARE(lines.at(3), QStringLiteral("Seen?                     -> true"));
        QCOMPARE(lines.at(4), QStringLiteral("Instance                  -> 0x0"));
        QCOMPARE(lines.at(5).size(), 80);
        QVERIFY(lines.at(5).startsWith(QStringLiteral("-------")));
    }

    void dumpsAccumulateInOrder()
    {
        DebugInfoWidget widget;
        QCOMPARE(widget.windowTitle(), QStringLiteral("Debug Info Display"));
        widget.setObject(QSharedPointer<Peer>::create(QStringLiteral("alice@example.test"), QStringLiteral("Alice")));
        widget.setObject(QSharedPointer<Peer>::create(QStringLiteral("bob@example.test"), QStringLiteral("Bob")));
        const QString text = widget.text();
        QVERIFY(text.indexOf(QStringLiteral("alice@example.test")) < text.indexOf(QStringLiteral("bob@example.test")));
        QCOMPARE(text.count(QStringLiteral("[ Peer ]")), 2);
        QVERIFY(text.contains(QStringLiteral("Display Name              -> Bob")));
    }

    void escapeClosesAndDeletesTheWindow()
    {
        QPointer<DebugInfoWidget> widget = new DebugInfoWidget;
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget));
        QTest::keyClick(widget, Qt::Key_Escape);
        QTRY_VERIFY(widget.isNull());
    }
};

QTEST_MAIN(DebugInfoWidgetTest)
#include "tst_debuginfowidget.moc"
