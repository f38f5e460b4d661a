// The conversation feed in a QQuickWidget over a real message model: dividers, groups, the
// scroll button's badge, read marking, the gallery, file rows, menus by rule.

#include "../../../Support/ThemeTestSupport.h"
#include "../../../Support/WindowWaits.h"
#include "FeedQmlTestSupport.h"
#include "Forms/ChatV2/DataClasses/File/FileEnums.h"
#include "Forms/ChatV2/WebSnippet/WebSnippetData.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/LanguageManager.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest/QtTest>

using namespace ChatModelsTest;
using namespace FeedQmlTest;

namespace {

const QString Bob = QStringLiteral("bob@example.test");
const QString Carol = QStringLiteral("carol@example.test");

ChatV2::Message today(qint64 id, const QString& from, const QString& body = QString())
{
    ChatV2::Message m = message(Bob, id, from, body);
    // Earlier today, also in the first hour after midnight (an hour back was yesterday then).
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 back = qMin<qint64>(3600, QDateTime(now.date(), QTime(0, 0)).secsTo(now) / 2);
    m.date = now.addSecs(-back + id).toUTC();
    return m;
}

/// Messages 1 to @p last from Bob, earlier today.
void addFromBob(Feed& feed, qint64 last)
{
    for (qint64 id = 1; id <= last; ++id) {
        feed.add(today(id, Bob));
    }
}

/// A point over the message part of @p row, on the screen.
QPointF overMessage(QQuickItem* row)
{
    QQuickItem* part = row->property("messagePart").value<QQuickItem*>();
    return part->mapToGlobal(QPointF(100, part->height() / 2));
}

/// The pointer's shape over @p item: the one of the area under the pointer made over it or
/// beside it (the offscreen window keeps no cursor of its own).
Qt::CursorShape pointerShape(QQuickItem* item)
{
    for (QQuickItem* area : item->parentItem()->findChildren<QQuickItem*>()) {
        if (area->inherits("QQuickMouseArea") && area->property("containsMouse").toBool()) {
            return area->cursor().shape();
        }
    }
    return Qt::BlankCursor;
}

/// Whether @p quote shows above the text of the message of @p row (8 pixels apart or more).
bool quoteStandsAboveText(QQuickItem* row, QQuickItem* quote)
{
    QQuickItem* text = visibleItems(row, QStringLiteral("messageText")).value(0);
    return text && quote->isVisible() && quote->height() > 0
        && quote->mapToItem(text, QPointF(0, quote->height())).y() <= -8;
}

/// A click in the middle of @p item of @p view, the cursor moved there first.
void clickOn(QQuickWidget* view, QQuickItem* item)
{
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseMove(view, centre);
    QTest::mousePress(view, Qt::LeftButton, {}, centre);
    QTest::mouseRelease(view, Qt::LeftButton, {}, centre, 20);
}

/// A menu made at its first use: @p opened is there, named @p name, and the same object as the
/// one opened before (@p menu, set to it).
void checkMenuMadeOnce(QObject* opened, const QString& name, QPointer<QObject>& menu)
{
    QVERIFY(opened);
    QCOMPARE(opened->objectName(), name);
    if (menu) {
        QCOMPARE(opened, menu.data());
    }
    menu = opened;
}

/// What an item shows of @p text: a rich text's body without its markup header, on one line,
/// the icon font's glyphs by their code points.
QString shownText(QString text)
{
    const int body = text.indexOf(QLatin1String("<body"));
    if (body >= 0) {
        text = text.mid(text.indexOf(QLatin1Char('>'), body) + 1);
        text.truncate(text.indexOf(QLatin1String("</body>")));
    }
    QString shown;
    for (const QChar c : text) {
        if (c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF) {
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            shown += c == QLatin1Char('\n') ? QLatin1Char(' ') : c;
        }
    }
    return shown.left(300);
}

/// The visible items under @p root as text, one line each, indented by depth: the item's kind
/// (its class in the library, so that wrapping an item in a file of its own is no change), object
/// name, place relative to @p origin, and what it shows (text, colour, font).
void describeShape(QQuickItem* root, QQuickItem* origin, int depth, QStringList& lines)
{
    if (!root->isVisible()) {
        return;
    }
    const QMetaObject* type = root->metaObject();
    while (type->superClass() && QByteArray(type->className()).contains("_QML")) {
        type = type->superClass();
    }
    const QRectF box = root->mapRectToItem(origin, QRectF(0, 0, root->width(), root->height()));
    QString line = QString(depth * 2, QLatin1Char(' ')) + QString::fromLatin1(type->className());
    if (!root->objectName().isEmpty()) {
        line += QLatin1Char('#') + root->objectName();
    }
    line += QStringLiteral(" %1,%2 %3x%4")
                .arg(qRound(box.x()))
                .arg(qRound(box.y()))
                .arg(qRound(box.width()))
                .arg(qRound(box.height()));
    const QVariant text = root->property("text");
    if (text.type() == QVariant::String) {
        line += QStringLiteral(" text=") + shownText(text.toString());
    }
    const QVariant colour = root->property("color");
    if (colour.canConvert<QColor>() && colour.isValid()) {
        line += QStringLiteral(" color=") + colour.value<QColor>().name(QColor::HexArgb);
    }
    const QVariant font = root->property("font");
    if (font.type() == QVariant::Font) {
        const QFont f = font.value<QFont>();
        line += QStringLiteral(" font=%1/%2/%3").arg(f.family()).arg(f.pixelSize()).arg(f.weight());
    }
    lines << line;
    for (QQuickItem* child : root->childItems()) {
        describeShape(child, origin, depth + 1, lines);
    }
}

} // namespace

/// What the feed sees of a paging controller: records the holes asked for and lists the
/// failed ones it is told.
class RecordingPaging : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList failedGaps READ failedGaps NOTIFY failedGapsChanged)

public:
    QList<qint64> asked;

    Q_INVOKABLE void fetch() { }
    Q_INVOKABLE void fillGap(qint64 above) { asked << above; }
    QVariantList failedGaps() const { return m_failed; }
    void setFailed(const QVariantList& failed)
    {
        m_failed = failed;
        Q_EMIT failedGapsChanged();
    }

Q_SIGNALS:
    void failedGapsChanged();

