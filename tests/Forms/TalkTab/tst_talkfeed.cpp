// The rows of the talk page's QML feed over a messenger database of the test's own (no server):
// what a row shows of each kind of note, what it makes for the rare parts only, what a row
// shows once the list has given it another note, the plain text against the selectable field
// it becomes under the pointer, selections and search hits, clicks beside the notes, the
// holiday background and the senders' pictures.

#include "../../Support/QuickItems.h"
#include "../../Support/ThemeTestSupport.h"
#include "../../Support/WindowWaits.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Application/ShellUi/HolidaysStyle.h"
#include "Application/ShellUi/QmlRegistration.h"
#include "Chat/ChatHistoryModel.h"
#include "Chat/Database/HistoryNotesDbProvider.h"
#include "Chat/Dialog.h"
#include "Chat/DialogHistoryNote.h"
#include "Chat/DialogsManager.h"
#include "Forms/TalkTab/ChatContainer.h"
#include "Forms/TalkTab/Ui_ChatContainer.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlQuery>
#include <QtTest>

#include <algorithm>
#include <memory>

using Kestrune::Messenger::Dialog;
using Kestrune::Messenger::DialogHistoryNote;
using TestSupport::itemsNamed;

namespace {

const QString PeerAddress = QStringLiteral("bob@example.test");
const QString Bob = QStringLiteral("Bob Example <bob@example.test>");
const QString Carol = QStringLiteral("Carol Example <carol@example.test>");
const QString Me = QStringLiteral("alice@example.test");

/// A note of the dialog: who wrote it, its text and how many days after the first day.
struct Note
{
    QString sender;
    QString text;
    int day = 0;
};

/// Every item under @p item (itself included), in tree order.
QList<QQuickItem*> allItems(QQuickItem* item)
{
    QList<QQuickItem*> all { item };
    for (QQuickItem* child : item->childItems()) {
        all << allItems(child);
    }
    return all;
}

/// The plain text a text field shows.
QString fieldText(QQuickItem* field)
{
    QString text;
    QMetaObject::invokeMethod(
        field, "getText", Q_RETURN_ARG(QString, text), Q_ARG(int, 0), Q_ARG(int, field->property("length").toInt()));
    return text.replace(QChar::LineSeparator, QLatin1Char('\n'));
}

/// The colours of the holiday background's two halves (left, right).
const QColor TileLeft(200, 20, 20);
const QColor TileRight(20, 20, 200);

/// Whether @p item and every item above it up to @p top are visible.
bool shownUnder(QQuickItem* item, QQuickItem* top)
{
    for (QQuickItem* at = item; at && at != top; at = at->parentItem()) {
        if (!at->isVisible() || at->opacity() == 0) {
            return false;
        }
    }
    return true;
}

} // namespace

