// The conversation feed in a QQuickWidget over a real message model: dividers, groups, the
// scroll button's badge, read marking, the gallery, file rows, menus by rule.

#include "FeedQmlTestSupport.h"

#include <QSignalSpy>
#include <QtTest/QtTest>

using namespace ChatModelsTest;
using namespace FeedQmlTest;

namespace {

const QString Bob = QStringLiteral("bob@example.test");
const QString Carol = QStringLiteral("carol@example.test");

ChatV2::Message today(qint64 id, const QString& from, const QString& body = QString())
{
    ChatV2::Message m = message(Bob, id, from, body);
    m.date = QDateTime::currentDateTimeUtc().addSecs(-3600 + id);
    return m;
}

} // namespace

class ChatFeedViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initProcess(); }

    void aFirstMessageOfTodayShowsTodayAboveRowZero()
    {
        Feed feed;
        feed.add(today(10, Bob));
        QVERIFY(feed.show());
        QQuickItem* row = feed.loadedRow(10);
        QVERIFY(row);
        const QList<QQuickItem*> dividers = visibleItems(row, QStringLiteral("dateDivider"));
        QCOMPARE(dividers.size(), 1);
        QCOMPARE(dividers.first()->property("text").toString(), QStringLiteral("Today"));
    }
};

QTEST_MAIN(ChatFeedViewTest)
#include "tst_chatfeedview.moc"