private:
    QVariantList m_failed;
};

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

    // Every glyph the feed's QML names is in the embedded icon font (the free edition): one
    // that is missing shows as an empty box (the voice message's button did, with 0xF6A8).
    void theFeedsGlyphsAreInTheIconFont()
    {
        LibFontAwesome::InitializeResources();
        const QFontMetrics solid(LibFontAwesome::FontFromStyle(LibFontAwesome::Style::Solid, 16));
        const QRegularExpression glyph(QStringLiteral("\\b0x(F[0-9A-Fa-f]{3})\\b"));
        QStringList missing;
        int checked = 0;
        QDirIterator files(QStringLiteral(":/Forms/ChatV2/qml"), { QStringLiteral("*.qml") }, QDir::Files,
            QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = glyph.globalMatch(text); match.hasNext();) {
                const uint code = match.next().captured(1).toUInt(nullptr, 16);
                ++checked;
                if (!solid.inFontUcs4(code)) {
                    missing << QStringLiteral("%1: 0x%2").arg(file.fileName()).arg(code, 0, 16);
                }
            }
        }
        QVERIFY(checked > 20);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }

    // A long chat whose history is still being fetched: the feed holds the stored older part
    // and the newest messages, with a hole between them. The hole shows as a loading line
    // above the first message after it until the messages between have come; ids that are
    // known to hold nothing (a span stored whole, a removed message) are no hole.
    void aHoleInTheHistoryShowsALoadingLineUntilItIsFilled()
    {
        Feed feed;
        for (qint64 id : { 1, 2, 3, 4, 5, 96, 97, 98, 99, 100 }) {
            feed.add(today(id, Bob));
        }
        feed.chat.messageModel()->markComplete(0, 5);
        QVERIFY(feed.show());
        const auto gapsAbove = [&feed](qint64 id) {
            QQuickItem* row = feed.loadedRow(id);
            return row ? visibleItems(row, QStringLiteral("gapDivider")).size() : -1;
        };
        QTRY_COMPARE(gapsAbove(96), 1);
        QQuickItem* divider = visibleItems(feed.loadedRow(96), QStringLiteral("gapDivider")).first();
        QCOMPARE(items(divider, QStringLiteral("gapText")).first()->property("text").toString(),
            QStringLiteral("Loading messages…"));
        QVERIFY(items(divider, QStringLiteral("gapBusyIndicator")).first()->isVisible());
        for (qint64 id : { 1, 2, 5, 97, 100 }) {
            QCOMPARE(gapsAbove(id), 0);
        }

        // A span of the sync arrives: the hole moves down to below it.
        feed.chat.messageModel()->markComplete(80, 95);
        for (qint64 id = 81; id <= 95; ++id) {
            feed.add(today(id, Bob));
        }
        QTRY_COMPARE(gapsAbove(96), 0);
        QTRY_COMPARE(gapsAbove(81), 1);
        // The rest: 80 holds nothing (removed before it was fetched), the others come.
        feed.chat.messageModel()->markComplete(5, 80);
        for (qint64 id = 6; id < 80; ++id) {
            feed.add(today(id, Bob));
        }
        QTRY_COMPARE(gapsAbove(81), 0);
        QCOMPARE(feed.chat.messageModel()->rowCount(), 99);
        for (int row = 0; row < feed.chat.messageModel()->rowCount(); ++row) {
            QVERIFY2(!feed.chat.messageModel()->hasGapBefore(row), qPrintable(QString::number(row)));
        }
        // A removed message leaves no hole.
        feed.chat.messageModel()->removeMessage(98);
        QCOMPARE(gapsAbove(99), 0);
    }

    // A hole whose page could not be had: its line says so without turning, and a click asks
    // for it again.
    void aHoleWhosePageFailedSaysSoAndAsksAgainWhenClicked()
    {
        Feed feed;
        for (qint64 id : { 1, 2, 3, 96, 97 }) {
            feed.add(today(id, Bob));
        }
        feed.chat.messageModel()->markComplete(0, 3);
        RecordingPaging paging;
        ChatFeedQml::context(*feed.view)->setContextProperty(QStringLiteral("$PagingController"), &paging);
        QVERIFY(feed.show());
        QTRY_COMPARE(visibleItems(feed.loadedRow(96), QStringLiteral("gapDivider")).size(), 1);
        QQuickItem* divider = visibleItems(feed.loadedRow(96), QStringLiteral("gapDivider")).first();
        QQuickItem* text = items(divider, QStringLiteral("gapText")).first();
        QQuickItem* busy = items(divider, QStringLiteral("gapBusyIndicator")).first();
        QCOMPARE(paging.asked, QList<qint64> { 96 }); // shown: asked for at once
        QVERIFY(busy->isVisible());

        paging.setFailed({ qint64(96) });
        QCOMPARE(text->property("text").toString(), QStringLiteral("Messages could not be loaded. Click to try again"));
        QVERIFY(!busy->isVisible());
        const QPoint centre = divider->mapToScene(QPointF(divider->width() / 2, divider->height() / 2)).toPoint();
        QTest::mouseClick(feed.view, Qt::LeftButton, {}, centre);
        QTRY_COMPARE(paging.asked, (QList<qint64> { 96, 96 }));

        paging.setFailed({});
        QCOMPARE(text->property("text").toString(), QStringLiteral("Loading messages…"));
        QVERIFY(busy->isVisible());
        // Loading, a click asks for nothing more.
        QTest::mouseClick(feed.view, Qt::LeftButton, {}, centre);
        QCoreApplication::processEvents();
        QCOMPARE(paging.asked.size(), 2);
    }

    // Same author, same day, no reply, forward or pin: one group. A pinned message and the
    // message the unread divider stands above each open a group of their own.
    void groupsAreStartedByAuthorPinAndUnreadDivider()
    {
        Feed feed;
        feed.add(today(10, Bob));
        feed.add(today(11, Bob));
        ChatV2::Message pinned = today(12, Bob);
        pinned.pinned = true;
        feed.add(pinned);
        feed.add(today(13, Bob));
        feed.add(today(14, Bob));
        feed.add(today(15, Carol));
        QVERIFY(feed.show(/*unreadStart*/ 14));
        const auto kind = [&](ChatV2::MessageId id) {
            QQuickItem* row = feed.loadedRow(id);
            if (!row) {
                return QStringLiteral("missing");
            }
            QString text = items(row, QStringLiteral("messageFirst")).isEmpty() ? QStringLiteral("follows")
                                                                                : QStringLiteral("opens");
            if (!visibleItems(row, QStringLiteral("unreadDivider")).isEmpty()) {
                text += QStringLiteral("+unread");
            }
            return text;
        };
        QStringList kinds;
        for (ChatV2::MessageId id = 10; id <= 15; ++id) {
            kinds << kind(id);
        }
        QCOMPARE(kinds.join(QLatin1Char(' ')), QStringLiteral("opens follows opens follows opens+unread opens"));
    }

    void theBadgeCountsUnreadMessagesUpTo99Plus_data()
    {
        QTest::addColumn<int>("unread");
        QTest::addColumn<bool>("badgeShown");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("state");
        QTest::newRow("150 unread") << 150 << true << QStringLiteral("99+") << QStringLiteral("DefaultUnread");
        QTest::newRow("99 unread") << 99 << true << QStringLiteral("99") << QStringLiteral("DefaultUnread");
        QTest::newRow("none unread") << 0 << false << QString() << QStringLiteral("Default");
    }

    void theBadgeCountsUnreadMessagesUpTo99Plus()
    {
        QFETCH(int, unread);
        QFETCH(bool, badgeShown);
        QFETCH(QString, text);
        QFETCH(QString, state);
        ChatV2::ChatInfo info = chat(Bob);
        const qint64 last = 200;
        info.setUserReadId(last - unread);
        Feed feed(info);
        for (qint64 id = last - 150; id <= last; ++id) { // 151 messages
            feed.add(today(id, Bob));
        }
        QVERIFY(feed.show());
        // Away from the end, where the button shows: the user left the end (as a wheel turn
        // does), so the list stays where it was put while its rows settle.
        feed.list()->setProperty("assumeAtEnd", false);
        QMetaObject::invokeMethod(feed.list(), "positionViewAtBeginning");
        // The button is made at the end of the event in which the list left its end.
        QQuickItem* button = nullptr;
        QTRY_VERIFY((button = feed.root()->findChild<QQuickItem*>(QStringLiteral("scrollButton"))));
        QTRY_VERIFY(button->isVisible());
        QQuickItem* badge = items(button, QStringLiteral("unreadBadge")).value(0);
        QTRY_COMPARE(badge->isVisible(), badgeShown);
        if (badgeShown) {
            QCOMPARE(items(badge, QStringLiteral("unreadBadgeText")).value(0)->property("text").toString(), text);
        }
        QCOMPARE(button->property("state").toString(), state);
    }

    // The button back to the end shows once a wheel turn leaves the end, in the feed's
    // bottom-right corner; its click goes back to the end and hides it, and it is the same
    // button the next time the list leaves the end.
    void theScrollButtonShowsAwayFromTheEndAndItsClickGoesBack()
    {
        ChatV2::ChatInfo info = chat(Bob);
        info.setUserReadId(40); // all read: the click goes to the end, not to an unread message
        Feed feed(info, QSize(500, 300));
        addFromBob(feed, 40);
        QVERIFY(feed.show());
        QQuickItem* list = feed.list();
        QTRY_VERIFY(list->property("atYEnd").toBool());
        QVERIFY(feed.loadedRow(40));
        const auto button = [&] { return feed.root()->findChild<QQuickItem*>(QStringLiteral("scrollButton")); };
        const auto shown = [&] { return button() && button()->isVisible(); };
        const auto turnUp = [&] {
            const QPoint inside(250, 150);
            QWheelEvent wheel(QPointF(inside), QPointF(feed.view->mapToGlobal(inside)), QPoint(), QPoint(0, 480),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(feed.view, &wheel);
        };

        turnUp();
        QTRY_VERIFY(shown());
        QVERIFY(!list->property("atYEnd").toBool());
        // 16 pixels from the right edge of the feed, 10 above its bottom, 48 pixels wide.
        const QRectF place = button()->mapRectToItem(feed.root(), QRectF(0, 0, button()->width(), button()->height()));
        QCOMPARE(place, QRectF(500 - 16 - 48, 300 - 10 - 48, 48, 48));
        const QPointer<QQuickItem> first = button();

        clickOn(feed.view, button());
        QTRY_VERIFY(list->property("atYEnd").toBool());
        QTRY_VERIFY(!shown());
        QVERIFY(list->property("assumeAtEnd").toBool());

        turnUp();
        QTRY_VERIFY(shown());
        QCOMPARE(button(), first.data());
    }

    // A tall message that came while the feed was scrolled far up (its row not yet made, its
    // content loading after the jump): a click on the button brings it into view whole, so
    // that it is read, and a second click goes to the end and follows it there.
    void theScrollButtonReachesAMessageThatCameWhileScrolledUp()
    {
        ChatV2::ChatInfo info = chat(Bob);
        info.setUserReadId(150);
        Feed feed(info, QSize(500, 300));
        addFromBob(feed, 150);
        QVERIFY(feed.show());
        QQuickItem* list = feed.list();
        QTRY_VERIFY(list->property("atYEnd").toBool());
        list->setProperty("assumeAtEnd", false);
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        QTRY_COMPARE(list->property("contentY").toDouble(), list->property("originY").toDouble());
        QSignalSpy read(feed.connector, &ChatQmlConnector::markAsRead);
        QStringList lines;
        for (int i = 0; i < 11; ++i) {
            lines << QStringLiteral("line %1").arg(i);
        }
        feed.add(today(151, Bob, lines.join(QLatin1Char('\n'))));
        QQuickItem* button = nullptr;
        QTRY_VERIFY(
            (button = feed.root()->findChild<QQuickItem*>(QStringLiteral("scrollButton"))) && button->isVisible());
        QTRY_COMPARE(button->property("unreadCount").toInt(), 1);

        clickOn(feed.view, button);
        QTRY_VERIFY(read.contains(QVariantList { qlonglong(151) }));
        QQuickItem* row = feed.loadedRow(151);
        QVERIFY(row);
        QTRY_VERIFY(row->property("fullyVisible").toBool());

        clickOn(feed.view, button);
        QTRY_VERIFY(list->property("atYEnd").toBool());
        QVERIFY(list->property("assumeAtEnd").toBool());
        feed.add(today(152, Bob, QStringLiteral("one more")));
        QTRY_VERIFY(feed.loadedRow(152));
        QTRY_VERIFY(list->property("atYEnd").toBool());
    }

    // Only the bottom edge counts: a message taller than the view is read once its end shows.
    void aTallMessageIsReadWhenItsBottomEdgeShows()
    {
        Feed feed(chat(Bob), QSize(500, 300));
        feed.add(today(10, Bob, QStringLiteral("short")));
        QStringList lines;
        for (int i = 0; i < 60; ++i) {
            lines << QStringLiteral("line %1").arg(i);
        }
        feed.add(today(11, Bob, lines.join(QLatin1Char('\n'))));
        feed.add(today(12, Bob, QStringLiteral("after")));
        QSignalSpy read(feed.connector, &ChatQmlConnector::markAsRead);
        QVERIFY(feed.show());
        QQuickItem* tall = feed.loadedRow(11);
        QVERIFY(tall);
        QVERIFY(tall->height() > 300);
        QQuickItem* list = feed.list();
        // The user scrolled away from the end (as a wheel turn does), to the top.
        list->setProperty("assumeAtEnd", false);
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        QTRY_COMPARE(list->property("contentY").toDouble(), list->property("originY").toDouble());
        read.clear();
        const double topOfTall = tall->y();
        list->setProperty("contentY", topOfTall);
        QTest::qWait(50); // nothing may come: its end is still below the view
        QVERIFY(!read.contains(QVariantList { qlonglong(11) }));
        list->setProperty("contentY", topOfTall + tall->height() - list->height());
        QTRY_VERIFY(read.contains(QVariantList { qlonglong(11) }));
    }

    void anEditedMessageWithoutContentShowsOnlyEdited()
    {
        Feed feed;
        ChatV2::Message edited = today(10, Bob, QStringLiteral(" "));
        edited.body.clear();
        edited.editDate = edited.date.addSecs(5);
        feed.add(edited);
        QVERIFY(feed.show());
        QQuickItem* row = feed.loadedRow(10);
        QVERIFY(row);
        const QList<QQuickItem*> texts = visibleItems(row, QStringLiteral("messageText"));
        QCOMPARE(texts.size(), 1);
        const QString plain = texts.first()->property("text").toString();
        QVERIFY2(plain.contains(QStringLiteral("(edited)")), qPrintable(plain));
        QVERIFY(!plain.contains(QStringLiteral("message 10")));
    }

    // Names come from other users: they are shown as plain text, never as markup, and read in
    // their stored order ("Carol" U+202E "fdp.exe" U+202C read "Carol exe.pdf").
    void authorNamesAreShownAsPlainText_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("shown");
        QTest::newRow("markup") << QStringLiteral("<b>Bob</b>") << QStringLiteral("<b>Bob</b>");
        QTest::newRow("bidirectional override")
            << QStringLiteral("Carol \u202Efdp.exe\u202C") << QStringLiteral("Carol fdp.exe");
    }
    void authorNamesAreShownAsPlainText()
    {
        QFETCH(QString, sent);
        QFETCH(QString, shown);
        Feed feed;
        ChatV2::Message m = today(10, Bob);
        m.sender = ChatV2::User(Bob, sent);
        feed.add(m);
        QVERIFY(feed.show());
        QQuickItem* row = feed.loadedRow(10);
        QVERIFY(row);
        QQuickItem* name = items(row, QStringLiteral("authorName")).value(0);
        QVERIFY(name);
        QCOMPARE(name->property("text").toString(), shown);
        QCOMPARE(name->property("textFormat").toInt(), 0); // Text.PlainText
    }

    // A service line and a file's note are made in the language of the moment: a switch makes
    // them again ("38.1 MB – Download" and "Alice Example Pinned ..." stayed English), the
    // file's size in the language's number format too (it kept "38.1" where German has "38,1").
    void aServiceLineFollowsALanguageSwitch()
    {
        // The engine is shared by the views of an account and held by none of them, as the
        // client's is: the views' change of the language does not reach it by itself.
        QQmlEngine shared;
        Feed feed(ChatModelsTest::chat(QStringLiteral("bob@example.test")), QSize(700, 600), &shared);
        ChatV2::Message pin = today(10, Bob, QStringLiteral("raw text"));
        pin.sender.setRealName(QStringLiteral("Bob"));
        pin.serviceOperation.setRawAttribute(QStringLiteral("type"), QStringLiteral("messagePinned"));
        pin.serviceOperation.setRawAttribute(QStringLiteral("msgID"), 3);
        pin.serviceOperation.setRawAttribute(QStringLiteral("text"), QStringLiteral("words"));
        feed.add(pin);
        ChatV2::Message withFile = today(11, Bob, QStringLiteral("The report"));
        ChatV2::Attachment file;
        file.name = QStringLiteral("report.pdf");
        file.fileId = QStringLiteral("f-11");
        file.size = 482133;
        file.type = QStringLiteral("application/pdf");
        withFile.files = { file };
        feed.add(withFile);
        QVERIFY(feed.show());
        QQuickItem* row = feed.loadedRow(10);
        QVERIFY(row);
        QQuickItem* fileRow = feed.loadedRow(11);
        QVERIFY(fileRow);
        const auto action = [&] {
            QQuickItem* item = items(fileRow, QStringLiteral("attachmentAction")).value(0);
            return item ? item->property("text").toString() : QStringLiteral("(no action)");
        };
        QCOMPARE(action(), QStringLiteral("Download"));
        const auto size = [&] {
            QQuickItem* item = items(fileRow, QStringLiteral("attachmentSize")).value(0);
            return item ? item->property("text").toString() : QStringLiteral("(no size)");
        };
        QCOMPARE(size(), QStringLiteral("470.8 KB –"));
        const auto shown = [&] {
            QStringList texts;
            for (QQuickItem* line : items(row, QStringLiteral("serviceMessage"))) {
                for (QObject* text : line->findChildren<QObject*>()) {
                    if (text->inherits("QQuickText"))
                        texts << text->property("text").toString();
                }
            }
            return texts.join(QLatin1Char('|'));
        };
        const QString english = shown();
        QVERIFY2(english.contains(QStringLiteral("Pinned")), qPrintable(english));
        const QString language = QLocale::languageToString(QLocale::English);
        const auto untranslated = qScopeGuard([] { LanguageManager::instance().removeAllTranslators(); });
        LanguageManager::instance().setCurrentLanguage(QStringLiteral("German"));
        const QString pinned = QCoreApplication::translate("ServiceMessageLocalizerGeneric", "%1 Pinned %2");
        QVERIFY(pinned != QLatin1String("%1 Pinned %2"));
        QTRY_VERIFY2(shown() != english, qPrintable(shown()));
        QVERIFY2(!shown().contains(QStringLiteral("Pinned")), qPrintable(shown()));
        QTRY_COMPARE(action(), QCoreApplication::translate("AttachmentDelegate", "Download"));
        QVERIFY(action() != QLatin1String("Download"));
        // The size in the language's number format, as a feed made in German shows it
        QTRY_COMPARE(size(), QStringLiteral("470,8 %1 –").arg(QCoreApplication::translate("ChatFiles", "KB")));
        LanguageManager::instance().setCurrentLanguage(language);
        QTRY_COMPARE(shown(), english);
        QTRY_COMPARE(action(), QStringLiteral("Download"));
        QTRY_COMPARE(size(), QStringLiteral("470.8 KB –"));
    }

    // Two members of a group under one display name (the second with a right-to-left mark and
    // other case): each of their messages shows the author's address beside the name; a name
    // nobody else has shows its address only while the pointer is on it.
    void aDisplayNameTwoMembersShareShowsTheAddress()
    {
        Feed feed(chat(QStringLiteral("team@example.test"), ChatV2::ChatType::Group));
        const QString mallory = QStringLiteral("mallory@example.test");
        const QString carol = QStringLiteral("carol@example.test");
        QList<ChatV2::Member> members { ChatV2::Member(Bob, ChatV2::MemberRole::Member),
            ChatV2::Member(mallory, ChatV2::MemberRole::Member), ChatV2::Member(carol, ChatV2::MemberRole::Member) };
        members[0].setRealName(QStringLiteral("Bob Example"));
        members[1].setRealName(QStringLiteral("\u200Fbob  example"));
        members[2].setRealName(QStringLiteral("Carol"));
        feed.chat.setMembers(members);
        const struct
        {
            qint64 id;
            QString from;
            QString name;
            bool shown;
        } rows[] = {
            { 10, Bob, QStringLiteral("Bob Example"), true },
            { 11, carol, QStringLiteral("Carol"), false },
            { 12, mallory, QStringLiteral("\u200Fbob  example"), true },
        };
        for (const auto& row : rows) {
            ChatV2::Message m = today(row.id, row.from);
            m.chatName = QStringLiteral("team@example.test");
            m.sender = ChatV2::User(row.from, row.name);
            feed.add(m);
        }
        QVERIFY(feed.show());
        for (const auto& row : rows) {
            QQuickItem* shown = feed.loadedRow(row.id);
            QVERIFY(shown);
            // The address is made only where it shows.
            QQuickItem* address = items(shown, QStringLiteral("authorAddress")).value(0);
            QCOMPARE(address && address->isVisible(), row.shown);
            if (address) {
                QCOMPARE(address->property("text").toString(), row.from);
            }
        }
        // The pointer on Carol's name (a real move, as the areas of the name are made when the
        // message is first hovered) shows her address beside it, underlines the name and shows a
        // pointing hand; the date moves to make room. Off the name, the address goes again.
        QQuickItem* carolRow = feed.row(11);
        QQuickItem* name = items(carolRow, QStringLiteral("authorName")).value(0);
        QQuickItem* date = items(carolRow, QStringLiteral("messageDate")).value(0);
        QVERIFY(name && date);
        const qreal dateX = date->x();
        const QPoint onName = name->mapToScene(QPointF(name->width() / 2, name->height() / 2)).toPoint();
        QTest::mouseMove(feed.view, onName);
        QTRY_VERIFY(carolRow->property("hasHover").toBool());
        // The first move made the areas; the next one is theirs.
        QTest::mouseMove(feed.view, onName + QPoint(1, 0));
        QQuickItem* address = nullptr;
        QTRY_VERIFY((address = visibleItems(carolRow, QStringLiteral("authorAddress")).value(0)));
        QCOMPARE(address->property("text").toString(), carol);
        QVERIFY(name->property("font").value<QFont>().underline());
        QVERIFY(date->x() > address->x() + address->width());
        QVERIFY(date->x() > dateX);
        QCOMPARE(pointerShape(name), Qt::PointingHandCursor);
        const QPoint belowName = onName + QPoint(0, int(name->height()) + 8);
        QTest::mouseMove(feed.view, belowName);
        QTRY_VERIFY(!address->isVisible());
        QVERIFY(!name->property("font").value<QFont>().underline());
        QCOMPARE(date->x(), dateX);
    }

    // A reply quotes its source once the source is known: the author and the text on one line,
    // both as plain text; a click on the quote asks for a jump to the source.
    void aQuotedReplyShowsItsSourceAsTextAndAClickJumpsToIt()
    {
        Feed feed;
        ChatV2::Message source = today(10, Bob, QStringLiteral("The <b>plan</b>\nfor Monday"));
        source.sender = ChatV2::User(Bob, QStringLiteral("<i>Bob</i>"));
        ChatV2::Message reply = today(11, Carol, QStringLiteral("Agreed"));
        reply.replyId = 10;
        feed.add(reply);
        QVERIFY(feed.show());
        QQuickItem* row = feed.loadedRow(11);
        QVERIFY(row);
        QVERIFY(items(row, QStringLiteral("replyBlock")).isEmpty()); // nothing to quote yet

        feed.chat.messageModel()->addSourceMessage(source);
        QTRY_COMPARE(items(feed.root(), QStringLiteral("replyBlock")).size(), 1);
        QQuickItem* quote = items(feed.root(), QStringLiteral("replyBlock")).first();
        QCOMPARE(quote->property("displayName").toString(), QStringLiteral("<i>Bob</i>"));
        QCOMPARE(quote->property("replyId").toLongLong(), 10);
        QStringList texts;
        for (QQuickItem* child : quote->findChildren<QQuickItem*>()) {
            if (child->inherits("QQuickText") && child->isVisible()) {
                QCOMPARE(child->property("textFormat").toInt(), 0); // Text.PlainText
                texts << child->property("text").toString();
            }
        }
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts.first(), QStringLiteral("<i>Bob</i>"));
        QVERIFY2(texts.last().contains(QLatin1String("plan")) && !texts.last().contains(QLatin1Char('\n')),
            qPrintable(texts.last()));

        QSignalSpy jumps(feed.connector, &ChatQmlConnector::requestJumpToMessage);
        // The quote stands above the reply's own text once the message has been laid out again.
        QTRY_VERIFY(quoteStandsAboveText(row, quote));
        clickOn(feed.view, quote);
        QTRY_COMPARE(jumps.size(), 1);
        QCOMPARE(jumps.first().first().value<ChatV2::MessageId>(), ChatV2::MessageId(10));
    }

    // The search view shows each found message as a card with its author as plain text; a click
    // on a card asks the connector to show that message in the conversation.
    void theSearchViewShowsCardsAndAClickShowsTheMessage()
    {
        Feed feed;
        ChatV2::Message first = today(20, Bob, QStringLiteral("budget draft"));
        first.sender = ChatV2::User(Bob, QStringLiteral("<b>Bob</b>"));
        feed.add(first);
        feed.add(today(21, Carol, QStringLiteral("the budget is final")));
        ChatFeedQml::context(*feed.view)->setContextProperty(QStringLiteral("$MessageModel"), feed.chat.messageModel());
        QVERIFY(ChatFeedQml::load(*feed.view, ChatFeedQml::searchResultsFeedUrl()));
        feed.host->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(feed.host.get()));
        QTRY_COMPARE(visibleItems(feed.root(), QStringLiteral("searchCard")).size(), 2);
        QStringList names;
        for (QQuickItem* name : items(feed.root(), QStringLiteral("authorName"))) {
            QCOMPARE(name->property("textFormat").toInt(), 0); // Text.PlainText
            names << name->property("text").toString();
        }
        QVERIFY2(names.contains(QStringLiteral("<b>Bob</b>")), qPrintable(names.join(QLatin1Char('|'))));

        QSignalSpy jumps(feed.connector, &ChatQmlConnector::jumpToMessage);
        QQuickItem* card = nullptr;
        for (QQuickItem* item : visibleItems(feed.root(), QStringLiteral("searchCard"))) {
            if (!items(item, QStringLiteral("authorName")).isEmpty()
                && items(item, QStringLiteral("authorName")).first()->property("text").toString()
                    == QStringLiteral("<b>Bob</b>")) {
                card = item;
            }
        }
        QVERIFY(card);
        const QPoint centre = card->mapToScene(QPointF(card->width() / 2, card->height() / 2)).toPoint();
        QTest::mouseClick(feed.view, Qt::LeftButton, {}, centre);
        QTRY_COMPARE(jumps.size(), 1);
        QCOMPARE(jumps.first().first().value<ChatV2::MessageId>(), ChatV2::MessageId(20));
    }

    /// Whether @p row lies at least partly inside the list's viewport.
    static bool inView(QQuickItem* list, QQuickItem* row)
    {
        const double top = row->y() - list->property("contentY").toDouble();
        return top + row->height() > 0 && top < list->height();
    }

    // A jump to the end stops at the first unread message when there is one; otherwise it
    // stays at the end, and new messages keep the view there.
    void jumpToEndStopsAtTheFirstUnreadMessage()
    {
        ChatV2::ChatInfo info = chat(Bob);
        info.setUserReadId(20);
        Feed feed(info, QSize(500, 300));
        addFromBob(feed, 60);
        QVERIFY(feed.show());
        QQuickItem* list = feed.list();
        Q_EMIT feed.connector->jumpToEnd();
        QTRY_VERIFY(!list->property("assumeAtEnd").toBool());
        // The first unread row comes into view (it may be made a little earlier, in the list's
        // cache below the view, while the view still moves to it), and the view is not at the end.
        QTRY_VERIFY(feed.row(20) && feed.loadedRow(20) && inView(list, feed.loadedRow(20)));
        QVERIFY(!list->property("atYEnd").toBool());

        // Everything read: the next jump goes to the end and stays there.
        ChatV2::ChatInfo read = feed.chat.info();
        read.setUserReadId(60);
        feed.chat.setChat(read);
        Q_EMIT feed.connector->jumpToEnd();
        QTRY_VERIFY(list->property("assumeAtEnd").toBool());
        QTRY_VERIFY(list->property("atYEnd").toBool());
        feed.add(today(61, Bob, QStringLiteral("a new one")));
        QTRY_VERIFY(feed.loadedRow(61));
        QTRY_VERIFY(list->property("atYEnd").toBool());
    }

    // A chat read to its end opens at its end without first filling the top of the chat with
    // rows: those rows cost half an opening, and each of them, laid out fully visible for a
    // moment, was marked read.
    void anOpeningAtTheEndMakesNoRowsAtTheTopOfTheChat()
    {
        ChatV2::ChatInfo info = chat(Bob);
        info.setUserReadId(300);
        Feed feed(info, QSize(500, 400));
        addFromBob(feed, 300);
        QSignalSpy read(feed.connector, &ChatQmlConnector::markAsRead);
        QVERIFY(feed.show());
        Q_EMIT feed.connector->jumpToEnd();
        QTRY_VERIFY(!read.isEmpty());
        QTest::qWait(200); // nothing else is marked
        QStringList marked;
        for (const QList<QVariant>& call : qAsConst(read)) {
            const qint64 id = call.first().value<ChatV2::MessageId>();
            if (id < 270) {
                marked << QString::number(id);
            }
        }
        QVERIFY2(
            marked.isEmpty(), qPrintable(QStringLiteral("marked read elsewhere: ") + marked.join(QLatin1Char(' '))));
        QStringList made;
        for (qint64 id = 1; id <= 20; ++id) {
            if (feed.row(id)) {
                made << QString::number(id);
            }
        }
        QVERIFY2(made.isEmpty(), qPrintable(QStringLiteral("rows at the top: ") + made.join(QLatin1Char(' '))));
    }

    void aWheelTurnUpLeavesTheEndAndNewMessagesNoLongerMoveTheView()
    {
        Feed feed(chat(Bob), QSize(500, 300));
        addFromBob(feed, 40);
        QVERIFY(feed.show());
        QQuickItem* list = feed.list();
        QTRY_VERIFY(list->property("atYEnd").toBool());
        const QPoint inside(250, 150);
        QWheelEvent wheel(QPointF(inside), QPointF(feed.view->mapToGlobal(inside)), QPoint(), QPoint(0, 480),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(feed.view, &wheel);
        QTRY_VERIFY(!list->property("assumeAtEnd").toBool());
        const double at = list->property("contentY").toDouble();
        feed.add(today(41, Bob, QStringLiteral("while reading older ones")));
        QTest::qWait(100); // nothing may move the view now
        QCOMPARE(list->property("contentY").toDouble(), at);
    }

    // The scroll bar is hidden while the whole chat fits; with more it shows along the right
    // edge, 10 pixels wide, its handle a tenth of the view high at least; dragging the handle up
    // leaves the end, and new messages then no longer move the view.
    void theScrollBarShowsWhenTheChatDoesNotFitAndADragLeavesTheEnd()
    {
        Feed feed(chat(Bob), QSize(500, 300));
        feed.add(today(1, Bob));
        QVERIFY(feed.show());
        QQuickItem* list = feed.list();
        QQuickItem* bar = feed.root()->findChild<QQuickItem*>(QStringLiteral("feedScrollBar"));
        QVERIFY(bar);
        QTRY_VERIFY(feed.loadedRow(1));
        QVERIFY(!bar->isVisible());
        for (qint64 id = 2; id <= 400; ++id) {
            feed.add(today(id, Bob));
        }
        QTRY_VERIFY(bar->isVisible());
        QTRY_VERIFY(list->property("atYEnd").toBool());
        QCOMPARE(bar->width(), 10.0);
        QCOMPARE(bar->mapToItem(feed.root(), QPointF(bar->width(), 0)).x(), feed.root()->width());
        QQuickItem* handle = bar->property("contentItem").value<QQuickItem*>();
        QVERIFY(handle && handle->isVisible());
        QVERIFY2(handle->height() >= 0.1 * bar->height() - 1, qPrintable(QString::number(handle->height())));
        const QPoint onHandle = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
        QTest::mousePress(feed.view, Qt::LeftButton, {}, onHandle);
        QTest::mouseMove(feed.view, onHandle - QPoint(0, 60));
        QTest::mouseRelease(feed.view, Qt::LeftButton, {}, onHandle - QPoint(0, 60));
        QTRY_VERIFY(!list->property("assumeAtEnd").toBool());
        QVERIFY(!list->property("atYEnd").toBool());
        const double at = list->property("contentY").toDouble();
        feed.add(today(401, Bob, QStringLiteral("while reading older ones")));
        QTest::qWait(100); // nothing may move the view now (the drag left it between two pixels)
        QVERIFY2(qAbs(list->property("contentY").toDouble() - at) < 1,
            qPrintable(QString::number(list->property("contentY").toDouble() - at)));
    }

    void jumpToRowCentresAndHighlightsIt()
    {
        Feed feed(chat(Bob), QSize(500, 300));
        addFromBob(feed, 60);
        QVERIFY(feed.show());
        Q_EMIT feed.connector->jumpToRow(10);
        QQuickItem* row = nullptr;
        QTRY_VERIFY((row = feed.loadedRow(11)));
        QQuickItem* list = feed.list();
        QTRY_VERIFY(!list->property("assumeAtEnd").toBool());
        // The glow is made at the first jump to a row.
        QQuickItem* glow = nullptr;
        QTRY_VERIFY((glow = items(row, QStringLiteral("highlight")).value(0)) && glow->opacity() > 0);
        const double middle = row->y() - list->property("contentY").toDouble() + row->height() / 2;
        QVERIFY2(qAbs(middle - 150) < 60, qPrintable(QString::number(middle)));
        // A jump to a near row while the first still glows: that one glows, the first is put out.
        QPointer<QQuickItem> first = glow;
        Q_EMIT feed.connector->jumpToRow(12);
        QQuickItem* next = nullptr;
        QTRY_VERIFY((next = feed.loadedRow(13)));
        QQuickItem* nextGlow = nullptr;
        QTRY_VERIFY((nextGlow = items(next, QStringLiteral("highlight")).value(0)) && nextGlow->opacity() > 0);
        QVERIFY(!first || first->opacity() == 0);
        // The glow fades out in the end.
        QTRY_COMPARE_WITH_TIMEOUT(nextGlow->opacity(), 0.0, 5000);
    }

    // The rows show the connector's message selection as it changes: chosen, more chosen,
    // one let go, all let go; a row made while messages are chosen shows it from the start.
    void theRowsFollowTheMessageSelection()
    {
        Feed feed(chat(Bob), QSize(500, 300));
        addFromBob(feed, 40);
        QVERIFY(feed.show());
        const auto selected = [&](qint64 id) { return feed.loadedRow(id)->property("selected").toBool(); };
        QVERIFY(feed.loadedRow(38) && feed.loadedRow(39) && feed.loadedRow(40));
        feed.connector->setSelection(39, true);
        QVERIFY(selected(39) && !selected(38) && !selected(40));
        feed.connector->setSelection(40, true);
        QVERIFY(selected(39) && selected(40) && !selected(38));
        feed.connector->setSelection(39, false);
        QVERIFY(!selected(39) && selected(40));
        feed.connector->setSelection(5, true);
        Q_EMIT feed.connector->jumpToRow(4);
        QTRY_VERIFY(feed.loadedRow(5));
        QVERIFY(selected(5) && !selected(6));
        feed.connector->clearMessages();
        QVERIFY(!selected(5));
    }

    // The feed holds one text selection: selecting in another message's text puts out the
    // first one's (the connector then holds the new one), and choosing a message for the
    // message selection puts out the text selection.
    void theFeedHoldsOneTextSelection()
    {
        Feed feed;
        feed.add(today(10, Bob, QStringLiteral("first message")));
        feed.add(today(11, Carol, QStringLiteral("second message")));
        QVERIFY(feed.show());
        QQuickItem* first = visibleItems(feed.loadedRow(10), QStringLiteral("messageText")).value(0);
        QQuickItem* second = visibleItems(feed.loadedRow(11), QStringLiteral("messageText")).value(0);
        QVERIFY(first && second);
        const auto selected = [](QQuickItem* text) { return text->property("selectedText").toString(); };
        QMetaObject::invokeMethod(first, "select", Q_ARG(int, 0), Q_ARG(int, 5));
        QCOMPARE(selected(first), QStringLiteral("first"));
        QCOMPARE(feed.connector->selectedText(), QStringLiteral("first"));
        // More of the same text keeps it.
        QMetaObject::invokeMethod(first, "select", Q_ARG(int, 0), Q_ARG(int, 7));
        QCOMPARE(selected(first), QStringLiteral("first m"));
        QMetaObject::invokeMethod(second, "select", Q_ARG(int, 0), Q_ARG(int, 6));
        QCOMPARE(selected(second), QStringLiteral("second"));
        QVERIFY(selected(first).isEmpty());
        QCOMPARE(feed.connector->selectedTextId(), ChatV2::MessageId(11));
        QCOMPARE(feed.connector->selectedText(), QStringLiteral("second"));
        // Back to the first: the second goes.
        QMetaObject::invokeMethod(first, "select", Q_ARG(int, 6), Q_ARG(int, 13));
        QVERIFY(selected(second).isEmpty());
        QCOMPARE(feed.connector->selectedText(), QStringLiteral("message"));
        QMetaObject::invokeMethod(feed.loadedRow(11), "toggleSelected");
        QVERIFY(selected(first).isEmpty());
        QCOMPARE(feed.connector->selectedTextId(), ChatV2::MessageId(-1));
    }

    // The cursor over a message hovers it and brings the action bar; while messages are
    // selected the bar stays away; leaving the feed clears the hover.
    void theCursorOverAMessageBringsTheActionBar()
    {
        Feed feed;
        feed.add(today(10, Bob));
        feed.add(today(11, Carol));
        QVERIFY(feed.show());
        QQuickItem* row = feed.loadedRow(10);
        QVERIFY(row && feed.loadedRow(11));
        // The bar is made when a message is first hovered.
        QVERIFY(!feed.root()->findChild<QQuickItem*>(QStringLiteral("actionBar")));
        QQuickItem* part = row->property("messagePart").value<QQuickItem*>();
        const QPointF over = part->mapToGlobal(QPointF(100, part->height() / 2));
        feed.tracker->setPosition(over);
        QTRY_VERIFY(row->property("hasHover").toBool());
        QQuickItem* bar = nullptr;
        QTRY_VERIFY((bar = feed.root()->findChild<QQuickItem*>(QStringLiteral("actionBar"))) && bar->isVisible());
        QObject* shown = bar->property("model").value<QObject*>();
        QVERIFY(shown);
        QCOMPARE(shown->property("id").toLongLong(), 10);

        // The cursor going up onto the bar of the lower message (which stands partly over the
        // message above) keeps that message's bar where it is
        QQuickItem* lower = feed.loadedRow(11);
        QQuickItem* lowerPart = lower->property("messagePart").value<QQuickItem*>();
        feed.tracker->setPosition(lowerPart->mapToGlobal(QPointF(100, lowerPart->height() / 2)));
        QTRY_COMPARE(bar->property("model").value<QObject*>()->property("id").toLongLong(), 11);
        const qreal barY = bar->y();
        const QPointF onBar = bar->mapToGlobal(QPointF(bar->width() / 2, 2));
        QVERIFY2(part->mapFromGlobal(onBar).y() < part->height(), "the bar stands over the message above");
        feed.tracker->setPosition(onBar);
        QTest::qWait(50); // proves that the bar does not move to the message above later
        QCOMPARE(bar->property("model").value<QObject*>()->property("id").toLongLong(), 11);
        QCOMPARE(bar->y(), barY);
        QVERIFY(lower->property("hasHover").toBool());
        feed.tracker->setPosition(QPointF(-1, -1));
        QTRY_VERIFY(!row->property("hasHover").toBool());

        feed.connector->setSelection(11, true);
        feed.tracker->setPosition(over);
        QTRY_VERIFY(row->property("hasHover").toBool());
        QVERIFY(!bar->isVisible());
        QVERIFY(!visibleItems(row, QStringLiteral("selectionCheck")).isEmpty()); // the round check box
    }

    // Two feeds on one engine, as an account's conversation and pinned feeds: the cursor over a
    // message of one hovers only that one (the other has a row at the same place on the screen),
    // a menu open in one does not stop the other's hover, a click on a quote in one asks only
    // its own connector for the jump.
    void twoFeedsOnOneEngineDoNotHearEachOther()
    {
        Feed first;
        Feed second(ChatModelsTest::chat(Carol), QSize(700, 600), first.view->engine());
        for (Feed* feed : { &first, &second }) {
            feed->add(today(10, Bob, QStringLiteral("first")));
            ChatV2::Message reply = today(11, Carol, QStringLiteral("Agreed"));
            reply.replyId = 10;
            feed->add(reply);
            QVERIFY(feed->show());
            QVERIFY(feed->loadedRow(10) && feed->loadedRow(11));
            feed->chat.messageModel()->addSourceMessage(today(10, Bob, QStringLiteral("first")));
        }
        QCOMPARE(second.view->engine(), first.view->engine());
        // Both take their colours from the engine's colour singleton.
        for (Feed* feed : { &first, &second }) {
            const QColor background = feed->root()->property("color").value<QColor>();
            QCOMPARE(background, ThemeManager::instance()->color(ColorName::BgLight));
        }
        QQuickItem* firstRow = first.row(10);
        QQuickItem* secondRow = second.row(10);
        QCOMPARE(overMessage(secondRow), overMessage(firstRow));

        first.tracker->setPosition(overMessage(firstRow));
        QTRY_VERIFY(firstRow->property("hasHover").toBool());
        QTRY_VERIFY(first.root()->findChild<QQuickItem*>(QStringLiteral("actionBar"))->isVisible());
        QVERIFY(!secondRow->property("hasHover").toBool());
        QQuickItem* secondBar = second.root()->findChild<QQuickItem*>(QStringLiteral("actionBar"));
        QVERIFY(!secondBar || !secondBar->isVisible());
        first.tracker->setPosition(QPointF(-1, -1));
        QTRY_VERIFY(!firstRow->property("hasHover").toBool());

        // The first feed's menu holds its own cursor only.
        QMetaObject::invokeMethod(first.root(), "openDefaultCtxMenu", Q_ARG(QVariant, QVariant(overMessage(firstRow))));
        QObject* menu = first.root()->property("messageMenu").value<QObject*>();
        QVERIFY(menu);
        QTRY_VERIFY(menu->property("opened").toBool());
        second.tracker->setPosition(overMessage(secondRow));
        QTRY_VERIFY(secondRow->property("hasHover").toBool());
        QVERIFY(!firstRow->property("hasHover").toBool());
        QMetaObject::invokeMethod(menu, "close");
        QTRY_VERIFY(!menu->property("opened").toBool());

        QSignalSpy firstJumps(first.connector, &ChatQmlConnector::requestJumpToMessage);
        QSignalSpy secondJumps(second.connector, &ChatQmlConnector::requestJumpToMessage);
        QTRY_COMPARE(items(second.root(), QStringLiteral("replyBlock")).size(), 1);
        QQuickItem* quote = items(second.root(), QStringLiteral("replyBlock")).first();
        QTRY_VERIFY(quoteStandsAboveText(second.row(11), quote));
        clickOn(second.view, quote);
        QTRY_COMPARE(secondJumps.size(), 1);
        QTest::qWait(100); // a jump asked through a shared signaller would come later (Qt.callLater)
        QCOMPARE(firstJumps.size(), 0);
    }

    // The feed makes its menus when one is first needed; a right click over a message then
    // opens the message menu on that message, and the same menu serves every later click.
    void theMessageMenuIsMadeAtItsFirstUseAndOpensOnTheMessage()
    {
        Feed feed;
        feed.add(today(10, Bob, QStringLiteral("first")));
        feed.add(today(11, Carol, QStringLiteral("second")));
        QVERIFY(feed.show());
        QQuickItem* root = feed.root();
        QCOMPARE(root->property("messageMenu").value<QObject*>(), nullptr);
        auto isOpen = [root] {
            QVariant open;
            QMetaObject::invokeMethod(root, "hasContextMenuOpen", Q_RETURN_ARG(QVariant, open));
            return open.toBool();
        };
        QVERIFY(!isOpen());
        QPointer<QObject> menu;
        for (const qint64 id : { 10, 11 }) {
            QQuickItem* row = feed.loadedRow(id);
            QVERIFY(row);
            QMetaObject::invokeMethod(root, "openDefaultCtxMenu", Q_ARG(QVariant, QVariant(overMessage(row))));
            checkMenuMadeOnce(root->property("messageMenu").value<QObject*>(), QStringLiteral("messageMenu"), menu);
            if (QTest::currentTestFailed()) {
                return;
            }
            QTRY_VERIFY(menu->property("visible").toBool());
            QVERIFY(isOpen());
            QCOMPARE(menu->property("msgId").toLongLong(), id);
            QMetaObject::invokeMethod(root, "closeContextMenus");
            QTRY_VERIFY(!menu->property("visible").toBool());
            QVERIFY(!isOpen());
        }
    }

    // The menus are read from their files at the first use, all three on the list: with messages
    // selected a right click opens the selection menu on the message under the point.
    void theSelectionAndLinkMenusAreMadeOnTheList()
    {
        Feed feed;
        feed.add(today(10, Bob, QStringLiteral("first")));
        feed.add(today(11, Carol, QStringLiteral("second")));
        QVERIFY(feed.show());
        QQuickItem* root = feed.root();
        QQuickItem* row = feed.loadedRow(11);
        QVERIFY(row);
        feed.connector->setSelection(10, true);
        QMetaObject::invokeMethod(root, "openSelectionCtxMenu", Q_ARG(QVariant, QVariant(overMessage(row))));
        QObject* selection = root->property("selectionMenu").value<QObject*>();
        QVERIFY(selection);
        QCOMPARE(selection->objectName(), QStringLiteral("selectionMenu"));
        QTRY_VERIFY(selection->property("visible").toBool());
        QCOMPARE(selection->property("msgId").toLongLong(), 11);
        QVERIFY(!selection->property("selected").toBool());
        QMetaObject::invokeMethod(root, "closeContextMenus");
        QTRY_VERIFY(!selection->property("visible").toBool());
        QObject* link = root->property("linkMenu").value<QObject*>();
        QVERIFY(link);
        QCOMPARE(link->objectName(), QStringLiteral("linkMenu"));
        for (const char* name : { "messageMenu", "linkMenu", "selectionMenu" }) {
            QObject* menu = root->property(name).value<QObject*>();
            QVERIFY2(menu, name);
            QCOMPARE(menu->property("parent").value<QQuickItem*>(), feed.list());
        }
    }

    // A link in a message's text: the pointer is a hand over it (the text's own) and an I-beam
    // elsewhere over the text; a right click on it opens the link menu with its address (the
    // text passes the click on to the feed, which asks the row for the link), a right click
    // elsewhere on the text the message menu.
    void aRightClickOnALinkOfAMessageOpensTheLinkMenu()
    {
        Feed feed;
        ChatV2::Message withLink = today(10, Bob, QStringLiteral("Read https://example.org/agenda first"));
        withLink.objects = { { ChatV2::TextObject::link, QStringLiteral("https://example.org/agenda"), 5, 26 } };
        feed.add(withLink);
        QVERIFY(feed.show());
        QQuickItem* row = feed.loadedRow(10);
        QVERIFY(row);
        QQuickItem* text = visibleItems(row, QStringLiteral("messageText")).value(0);
        QVERIFY(text);
        const qreal middle = text->height() / 2;
        QPointF onLink(-1, middle);
        for (qreal x = 0; x < text->width() && onLink.x() < 0; x += 2) {
            QString link;
            QMetaObject::invokeMethod(
                text, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, x), Q_ARG(qreal, middle));
            if (!link.isEmpty()) {
                onLink.setX(x + 6);
            }
        }
        QVERIFY(onLink.x() >= 0);
        const QPoint linkPoint = text->mapToScene(onLink).toPoint();
        const QPoint plainPoint = text->mapToScene(QPointF(4, middle)).toPoint();
        // The first move hovers the message and makes the text's pointer area.
        QTest::mouseMove(feed.view, linkPoint);
        QTRY_VERIFY(row->property("hasHover").toBool());
        QTest::mouseMove(feed.view, linkPoint + QPoint(1, 0));
        QTRY_COMPARE(pointerShape(text), Qt::PointingHandCursor);
        QTest::mouseMove(feed.view, plainPoint);
        QTRY_COMPARE(pointerShape(text), Qt::IBeamCursor);

        QTest::mouseClick(feed.view, Qt::RightButton, {}, linkPoint);
        QObject* linkMenu = nullptr;
        QTRY_VERIFY(
            (linkMenu = feed.root()->property("linkMenu").value<QObject*>()) && linkMenu->property("visible").toBool());
        QCOMPARE(linkMenu->property("url").toString(), QStringLiteral("https://example.org/agenda"));
        QObject* messageMenu = feed.root()->property("messageMenu").value<QObject*>();
        QVERIFY(messageMenu && !messageMenu->property("visible").toBool());
        QMetaObject::invokeMethod(feed.root(), "closeContextMenus");
        QTRY_VERIFY(!linkMenu->property("visible").toBool());

        QTest::mouseClick(feed.view, Qt::RightButton, {}, plainPoint);
        QTRY_VERIFY(messageMenu->property("visible").toBool());
        QCOMPARE(messageMenu->property("msgId").toLongLong(), 10);
        QVERIFY(!linkMenu->property("visible").toBool());
        QMetaObject::invokeMethod(feed.root(), "closeContextMenus");
    }

    // The hover bar is made when a message is first hovered, on that message; the same bar then
    // serves each message hovered, and its buttons act on the message it stands on.
    void theHoverBarIsMadeAtTheFirstHoverAndActsOnItsMessage()
    {
        Feed feed;
        feed.add(today(10, Bob, QStringLiteral("first")));
        feed.add(today(11, Carol, QStringLiteral("second")));
        QVERIFY(feed.show());
        QVERIFY(feed.loadedRow(10) && feed.loadedRow(11));
        QVERIFY(!feed.root()->findChild<QQuickItem*>(QStringLiteral("actionBar")));
        QSignalSpy replies(feed.connector, &ChatQmlConnector::messageReply);
        QSignalSpy removals(feed.connector, &ChatQmlConnector::messageRemove);
        QPointer<QQuickItem> made;
        for (const qint64 id : { 10, 11 }) {
            QQuickItem* row = feed.row(id);
            feed.tracker->setPosition(overMessage(row));
            QQuickItem* bar = nullptr;
            QTRY_VERIFY((bar = feed.root()->findChild<QQuickItem*>(QStringLiteral("actionBar"))) && bar->isVisible());
            if (made) {
                QCOMPARE(bar, made.data());
            }
            made = bar;
            QTRY_COMPARE(bar->property("model").value<QObject*>()->property("id").toLongLong(), id);
            // It stands over the top of its message, at the feed's right edge.
            const QPointF barBottom = bar->mapToItem(row, QPointF(0, bar->height()));
            QVERIFY2(barBottom.y() > 0 && barBottom.y() < row->height(), qPrintable(QString::number(barBottom.y())));
            QVERIFY(bar->mapToItem(feed.root(), QPointF(bar->width(), 0)).x() > feed.root()->width() / 2);
            QMetaObject::invokeMethod(items(bar, QStringLiteral("barReply")).value(0), "clicked");
            QCOMPARE(replies.size(), 1);
            QCOMPARE(replies.takeFirst().first().value<ChatV2::MessageId>(), ChatV2::MessageId(id));
            QMetaObject::invokeMethod(items(bar, QStringLiteral("barDelete")).value(0), "clicked");
            QCOMPARE(removals.size(), 1);
            QCOMPARE(removals.takeFirst().first().value<ChatV2::MessageId>(), ChatV2::MessageId(id));
        }
        feed.tracker->setPosition(QPointF(-1, -1));
        QTRY_VERIFY(!made->isVisible());
    }

    // The pointer left over a tall message while the wheel turns: the message stays hovered
    // and its bar moves with it, standing over its top after every turn (the bar's buttons act
    // on that message, so it must not stand over another one).
    void theHoverBarStaysOnItsMessageWhileTheWheelScrolls()
    {
        Feed feed(chat(Bob), QSize(500, 300));
        addFromBob(feed, 10);
        QStringList lines;
        for (int i = 0; i < 16; ++i) {
            lines << QStringLiteral("line %1").arg(i);
        }
        feed.add(today(11, Carol, lines.join(QLatin1Char('\n'))));
        feed.add(today(12, Bob, QStringLiteral("below")));
        QVERIFY(feed.show());
        QQuickItem* tall = feed.loadedRow(11);
        QVERIFY(tall && feed.loadedRow(12));
        QQuickItem* list = feed.list();
        QTRY_VERIFY(list->property("atYEnd").toBool());
        QQuickItem* part = tall->property("messagePart").value<QQuickItem*>();
        QVERIFY(part->height() > 300);
        // The pointer in the middle of the view, over the tall message.
        const QPoint inside(250, 150);
        const QPointF pointer = feed.view->mapToGlobal(inside);
        QVERIFY(tall->property("messagePart").value<QQuickItem*>()->contains(part->mapFromGlobal(pointer)));
        feed.tracker->setPosition(pointer);
        QQuickItem* bar = nullptr;
        QTRY_VERIFY((bar = feed.root()->findChild<QQuickItem*>(QStringLiteral("actionBar"))) && bar->isVisible());
        QCOMPARE(bar->property("model").value<QObject*>()->property("id").toLongLong(), 11);
        const qreal above = bar->mapToItem(part, QPointF(0, 0)).y();
        QCOMPARE(above, -16.0);
        for (int turn = 0; turn < 2; ++turn) {
            const qreal before = list->property("contentY").toDouble();
            QWheelEvent wheel(QPointF(inside), pointer, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
            QApplication::sendEvent(feed.view, &wheel);
            QTRY_COMPARE(list->property("contentY").toDouble(), before - 120);
            QVERIFY(part->contains(part->mapFromGlobal(pointer)));
            QVERIFY(tall->property("hasHover").toBool());
            QCOMPARE(bar->property("model").value<QObject*>()->property("id").toLongLong(), 11);
            QVERIFY(bar->isVisible());
            QCOMPARE(bar->mapToItem(part, QPointF(0, 0)).y(), above);
        }
        QSignalSpy removals(feed.connector, &ChatQmlConnector::messageRemove);
        QMetaObject::invokeMethod(items(bar, QStringLiteral("barDelete")).value(0), "clicked");
        QCOMPARE(removals.size(), 1);
        QCOMPARE(removals.takeFirst().first().value<ChatV2::MessageId>(), ChatV2::MessageId(11));
    }

    // The unread divider that comes to a row while the row is not shown (the pane hidden, the
    // row outside the view) stands above the message, not over it.
    void aDividerThatComesWhileTheRowIsHiddenStandsAboveItsMessage()
    {
        Feed feed;
        addFromBob(feed, 3);
        QVERIFY(feed.show());
        QQuickItem* row = feed.loadedRow(3);
        QVERIFY(row);
        QQuickItem* part = row->property("messagePart").value<QQuickItem*>();
        const qreal before = part->y();
        row->setVisible(false);
        ChatFeedQml::setChatProperties(*feed.view, 3, false);
        row->setVisible(true);
        QQuickItem* divider = nullptr;
        QTRY_VERIFY((divider = visibleItems(row, QStringLiteral("unreadDivider")).value(0)));
        QCOMPARE(part->y(), before + divider->height());
        QCOMPARE(divider->y() + divider->height(), part->y());
    }

    // The hover bar's "More" menu is made at its first use, on the hovered message; the same
    // menu serves the next message.
    void theBarsMoreMenuIsMadeAtItsFirstUse()
    {
        Feed feed;
        feed.add(today(10, Bob, QStringLiteral("first")));
        feed.add(today(11, Carol, QStringLiteral("second")));
        QVERIFY(feed.show());
        QVERIFY(feed.loadedRow(10));
        feed.tracker->setPosition(overMessage(feed.row(10)));
        QQuickItem* bar = nullptr;
        QTRY_VERIFY((bar = feed.root()->findChild<QQuickItem*>(QStringLiteral("actionBar"))));
        QCOMPARE(bar->property("barMenu").value<QObject*>(), nullptr);
        QVERIFY(!bar->property("hasContextMenu").toBool());
        QQuickItem* more = items(bar, QStringLiteral("barMore")).value(0);
        QVERIFY(more);
        QPointer<QObject> menu;
        for (const qint64 id : { 10, 11 }) {
            QQuickItem* row = feed.loadedRow(id);
            QVERIFY(row);
            feed.tracker->setPosition(overMessage(row));
            QTRY_COMPARE(bar->property("model").value<QObject*>()->property("id").toLongLong(), id);
            QMetaObject::invokeMethod(more, "clicked");
            checkMenuMadeOnce(bar->property("barMenu").value<QObject*>(), QStringLiteral("actionBarMenu"), menu);
            if (QTest::currentTestFailed()) {
                return;
            }
            QTRY_VERIFY(bar->property("hasContextMenu").toBool());
            QCOMPARE(menu->property("msgId").toLongLong(), id);
            QVERIFY(more->property("down").toBool());
            QMetaObject::invokeMethod(more, "clicked"); // a second click closes it
            QTRY_VERIFY(!bar->property("hasContextMenu").toBool());
        }
    }

    // A group's first message shows the status of the user's own message and its pin beside the
    // date; a following message shows its time and status only while hovered; the rest is not made.
    void theIndicatorsShowWhatTheMessageHas()
    {
        Feed feed;
        const QString alice = QStringLiteral("alice@example.test");
        feed.add(today(10, Bob));
        feed.add(today(11, alice));
        ChatV2::Message pinned = today(12, alice);
        pinned.pinned = true;
        feed.add(pinned);
        // One message, whose time is read back: made again, it can fall into the next minute.
        const ChatV2::Message own = today(13, alice);
        feed.add(own);
        QVERIFY(feed.show());
        for (const qint64 id : { 10, 11, 12, 13 }) {
            QVERIFY(feed.loadedRow(id));
        }
        const auto shown
            = [&](qint64 id, const char* name) { return visibleItems(feed.row(id), QString::fromLatin1(name)).size(); };
        QCOMPARE(shown(11, "statusIndicator"), 1);
        QCOMPARE(shown(11, "pinIndicator"), 0);
        QCOMPARE(shown(12, "statusIndicator"), 1);
        QCOMPARE(shown(12, "pinIndicator"), 1);
        QCOMPARE(shown(13, "statusIndicator"), 0);
        QCOMPARE(items(feed.row(13), QStringLiteral("hoverTime")).size(), 0);
        for (const qint64 id : { 10, 11, 12, 13 }) {
            QCOMPARE(items(feed.row(id), QStringLiteral("localIndicator")).size(), 0);
        }
        feed.tracker->setPosition(overMessage(feed.row(13)));
        QTRY_COMPARE(shown(13, "statusIndicator"), 1);
        QQuickItem* status = visibleItems(feed.row(13), QStringLiteral("statusIndicator")).value(0);
        QTRY_VERIFY(status->width() > 0);
        QQuickItem* time = visibleItems(feed.row(13), QStringLiteral("hoverTime")).value(0);
        QVERIFY(time);
        QCOMPARE(time->property("text").toString(), own.date.toUTC().toString(QStringLiteral("HH:mm")));
        feed.tracker->setPosition(QPointF(-1, -1));
        QTRY_COMPARE(shown(13, "statusIndicator"), 0);
    }

    // Every message carries a link preview object, empty until a preview is fetched: a row makes
    // no preview for an empty one (it used to make a hidden one in every row, a quarter of an
    // opening), and shows the preview of a message that has one, also one fetched while the row
    // shows (it used to keep them hidden: the loader was shown by the preview's own visibility,
    // which reads the loader's).
    void aLinkPreviewIsMadeOnlyForAMessageThatHasOne()
    {
        Feed feed;
        feed.add(today(10, Bob));
        feed.add(today(11, Bob));
        MessageItem message = feed.chat.messageModel()->messageItem(11);
        QVERIFY(message.webSnippet() && message.webSnippet()->isNull());
        message.setWebSnippet({ QStringLiteral("Example"), QStringLiteral("A page"), QStringLiteral("What it says"),
            QStringLiteral("https://example.org/"), QString() });
        QVERIFY(feed.show());
        QVERIFY(feed.loadedRow(10));
        QCOMPARE(items(feed.row(10), QStringLiteral("webSnippet")).size(), 0);
        QVERIFY(feed.loadedRow(11));
        QTRY_COMPARE(visibleItems(feed.row(11), QStringLiteral("webSnippet")).size(), 1);
        QCOMPARE(visibleItems(feed.row(11), QStringLiteral("webSnippetTitle")).value(0)->property("text").toString(),
            QStringLiteral("A page"));
        // A preview fetched while the row shows (the preview queue sets it and updates the row).
        feed.chat.messageModel()->messageItem(10).setWebSnippet({ QStringLiteral("Example"),
            QStringLiteral("Another page"), QString(), QStringLiteral("https://example.org/b"), QString() });
        feed.chat.messageModel()->updateMessage(10);
        QTRY_COMPARE(visibleItems(feed.row(10), QStringLiteral("webSnippet")).size(), 1);
    }

    // A message shown gains what it did not have when its row was made: a pin (its row now
    // opens a group, with the pin beside the date), an edit mark, a send error. The parts are
    // made then, in the row already shown.
    void aShownMessageThatGainsAPartShowsIt()
    {
        Feed feed;
        feed.add(today(10, Bob, QStringLiteral("first")));
        feed.add(today(11, Bob, QStringLiteral("second")));
        QVERIFY(feed.show());
        QVERIFY(feed.loadedRow(10) && feed.loadedRow(11));
        QVERIFY(items(feed.row(11), QStringLiteral("messageFirst")).isEmpty());
        QVERIFY(items(feed.row(10), QStringLiteral("sendError")).isEmpty());

        ChatV2::Message pinned = today(11, Bob, QStringLiteral("second"));
        pinned.pinned = true;
        pinned.editDate = pinned.date.addSecs(5);
        feed.chat.messageModel()->replaceItem(11, pinned);
        QTRY_VERIFY(!items(feed.row(11), QStringLiteral("messageFirst")).isEmpty());
        QTRY_COMPARE(visibleItems(feed.row(11), QStringLiteral("pinIndicator")).size(), 1);
        const QString text
            = visibleItems(feed.row(11), QStringLiteral("messageText")).value(0)->property("text").toString();
        QVERIFY2(
            text.contains(QStringLiteral("second")) && text.contains(QStringLiteral("(edited)")), qPrintable(text));

        // The user's own message shows its status alone; pinned while shown, the pin follows the
        // status, each shown once.
        const QString alice = QStringLiteral("alice@example.test");
        feed.add(today(12, alice, QStringLiteral("mine")));
        QVERIFY(feed.loadedRow(12));
        QTRY_COMPARE(visibleItems(feed.row(12), QStringLiteral("statusIndicator")).size(), 1);
        ChatV2::Message mine = today(12, alice, QStringLiteral("mine"));
        mine.pinned = true;
        feed.chat.messageModel()->replaceItem(12, mine);
        QTRY_COMPARE(visibleItems(feed.row(12), QStringLiteral("pinIndicator")).size(), 1);
        QCOMPARE(visibleItems(feed.row(12), QStringLiteral("statusIndicator")).size(), 1);
        QQuickItem* status = visibleItems(feed.row(12), QStringLiteral("statusIndicator")).first();
        QQuickItem* pin = visibleItems(feed.row(12), QStringLiteral("pinIndicator")).first();
        QVERIFY(pin->mapToItem(status, QPointF(0, 0)).x() >= status->width() + 4);

        feed.chat.messageModel()->messageItem(10).setError(MessageError::Value::UnknownError);
        feed.chat.messageModel()->updateMessage(10);
        QQuickItem* error = nullptr;
        QTRY_VERIFY((error = visibleItems(feed.row(10), QStringLiteral("sendErrorText")).value(0)));
        QCOMPARE(error->property("text").toString(), QStringLiteral("Failed to send. Try again"));
        // Below the text, and the row grew to hold it.
        QQuickItem* own = visibleItems(feed.row(10), QStringLiteral("messageText")).value(0);
        QVERIFY(error->mapToItem(own, QPointF(0, 0)).y() >= own->height() + 8);
        QQuickItem* part = feed.row(10)->property("messagePart").value<QQuickItem*>();
        QTRY_VERIFY(error->mapToItem(part, QPointF(0, error->height())).y() <= part->height());
    }

    // A chat removed while its feed shows it (the chat left, its model with it): the feed and its
    // rows let the model go without calling into it, and the feed shows the next model it is given.
    void aChatRemovedWhileShownLeavesTheFeedWhole()
    {
        Feed feed;
        addFromBob(feed, 30);
        QVERIFY(feed.show());
        QVERIFY(feed.loadedRow(30));
        QPointer<QAbstractItemModel> shown(feed.chat.messageModel());
        feed.account.chats().removeChat(feed.chat.chatName());
        QTRY_VERIFY(!shown);
        QMetaObject::invokeMethod(feed.root(), "refreshUnread");
        QMetaObject::invokeMethod(feed.root(), "jumpToEndOrUnread");
        QCOMPARE(feed.root()->property("unreadCount").toInt(), 0);

        ChatItem& other = feed.account.add(chat(Carol));
        other.messageModel()->createItem(message(Carol, 5, Carol, QStringLiteral("still here")));
        feed.controller->setModel(other.messageModel());
        QTRY_VERIFY(feed.loadedRow(5));
    }

    void rowKindsKeepTheirShape_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("file");
        QTest::newRow("light") << QStringLiteral("Light") << QStringLiteral("row-shapes-light.txt");
        QTest::newRow("dark") << QStringLiteral("Space") << QStringLiteral("row-shapes-dark.txt");
    }

    // The rows of each kind (a service sentence, a group's first message with its header, a
    // following one hovered and not, a reply, a forward, a pinned and an edited one, the date
    // and unread dividers, then all with the selection's check boxes and one selected), and the
    // message menu, keep their items, places, texts and colours. The shapes are written down in data/; to take a
    // deliberate change of looks, run the test with MAERLUNE_WRITE_ROW_SHAPES=1 and look at the
    // difference.
    void rowKindsKeepTheirShape()
    {
        QFETCH(QString, theme);
        QFETCH(QString, file);
        LibFontAwesome::InitializeResources();
        ThemeManager::registerResources();
        ThemeTest::apply(theme);
        const QString team = QStringLiteral("team");
        ChatV2::ChatInfo info = chat(team, ChatV2::ChatType::Group, QStringLiteral("Team"));
        info.setUserReadId(15);
        Feed feed(info, QSize(700, 2400));
        const QString alice = QStringLiteral("alice@example.test");
        // A day long past, in UTC, so that the dividers and times read the same on any day.
        const QDateTime day(QDate(2020, 3, 4), QTime(9, 0), Qt::UTC);
        const auto add = [&](qint64 id, const QString& from, const QString& name, const QString& body) {
            ChatV2::Message m = message(team, id, from, body);
            m.sender = ChatV2::User(from, name);
            m.date = day.addSecs(id * 60);
            return m;
        };
        ChatV2::Message service = add(10, alice, QStringLiteral("Alice Example"), QString());
        service.serviceOperation.setRawAttribute(QStringLiteral("type"), QStringLiteral("subjectChanged"));
        service.serviceOperation.setRawAttribute(QStringLiteral("subject"), QStringLiteral("Team"));
        service.serviceOperation.setRawAttribute(QStringLiteral("oldSubject"), QStringLiteral("Old team"));
        feed.add(service);
        feed.add(add(11, Bob, QStringLiteral("Bob Builder"), QStringLiteral("Morning all, the build is green.")));
        feed.add(add(12, Bob, QStringLiteral("Bob Builder"), QStringLiteral("Numbers <b>follow</b>.")));
        ChatV2::Message edited = add(13, Bob, QStringLiteral("Bob Builder"), QStringLiteral("Fixed a typo."));
        edited.editDate = edited.date.addSecs(30);
        feed.add(edited);
        ChatV2::Message reply = add(14, alice, QStringLiteral("Alice Example"), QStringLiteral("Thanks, Bob."));
        reply.replyId = 11;
        feed.add(reply);
        ChatV2::Message pinned = add(15, alice, QStringLiteral("Alice Example"), QStringLiteral("Review at 10."));
        pinned.pinned = true;
        feed.add(pinned);
        ChatV2::Message forwarded = add(16, Carol, QStringLiteral("Carol Jones"), QStringLiteral("The agenda."));
        forwarded.origFrom = ChatV2::User(Bob, QStringLiteral("Bob Builder"));
        forwarded.origMsgId = 3;
        forwarded.origChatName = QStringLiteral("elsewhere");
        feed.add(forwarded);
        feed.add(add(17, Carol, QStringLiteral("Carol Jones"), QStringLiteral("See you there.")));
        QVERIFY(feed.show(16));
        for (qint64 id = 10; id <= 17; ++id) {
            QVERIFY2(feed.loadedRow(id), qPrintable(QString::number(id)));
        }
        QQuickItem* hovered = feed.row(12);
        hovered->setProperty("hasHover", true);
        QTRY_VERIFY(!items(hovered, QStringLiteral("hoverTime")).isEmpty());
        QStringList lines;
        const auto describeRows = [&](const QString& title) {
            lines << QStringLiteral("== ") + title;
            for (qint64 id = 10; id <= 17; ++id) {
                lines << QStringLiteral("-- row %1").arg(id);
                describeShape(feed.row(id), feed.row(id), 0, lines);
            }
        };
        describeRows(QStringLiteral("rows"));
        hovered->setProperty("hasHover", false);
        feed.connector->setSelection(14, true);
        QTRY_COMPARE(visibleItems(feed.root(), QStringLiteral("selectionCheck")).size(), 7);
        describeRows(QStringLiteral("selecting, 14 selected"));
        // The message menu over Bob's first message: its frame and entries, in the menus' colours.
        feed.connector->setSelection(14, false);
        QTRY_COMPARE(visibleItems(feed.root(), QStringLiteral("selectionCheck")).size(), 0);
        const QPointF point = overMessage(feed.row(11));
        QMetaObject::invokeMethod(feed.root(), "openDefaultCtxMenu", Q_ARG(QVariant, QVariant(point)));
        QObject* menu = feed.root()->property("messageMenu").value<QObject*>();
        QVERIFY(menu);
        QTRY_VERIFY(menu->property("opened").toBool());
        QQuickItem* frame = menu->property("contentItem").value<QQuickItem*>()->parentItem();
        QTRY_COMPARE(frame->opacity(), 1.0);
        lines << QStringLiteral("== message menu");
        describeShape(frame, frame, 0, lines);
        const QString shapes = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');

        QFile stored(QStringLiteral(MAERLUNE_TEST_DATA_DIR "/") + file);
        if (qEnvironmentVariableIsSet("MAERLUNE_WRITE_ROW_SHAPES")) {
            QVERIFY(stored.open(QIODevice::WriteOnly | QIODevice::Truncate));
            stored.write(shapes.toUtf8());
            QSKIP("shapes written");
        }
        QVERIFY2(stored.open(QIODevice::ReadOnly), qPrintable(stored.fileName()));
        const QStringList expected = QString::fromUtf8(stored.readAll()).split(QLatin1Char('\n'));
        const QStringList actual = shapes.split(QLatin1Char('\n'));
        for (int i = 0; i < qMin(expected.size(), actual.size()); ++i) {
            QCOMPARE(actual.at(i), expected.at(i));
        }
        QCOMPARE(actual.size(), expected.size());
    }

    // The menus take the colours of a theme chosen while they are made (the theme manager
    // announces the new theme before it is current).
    void theMenusFollowAThemeChange()
    {
        LibFontAwesome::InitializeResources();
        ThemeManager::registerResources();
        ThemeTest::apply(QStringLiteral("Light"));
        Feed feed;
        feed.add(today(10, Bob));
        QVERIFY(feed.show());
        QQuickItem* row = feed.loadedRow(10);
        QVERIFY(row);
        QMetaObject::invokeMethod(feed.root(), "openDefaultCtxMenu", Q_ARG(QVariant, QVariant(overMessage(row))));
        QObject* menu = feed.root()->property("messageMenu").value<QObject*>();
        QVERIFY(menu);
        QTRY_VERIFY(menu->property("opened").toBool());
        QQuickItem* frame = menu->property("background").value<QQuickItem*>();
        QVERIFY(frame);
        const auto background = [](const QString& theme) {
            return ThemeManager::instance()->colorSchemeBy(theme).color(ColorName::BgMedium);
        };
        QCOMPARE(frame->property("color").value<QColor>(), background(QStringLiteral("Light")));
        ThemeTest::apply(QStringLiteral("Space"));
        QCOMPARE(frame->property("color").value<QColor>(), background(QStringLiteral("Space")));
        QVERIFY(background(QStringLiteral("Space")) != background(QStringLiteral("Light")));
        ThemeTest::apply(QStringLiteral("Light"));
    }

    /// Pictures of a conversation for $MAERLUNE_SCREENSHOT_DIR (scripts/screenshots-chat-feed.sh),
    /// in the theme $MAERLUNE_SCREENSHOT_THEME ("Light" by default, "Space" the dark one).
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        if (folder.isEmpty()) {
            QSKIP("MAERLUNE_SCREENSHOT_DIR is not set");
        }
        const QString theme = qEnvironmentVariable("MAERLUNE_SCREENSHOT_THEME", QStringLiteral("Light"));
        LibFontAwesome::InitializeResources();
        ThemeManager::registerResources();
        ThemeTest::apply(theme);
        ChatV2::ChatInfo info = chat(QStringLiteral("team"), ChatV2::ChatType::Group, QStringLiteral("Team"));
        info.setUserReadId(14);
        Feed feed(info, QSize(760, 640));
        const QString alice = QStringLiteral("alice@example.test");
        ChatV2::Message yesterday
            = message(QStringLiteral("team"), 10, Bob, QStringLiteral("Morning all, the build is green again."));
        yesterday.sender = ChatV2::User(Bob, QStringLiteral("Bob Builder"));
        yesterday.date = QDateTime::currentDateTimeUtc().addDays(-1);
        feed.add(yesterday);
        const auto add = [&](qint64 id, const QString& from, const QString& name, const QString& body) {
            ChatV2::Message m = message(QStringLiteral("team"), id, from, body);
            m.sender = ChatV2::User(from, name);
            m.date = QDateTime::currentDateTimeUtc().addSecs(-3000 + id * 60);
            return m;
        };
        feed.add(add(11, Bob, QStringLiteral("Bob Builder"), QStringLiteral("Here are the numbers for the review.")));
        ChatV2::Message withFile = add(12, Bob, QStringLiteral("Bob Builder"), QStringLiteral("And the report:"));
        ChatV2::Attachment file;
        file.name = QStringLiteral("quarterly-report.pdf");
        file.fileId = QStringLiteral("f-12");
        file.size = 482133;
        file.type = QStringLiteral("application/pdf");
        withFile.files = { file };
        feed.add(withFile);
        ChatV2::Message mine
            = add(13, alice, QStringLiteral("Alice Example"), QStringLiteral("Thanks! I will read it <b>tonight</b>."));
        mine.editDate = mine.date.addSecs(30);
        feed.add(mine);
        ChatV2::Message pinned
            = add(14, alice, QStringLiteral("Alice Example"), QStringLiteral("Review on Friday at 10:00."));
        pinned.pinned = true;
        feed.add(pinned);
        feed.add(add(15, QStringLiteral("carol@example.test"), QStringLiteral("Carol Jones"),
            QStringLiteral("Works for me. See https://example.org/agenda for the agenda.")));
        ChatV2::Message reply = add(16, Bob, QStringLiteral("Bob Builder"), QStringLiteral("Same here."));
        reply.replyId = 14;
        feed.add(reply);
        QVERIFY(feed.show(15));
        QVERIFY(feed.loadedRow(16));
        QTest::qWait(300); // the pictures of the providers settle
        const QString suffix = theme == QLatin1String("Space") ? QStringLiteral("dark") : QStringLiteral("light");
        QDir().mkpath(folder);
        QVERIFY(
            feed.view->grabFramebuffer().save(QDir(folder).filePath(QStringLiteral("chat-feed-%1.png").arg(suffix))));
        // The message menu and the hover bar over Bob's file message.
        QQuickItem* row = feed.loadedRow(12);
        QVERIFY(row);
        QQuickItem* part = row->property("messagePart").value<QQuickItem*>();
        const QPointF centre = part->mapToGlobal(QPointF(200, part->height() / 2));
        feed.tracker->setPosition(centre);
        QMetaObject::invokeMethod(feed.root(), "openDefaultCtxMenu", Q_ARG(QVariant, QVariant(centre)));
        QTest::qWait(300);
        QVERIFY(feed.view->grabFramebuffer().save(
            QDir(folder).filePath(QStringLiteral("chat-feed-menu-%1.png").arg(suffix))));
    }
};

QTEST_MAIN(ChatFeedViewTest)
#include "tst_chatfeedview.moc"