class TestTalkFeed : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    DialogsManager* m_dialogs = nullptr;
    std::unique_ptr<ChatContainer> m_pane;
    QSharedPointer<Dialog> m_dialog;
    QString m_holidays;
    QPointer<HolidaysStyle> m_holidayStyle;

    QQuickWidget* view() const { return m_pane->form().quickWidget; }
    QQuickItem* list() const { return view()->rootObject()->findChild<QQuickItem*>(QStringLiteral("listView")); }

    /// Stores @p notes (oldest first, a minute apart on their days) and shows the dialog.
    void show(const QVector<Note>& notes)
    {
        // The pointer off every note, as a user's would be.
        mouse(QEvent::MouseMove, QPointF(1, 1));
        QSqlQuery query(m_dialogs->dbEngine());
        QVERIFY(query.exec(QStringLiteral("DELETE FROM HistoryHotes")));
        HistoryNotesDbProvider provider(m_dialogs->dbEngine());
        const QDateTime morning(QDate(2026, 3, 2), QTime(9, 0), Qt::LocalTime);
        QVector<QSharedPointer<DialogHistoryNote>> stored;
        for (int i = 0; i < notes.size(); ++i) {
            auto note = QSharedPointer<DialogHistoryNote>::create();
            note->setPeer(PeerAddress);
            note->setSender(notes.at(i).sender);
            note->setFromMe(notes.at(i).sender == Me);
            note->setText(notes.at(i).text);
            note->setDateTime(morning.addDays(notes.at(i).day).addSecs(60 * i));
            note->setObjectState(Kestrune::Environment::osSynced);
            stored << note;
        }
        QVERIFY(provider.insert(stored));
        m_pane->historyModel()->setDialog({});
        m_pane->historyModel()->setDialog(m_dialog);
        QTRY_COMPARE(list()->property("count").toInt(), notes.size());
        settle();
    }

    /// Lets the feed lay out and paint what it shows.
    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        view()->grabFramebuffer();
        QCoreApplication::processEvents();
    }

    /// Puts row @p row at the top of the feed.
    void scrollTo(int row)
    {
        QMetaObject::invokeMethod(list(), "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 0));
        settle();
    }

    /// The row item that shows row @p row now (null when none does).
    QQuickItem* rowItem(int row) const
    {
        for (QQuickItem* item : itemsNamed(list(), QStringLiteral("messageDelegateItem%1").arg(row))) {
            if (item->isVisible()) {
                return item;
            }
        }
        return nullptr;
    }

    /// What row @p row shows, flattened: "date" when it shows the day, the sender's name and
    /// picture, the text, the check mark, the time, and each rare part it shows; "-" when no
    /// row item shows it.
    QString shown(int row) const
    {
        QQuickItem* item = rowItem(row);
        if (!item) {
            return QStringLiteral("-");
        }
        QStringList parts;
        for (QQuickItem* part : allItems(item)) {
            if (!shownUnder(part, item)) {
                continue;
            }
            const QString name = part->objectName();
            const QString text = part->property("text").toString();
            if (name == QLatin1String("dateSeparator")) {
                parts << QStringLiteral("date ") + text;
            } else if (part->inherits("QQuickImage")
                && part->property("source").toString().startsWith("image://avatar/")) {
                parts << QStringLiteral("picture");
            } else if (name == QLatin1String("senderName")) {
                parts << QStringLiteral("name ") + text;
            } else if (name == QLatin1String("messageText")) {
                parts << (part->inherits("QQuickTextEdit") ? QStringLiteral("field ") + fieldText(part)
                                                           : QStringLiteral("text ") + text);
            } else if (name == QLatin1String("quoteSender") || name == QLatin1String("quoteText")
                || name == QLatin1String("fileName")) {
                parts << name + QLatin1Char(' ') + fieldText(part).trimmed();
            } else if (name == QLatin1String("timeLabel")) {
                parts << QStringLiteral("time ") + text;
            } else if (text == QStringLiteral("\uf00c")) {
                parts << QStringLiteral("check");
            } else if (name == QLatin1String("unreadLine") || name == QLatin1String("showMore")
                || name == QLatin1String("audioContent")) {
                parts << name;
            }
        }
        return parts.join(QStringLiteral(" | "));
    }

    /// How many items of the rare parts (quote, file, picture, sound, rich or selectable text,
    /// unread line, "Show more") the row item of row @p row holds, shown or not.
    int rareParts(int row) const
    {
        QQuickItem* item = rowItem(row);
        int count = 0;
        for (QQuickItem* part : allItems(item)) {
            const QString name = part->objectName();
            count += part->inherits("QQuickTextEdit") || name == QLatin1String("unreadLine")
                    || name == QLatin1String("showMore") || name == QLatin1String("audioContent")
                    || name == QLatin1String("loadingRing")
                ? 1
                : 0;
        }
        return count;
    }

    QQuickItem* bubble(int row) const { return itemsNamed(rowItem(row), QStringLiteral("bubble")).value(0); }

    /// Sends a mouse event of @p type at @p scenePos of the feed.
    void mouse(QEvent::Type type, QPointF scenePos, Qt::MouseButton button = Qt::NoButton,
        Qt::MouseButtons buttons = Qt::NoButton)
    {
        QMouseEvent event(type, scenePos, view()->mapToGlobal(scenePos.toPoint()), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view(), &event);
        settle();
    }

    /// Selects the text of row @p row by dragging across it with the pointer; the field it
    /// became.
    QQuickItem* selectByDragging(int row)
    {
        QQuickItem* text = itemsNamed(bubble(row), QStringLiteral("messageText")).value(0);
        const QPointF from = text->mapToScene(QPointF(2, text->height() / 2));
        const QPointF to = text->mapToScene(QPointF(text->width() - 2, text->height() / 2));
        mouse(QEvent::MouseMove, from);
        QQuickItem* field = nullptr;
        for (QQuickItem* item : itemsNamed(bubble(row), QStringLiteral("messageText"))) {
            field = item->inherits("QQuickTextEdit") ? item : field;
        }
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        return field;
    }

    /// The context menu of row @p row (null until it is made).
    QObject* menuOf(int row) const
    {
        for (QQuickItem* item : allItems(rowItem(row))) {
            if (QObject* loaded = item->property("item").value<QObject*>(); loaded && loaded->inherits("QQuickMenu")) {
                return loaded;
            }
        }
        return nullptr;
    }

    /// Gives the feed a holiday look read from @p config on the holiday's first day.
    void useHolidays(const QByteArray& config)
    {
        QFile file(m_holidays + QStringLiteral("/HolidaysConfigFile.json"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(config);
        file.close();
        delete m_holidayStyle;
        m_holidayStyle = new HolidaysStyle(QDate(2026, 3, 2), this);
        view()->engine()->rootContext()->setContextProperty(QStringLiteral("holidaysStyle"), m_holidayStyle);
        settle();
    }

    /// The feed's picture of @p item's area.
    QImage grab(QQuickItem* item)
    {
        const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return view()->grabFramebuffer().copy(area.toAlignedRect());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
        GuiApplicationSettings::instance()->installApplicationSettings(
            QSharedPointer<QSettings>::create(m_dir.filePath(QStringLiteral("app.ini")), QSettings::IniFormat));
        qmlRegistration();
        DialogsManager::registerPlugin();
        QVERIFY(AgentManager::instance()->init(m_dir.filePath(QStringLiteral("data")), false));
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("example.test"), QStringLiteral("alice"), QStringLiteral("pw"), 1);
        info->setUserName(Me);
        Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->createNewAgent(info);
        Q_EMIT agent->authorized();
        AgentManager::instance()->setCurrentAgentPeer(agent->peer());
        m_dialogs = agent->getPlugin<DialogsManager>();
        QVERIFY(m_dialogs);
        m_dialog = QSharedPointer<Dialog>::create(ChatType::Chat, PeerAddress, QStringLiteral("Bob Example"));
        m_pane = std::make_unique<ChatContainer>();
        m_pane->resize(800, 700);
        m_pane->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(m_pane.get()));
        QVERIFY(m_pane->historyModel() && view()->rootObject() && list());

        // The holiday looks are read from beside the program; the holiday of these tests is
        // not today, so the application's own look never takes it.
        m_holidays = QCoreApplication::applicationDirPath() + QStringLiteral("/Holidays");
        QVERIFY(QDir().mkpath(m_holidays));
        // Taller than the feed: a picture is only ever made smaller to its source size.
        QImage tile(40, 1000, QImage::Format_RGB32);
        tile.fill(TileLeft);
        for (int y = 0; y < tile.height(); ++y) {
            for (int x = tile.width() / 2; x < tile.width(); ++x) {
                tile.setPixelColor(x, y, TileRight);
            }
        }
        QVERIFY(tile.save(m_holidays + QStringLiteral("/feed-tile.png")));
        GuiApplicationSettings::instance()->setValue(QStringLiteral("Language"), QStringLiteral("English"));
    }

    void cleanupTestCase()
    {
        m_pane.reset();
        QDir(m_holidays).removeRecursively();
    }

    // The application's own holiday look again after a test that gave the feed another.
    void cleanup()
    {
        if (m_holidayStyle) {
            view()->engine()->rootContext()->setContextProperty(
                QStringLiteral("holidaysStyle"), HolidaysStyle::instance());
            delete m_holidayStyle;
            settle();
        }
        GuiApplicationSettings::instance()->setValue(QStringLiteral("HolidaysStyle"), true);
    }

    // Each kind of note shows what it is, and only the notes that need them make the parts
    // few notes have: a plain note is a Text, with no field, quote, file, sound or menu.
    void eachNoteShowsItsKindAndOnlyRareNotesMakeRareParts()
    {
        show({ { Bob, QStringLiteral("hello") }, { Bob, QStringLiteral("second <b>line</b> & more") },
            { Me, QStringLiteral("my answer") },
            { Bob, QStringLiteral(">Alice Example (02.03.2026 09:01:00): my answer\nthanks") },
            { Bob, QStringLiteral("see https://a.test/x") },
            { Bob, QStringLiteral("http://example.test/pwd/k/report-a1b2c3.pdf") },
            { Me, QStringLiteral("next day"), 1 }, { Bob, QStringLiteral("one :-) two"), 1 } });
        scrollTo(0);
        const struct
        {
            int row;
            QString shows;
            int rare;
        } rows[] = {
            { 0, "date 02.03.2026 | picture | name Bob Example | text hello | time 9:00", 0 },
            { 1, "text second <b>line</b> & more | time 9:01", 0 },
            { 2, "text my answer | check | time 9:02", 0 },
            { 3,
                "picture | name Bob Example | quoteSender Alice Example (02.03.2026 09:01:00): | quoteText my "
                "answer | field thanks | time 9:03",
                3 },
            { 4, "field see https://a.test/x | time 9:04", 1 },
            { 5, "fileName report.pdf | time 9:05", 1 },
            { 6, "date 03.03.2026 | text next day | check | time 9:06", 0 },
            { 7, QStringLiteral("picture | name Bob Example | field one %1 two | time 9:07").arg(QChar(0xfffc)), 1 },
        };
        for (const auto& expected : rows) {
            QCOMPARE(shown(expected.row), expected.shows);
            QCOMPARE(rareParts(expected.row), expected.rare);
        }
        // The rich text stays escaped: the markup of the second note is its text.
        QVERIFY(itemsNamed(rowItem(4), QStringLiteral("messageText"))
                    .constLast()
                    ->property("text")
                    .toString()
                    .contains(QStringLiteral("<a ")));
    }

    // Rows are reused as the feed scrolls: the row that showed a quote, given a plain note,
    // shows that note without a quote or any other rare part, and the quote's note shows its
    // quote again in whichever row takes it.
    void aRowGivenAnotherNoteShowsThatNotesParts()
    {
        QVector<Note> notes;
        for (int i = 0; i < 120; ++i) {
            notes << Note { i % 3 ? Bob : Me, QStringLiteral("note %1").arg(i) };
        }
        notes[20].text = QStringLiteral(">Bob Example (02.03.2026 09:00:00): note 0\nquoted it");
        notes[21].text = QStringLiteral("http://example.test/pwd/k/plan-a1b2c3.odt");
        show(notes);
        scrollTo(20);
        QVERIFY(shown(20).contains(QStringLiteral("quoteText note 0 | field quoted it")));
        QVERIFY(shown(21).contains(QStringLiteral("fileName plan.odt")));
        const QPointer<QQuickItem> quoteRow = rowItem(20);
        const QPointer<QQuickItem> fileRow = rowItem(21);

        // When the feed scrolls down a note at a time until both rows show other notes.
        QStringList given;
        for (int top = 21; top < 100 && given.size() < 2; ++top) {
            scrollTo(top);
            given.clear();
            for (QQuickItem* item : { quoteRow.data(), fileRow.data() }) {
                const QString name = item ? item->objectName() : QString();
                if (item && item->isVisible() && name != QLatin1String("messageDelegateItem20")
                    && name != QLatin1String("messageDelegateItem21")) {
                    given << name.mid(QStringLiteral("messageDelegateItem").size());
                }
            }
        }
        QCOMPARE(given.size(), 2);
        for (const QString& row : given) {
            // Then each shows its plain note and nothing else.
            QCOMPARE(rareParts(row.toInt()), 0);
            QVERIFY2(
                shown(row.toInt()).contains(QStringLiteral("text note %1 |").arg(row)), qPrintable(shown(row.toInt())));
        }

        // And the notes that had them show them again.
        scrollTo(20);
        QVERIFY(
            shown(20).contains(QStringLiteral("quoteSender Bob Example (02.03.2026 09:00:00): | quoteText note 0")));
        QVERIFY(shown(21).contains(QStringLiteral("fileName plan.odt")));
        QCOMPARE(rareParts(22), 0);
    }

    void thePlainTextShowsAsTheSelectableFieldDoes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("one word") << QStringLiteral("hello");
        QTest::newRow("wrapped") << QStringLiteral("Note 12 of a long talk, with a few words more so that it wraps now "
                                                   "and then in the pane, and then some more words still.");
        QTest::newRow("line breaks") << QStringLiteral("first\nsecond line\n\nfourth");
        QTest::newRow("a long word") << QString(120, QLatin1Char('w'));
        QTest::newRow("markup and quotes") << QStringLiteral("<i>a</i> & \"b\" > c");
        QTest::newRow("right to left") << QStringLiteral("שלום עולם");
        QTest::newRow("mixed scripts") << QStringLiteral("Ünïcödé, 中文 and العربية in one line");
    }
    // The plain Text is drawn as the selectable field draws the note, to the pixel and with the
    // same bubble: the pointer coming over the bubble changes nothing that shows.
    void thePlainTextShowsAsTheSelectableFieldDoes()
    {
        QFETCH(QString, text);
        show({ { Me, QStringLiteral("before") }, { Bob, text } });
        QVERIFY(shown(1).contains(QStringLiteral("| text ")));
        QCOMPARE(rareParts(1), 0);
        QQuickItem* box = bubble(1);
        const QRectF before(box->x(), box->y(), box->width(), box->height());
        const QImage plain = grab(box);

        mouse(QEvent::MouseMove, box->mapToScene(QPointF(box->width() / 2, box->height() / 2)));
        QVERIFY2(shown(1).contains(QStringLiteral("| field ") + text.trimmed()), qPrintable(shown(1)));
        QCOMPARE(QRectF(box->x(), box->y(), box->width(), box->height()), before);
        // The pointer away, so that nothing but the text could differ.
        mouse(QEvent::MouseMove, QPointF(1, 1));
        QCOMPARE(grab(box), plain);
    }

    // Under the pointer a plain note's text is selected by dragging, as any note's; a selection
    // in one note clears the selection of another.
    void aPlainNoteIsSelectedByDraggingAndClearsOtherSelections()
    {
        show({ { Bob, QStringLiteral("the first note to select") }, { Bob, QStringLiteral("the second note") } });
        QQuickItem* first = selectByDragging(0);
        QVERIFY(first);
        QCOMPARE(first->property("selectedText").toString(), QStringLiteral("the first note to select"));
        QCOMPARE(list()->property("currentIndex").toInt(), 0);
        QQuickItem* second = selectByDragging(1);
        QVERIFY(second);
        QCOMPARE(second->property("selectedText").toString(), QStringLiteral("the second note"));
        QVERIFY(first->property("selectedText").toString().isEmpty());
        QCOMPARE(list()->property("currentIndex").toInt(), 1);
    }

    // A click on a note makes it current; a right click, also on the field of a rich note,
    // opens the note's menu there.
    void aRightClickOnANotesTextOpensItsMenu()
    {
        show({ { Bob, QStringLiteral("plain words") }, { Bob, QStringLiteral("see https://a.test/x") } });
        QQuickItem* field = itemsNamed(bubble(1), QStringLiteral("messageText")).constLast();
        QVERIFY(field->inherits("QQuickTextEdit"));
        QVERIFY(!menuOf(1));
        const QPointF onText = field->mapToScene(QPointF(4, field->height() / 2));
        mouse(QEvent::MouseButtonPress, onText, Qt::RightButton, Qt::RightButton);
        mouse(QEvent::MouseButtonRelease, onText, Qt::RightButton, Qt::NoButton);
        QTRY_VERIFY(menuOf(1) && menuOf(1)->property("opened").toBool());
        QCOMPARE(list()->property("currentIndex").toInt(), 1);
        QMetaObject::invokeMethod(menuOf(1), "close");
        QTRY_VERIFY(!menuOf(1)->property("visible").toBool());

        const QPointF onPlain = bubble(0)->mapToScene(QPointF(bubble(0)->width() - 4, 4));
        mouse(QEvent::MouseButtonPress, onPlain, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, onPlain, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(list()->property("currentIndex").toInt(), 0);
        QVERIFY(!menuOf(0));
    }

    void aClickBesideTheNotesLetsTheCurrentNoteGo_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("pressed");
        QTest::addColumn<bool>("letsGo");
        QTest::newRow("between two notes") << "between" << int(Qt::LeftButton) << true;
        QTest::newRow("between two notes, right button") << "between" << int(Qt::RightButton) << true;
        QTest::newRow("beside a note") << "beside" << int(Qt::LeftButton) << true;
        QTest::newRow("below the last note") << "below" << int(Qt::LeftButton) << true;
        QTest::newRow("below the last note, right button") << "below" << int(Qt::RightButton) << true;
        QTest::newRow("on the note's bubble") << "bubble" << int(Qt::LeftButton) << false;
        QTest::newRow("on the note's bubble, right button") << "bubble" << int(Qt::RightButton) << false;
    }
    // A click, left or right, on the page beside the notes lets the current note and the text
    // selected in it go; a click on the note's bubble (beside its text) keeps both.
    void aClickBesideTheNotesLetsTheCurrentNoteGo()
    {
        QFETCH(QString, where);
        QFETCH(int, pressed);
        const auto button = Qt::MouseButton(pressed);
        QFETCH(bool, letsGo);
        const QString selected = QStringLiteral("the second note to select");
        show({ { Bob, QStringLiteral("the first note") }, { Bob, selected }, { Me, QStringLiteral("my answer") } });
        QQuickItem* field = selectByDragging(1);
        QVERIFY(field);
        QCOMPARE(field->property("selectedText").toString(), selected);
        QCOMPARE(list()->property("currentIndex").toInt(), 1);

        const auto sceneRect
            = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
        const QRectF first = sceneRect(bubble(0));
        const QRectF second = sceneRect(bubble(1));
        const QRectF last = sceneRect(bubble(2));
        QVERIFY(second.top() >= first.bottom() + 2);
        const QPointF at = where == QLatin1String("between")
            ? QPointF(first.center().x(), (first.bottom() + second.top()) / 2)
            : where == QLatin1String("beside") ? QPointF(second.right() + 40, second.center().y())
            : where == QLatin1String("below")  ? QPointF(last.center().x(), last.bottom() + 40)
                                               : QPointF(second.right() - 4, second.center().y());
        QVERIFY(view()->rect().contains(at.toPoint()));
        mouse(QEvent::MouseButtonPress, at, button, button);
        mouse(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
        if (QObject* menu = menuOf(1); menu && menu->property("visible").toBool()) {
            QVERIFY(!letsGo);
            QMetaObject::invokeMethod(menu, "close");
            QTRY_VERIFY(!menu->property("visible").toBool());
        }
        QCOMPARE(list()->property("currentIndex").toInt(), letsGo ? -1 : 1);
        QCOMPARE(field->property("selectedText").toString(), letsGo ? QString() : selected);
    }

    // A search hit in a plain note selects its range in the field the note becomes; the next
    // hit elsewhere lets it go.
    void aSearchHitInAPlainNoteIsSelected()
    {
        show({ { Bob, QStringLiteral("an apple a day") }, { Bob, QStringLiteral("banana") } });
        Q_EMIT m_pane->selectSearchResult(0, 3, 8);
        settle();
        QQuickItem* field = nullptr;
        for (QQuickItem* item : itemsNamed(rowItem(0), QStringLiteral("messageText"))) {
            field = item->inherits("QQuickTextEdit") && item->isVisible() ? item : field;
        }
        QVERIFY2(field, qPrintable(shown(0)));
        QCOMPARE(field->property("selectedText").toString(), QStringLiteral("apple"));
        Q_EMIT m_pane->selectSearchResult(1, 0, 6);
        settle();
        QCOMPARE(rareParts(0), 0);
        QVERIFY(shown(1).contains(QStringLiteral("field banana")));
    }

    // The page under the notes has the theme's page colour, light and dark.
    void theFeedsPageHasTheThemesPageColour()
    {
        show({ { Bob, QStringLiteral("a note") } });
        for (const QString& theme : { QStringLiteral("Space"), QStringLiteral("Light") }) {
            ThemeTest::apply(theme);
            const QColor page = ThemeManager::instance()->color(ColorName::BgLight);
            QTRY_COMPARE(view()->grabFramebuffer().pixelColor(view()->width() - 2, 2).rgb(), page.rgb());
            // Beside a bubble too.
            QQuickItem* box = bubble(0);
            const QPointF beside = box->mapToScene(QPointF(box->width() + 4, box->height() / 2));
            QCOMPARE(view()->grabFramebuffer().pixelColor(beside.toPoint()).rgb(), page.rgb());
        }
    }

    void theHolidayBackgroundTilesThePageUnderTheNotes_data()
    {
        QTest::addColumn<QString>("background");
        QTest::addColumn<bool>("switchedOn");
        QTest::addColumn<bool>("tiled");
        QTest::newRow("a picture") << "Holidays/feed-tile.png" << true << true;
        QTest::newRow("no picture") << "" << true << false;
        QTest::newRow("a missing picture") << "Holidays/no-such-tile.png" << true << false;
        QTest::newRow("switched off") << "Holidays/feed-tile.png" << false << false;
    }
    // Under the holiday look the holiday's picture, as high as the feed, is repeated across the
    // page under the notes; with no picture nothing is, and with the look switched off the
    // page has its ordinary colour and no background at all.
    void theHolidayBackgroundTilesThePageUnderTheNotes()
    {
        QFETCH(QString, background);
        QFETCH(bool, switchedOn);
        QFETCH(bool, tiled);
        GuiApplicationSettings::instance()->setValue(QStringLiteral("HolidaysStyle"), switchedOn);
        const QString look
            = QStringLiteral(R"({ "ChatBackground": "%1", "ChatTextColor": "#204060" })").arg(background);
        useHolidays(QStringLiteral(R"({ "English": { "holidays": [ { "date": "01.03.2026", "duration": 3,
            "light": %1, "dark": %1 } ] } })")
                        .arg(look)
                        .toUtf8());
        QCOMPARE(m_holidayStyle->isActivated(), switchedOn);
        show({ { Bob, QStringLiteral("a note") } });

        const QList<QQuickItem*> images = itemsNamed(view()->rootObject(), QStringLiteral("holidayBackground"));
        QCOMPARE(images.size(), switchedOn ? 1 : 0);
        if (switchedOn) {
            QQuickItem* image = images.first();
            const QUrl source = image->property("source").toUrl();
            QCOMPARE(source.isEmpty(), background.isEmpty());
            if (!background.isEmpty()) {
                QCOMPARE(source.scheme(), QStringLiteral("file"));
                QCOMPARE(source.toLocalFile(), HolidaysStyle::fullPath(background));
            }
            const QMetaProperty fill = image->metaObject()->property(image->metaObject()->indexOfProperty("fillMode"));
            QCOMPARE(fill.enumerator().valueToKey(fill.read(image).toInt()), "TileHorizontally");
            QCOMPARE(image->property("sourceSize").toSize().height(), view()->height());
            QCOMPARE(image->size(), QSizeF(view()->size()));
        }

        // Across a line of the page below the note the picture's halves take turns, each
        // tile as wide as the picture is at the feed's height.
        const QImage frame = view()->grabFramebuffer();
        const auto near = [](const QColor& a, const QColor& b) {
            return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
        };
        const int y = view()->height() * 3 / 4;
        int changes = 0;
        int tileColoured = 0;
        QColor previous;
        for (int x = 0; x < frame.width(); ++x) {
            const QColor pixel = frame.pixelColor(x, y);
            const QColor half = near(pixel, TileLeft) ? TileLeft : near(pixel, TileRight) ? TileRight : QColor();
            if (half.isValid()) {
                ++tileColoured;
                changes += previous.isValid() && half != previous ? 1 : 0;
                previous = half;
            }
        }
        if (tiled) {
            const int tile = images.first()->implicitWidth();
            QVERIFY2(qAbs(tile - view()->height() * 40 / 1000) <= 1, qPrintable(QString::number(tile)));
            const int tilesAcross = frame.width() / tile;
            QVERIFY2(qAbs(changes - 2 * tilesAcross) <= 2, qPrintable(QStringLiteral("%1 changes").arg(changes)));
            QVERIFY(tileColoured > frame.width() * 9 / 10);
            // The note is over it.
            QQuickItem* box = bubble(0);
            QVERIFY(!near(frame.pixelColor(box->mapToScene(QPointF(box->width() - 10, 6)).toPoint()), TileLeft));
            QVERIFY(!near(frame.pixelColor(box->mapToScene(QPointF(box->width() - 10, 6)).toPoint()), TileRight));
        } else {
            QCOMPARE(tileColoured, 0);
        }
        if (!switchedOn) {
            QCOMPARE(frame.pixelColor(2, y).rgb(), ThemeManager::instance()->color(ColorName::BgLight).rgb());
        }
    }

    // After the pane reports changed pictures, each sender's picture is fetched anew, and a
    // row given a note of another sender shows that sender's picture.
    void aRowShowsItsOwnSendersPictureAfterPicturesChanged()
    {
        QVector<Note> notes;
        for (int i = 0; i < 120; ++i) {
            notes << Note { i % 2 ? Carol : Bob, QStringLiteral("note %1").arg(i) };
        }
        show(notes);
        Q_EMIT m_pane->avatarChanged();
        settle();
        const auto pictures = [this]() {
            QStringList wrong;
            int shownPictures = 0;
            for (int row = 0; row < 120; ++row) {
                QQuickItem* item = rowItem(row);
                if (!item) {
                    continue;
                }
                const QString sender = m_pane->historyModel()->get(row).value(QStringLiteral("sender")).toString();
                for (QQuickItem* part : allItems(item)) {
                    if (part->inherits("QQuickImage") && shownUnder(part, item)) {
                        ++shownPictures;
                        if (part->property("source").toUrl() != QUrl(QStringLiteral("image://avatar/") + sender)) {
                            wrong << QStringLiteral("%1: %2").arg(row).arg(part->property("source").toString());
                        }
                    }
                }
            }
            return shownPictures > 0 ? wrong.join(QStringLiteral(", ")) : QStringLiteral("no pictures shown");
        };
        QCOMPARE(pictures(), QString());
        scrollTo(0);
        QCOMPARE(pictures(), QString());
        scrollTo(51);
        QCOMPARE(pictures(), QString());
    }

    // The unread line stands above row count - unread as the model holds the two, whichever
    // of them changes first: a row that comes before its count rises (a message), a count that
    // rises before its row, a read marking that brings no row, an own note (which reads what
    // came before it). The feed read the line's row again only when its own count changed,
    // which it tells once it has laid the new rows out: read before that, the line stood a row
    // off (the talk widget's read-along case, a read marking followed by a message, on a busy
    // machine), and after a read marking it kept standing above the read message.
    void theUnreadLineFollowsTheRowsAndTheCountInEitherOrder_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::newRow("a message, then its count") << "row count row count";
        QTest::newRow("a count, then its message") << "count row count row";
        QTest::newRow("a read marking with no row") << "row count row count read";
        QTest::newRow("a read marking, then a message") << "row count read row count";
        QTest::newRow("an own note after unread ones") << "row count own row count";
    }

    void theUnreadLineFollowsTheRowsAndTheCountInEitherOrder()
    {
        QFETCH(QString, steps);
        m_dialogs->changeUnreadMessage(m_dialog, 0);
        QVector<Note> notes;
        for (int i = 0; i < 30; ++i) {
            notes << Note { Bob, QStringLiteral("note %1").arg(i) };
        }
        show(notes);
        ChatHistoryModel* model = m_pane->historyModel();
        HistoryNotesDbProvider provider(m_dialogs->dbEngine());
        const auto rowsWithLine = [this]() {
            QList<int> rows;
            const QString prefix = QStringLiteral("messageDelegateItem");
            for (QQuickItem* item : allItems(list())) {
                if (!item->objectName().startsWith(prefix) || !item->isVisible()) {
                    continue;
                }
                for (QQuickItem* line : itemsNamed(item, QStringLiteral("unreadLine"))) {
                    if (shownUnder(line, item)) {
                        rows << item->objectName().mid(prefix.size()).toInt();
                    }
                }
            }
            std::sort(rows.begin(), rows.end());
            return rows;
        };
        int rows = notes.size();
        unsigned unread = 0;
        for (const QString& step : steps.split(QLatin1Char(' '))) {
            if (step == QLatin1String("row") || step == QLatin1String("own")) {
                auto note = QSharedPointer<DialogHistoryNote>::create();
                note->setPeer(PeerAddress);
                note->setSender(step == QLatin1String("own") ? Me : Bob);
                note->setFromMe(step == QLatin1String("own"));
                note->setText(QStringLiteral("%1 %2").arg(step).arg(rows));
                note->setDateTime(QDateTime(QDate(2026, 3, 2), QTime(12, 0), Qt::LocalTime).addSecs(rows));
                note->setObjectState(Kestrune::Environment::osSynced);
                QVERIFY(provider.insert(note));
                model->addNotes(m_dialog, { note });
                ++rows;
                unread = step == QLatin1String("own") ? 0 : unread;
            } else if (step == QLatin1String("count")) {
                m_dialogs->changeUnreadMessage(m_dialog, ++unread);
            } else {
                m_dialogs->changeUnreadMessage(m_dialog, unread = 0);
            }
            const int expected = unread > 0 ? rows - int(unread) : -1;
            // At once, before the feed has laid anything out.
            QCOMPARE(model->rowCount(), rows);
            QCOMPARE(m_dialog->unreadMessages(), unread);
            QCOMPARE(list()->property("unreadRow").toInt(), expected);
            // Laid out: the one row that shows the line (at the end, which the feed follows).
            settle();
            QCOMPARE(rowsWithLine(), expected >= 0 ? QList<int> { expected } : QList<int>());
        }
        m_dialogs->changeUnreadMessage(m_dialog, 0);
    }

    // A row comes into the feed at its end; the feed lays it out (only then does it tell its new
    // count and ask for the deferred follow of the end), and before that follow has run the feed
    // is made shorter than its notes (it keeps to its end at once) and the user scrolls up. His
    // scroll stays where he made it and the feed no longer follows its end: it took his scroll
    // for the row leaving the end and moved the feed back to its end under him (the talk
    // widget's read-along cases, on a busy machine). Left alone, the feed follows the row;
    // a row laid out below the end is followed at once.
    void aRowsPendingFollowOfTheEndLeavesTheUsersScrollUp_data()
    {
        QTest::addColumn<int>("notes");
        QTest::addColumn<bool>("scroll");
        QTest::newRow("a row that fits, then the user scrolls up") << 3 << true;
        QTest::newRow("a row that fits, left alone") << 3 << false;
        QTest::newRow("a row below the end, left alone") << 30 << false;
    }

    void aRowsPendingFollowOfTheEndLeavesTheUsersScrollUp()
    {
        QFETCH(int, notes);
        QFETCH(bool, scroll);
        m_dialogs->changeUnreadMessage(m_dialog, 0);
        QVector<Note> stored;
        for (int i = 0; i < notes; ++i) {
            stored << Note { Bob, QStringLiteral("note %1").arg(i) };
        }
        show(stored);
        QQuickItem* root = view()->rootObject();
        const auto restoreHeight = qScopeGuard([this, root] { root->setHeight(view()->height()); });
        QQuickItem* feed = list();
        const bool fits = feed->property("contentHeight").toReal() < feed->height() - 100;
        QCOMPARE(fits, notes < 10);
        QTRY_VERIFY(feed->property("atYEnd").toBool());
        QVERIFY(feed->property("autoScrolling").toBool());

        auto note = QSharedPointer<DialogHistoryNote>::create();
        note->setPeer(PeerAddress);
        note->setSender(Bob);
        note->setText(QStringLiteral("the row that comes"));
        note->setDateTime(QDateTime(QDate(2026, 3, 2), QTime(12, 0), Qt::LocalTime));
        note->setObjectState(Kestrune::Environment::osSynced);
        QVERIFY(HistoryNotesDbProvider(m_dialogs->dbEngine()).insert(note));
        m_pane->historyModel()->addNotes(m_dialog, { note });
        QVERIFY(QMetaObject::invokeMethod(feed, "forceLayout"));
        QCOMPARE(feed->property("count").toInt(), notes + 1);
        QVERIFY(feed->property("atYEnd").toBool());
        // A row that fits leaves the follow pending; one below the end was followed at once.
        QCOMPARE(feed->property("isScrollLater").toBool(), fits);
        if (fits) {
            root->setHeight(60);
            QVERIFY(feed->property("contentHeight").toReal() > feed->height());
            QVERIFY(feed->property("atYEnd").toBool());
        }
        if (scroll) {
            QVERIFY(QMetaObject::invokeMethod(feed, "positionViewAtBeginning"));
            QVERIFY(!feed->property("atYEnd").toBool());
            QVERIFY(!feed->property("autoScrolling").toBool());
        }

        // The deferred follow, and the frames after it.
        settle();
        settle();
        QVERIFY(!feed->property("isScrollLater").toBool());
        QCOMPARE(feed->property("atYEnd").toBool(), !scroll);
        QCOMPARE(feed->property("autoScrolling").toBool(), !scroll);
        if (scroll) {
            QCOMPARE(feed->property("contentY").toReal(), feed->property("originY").toReal());
        }
    }
};

QTEST_MAIN(TestTalkFeed)
#include "tst_talkfeed.moc"
