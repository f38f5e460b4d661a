// The task composer's parts on their own, offscreen: the one-line title input, the badge
// pill, the searchable pick list, the drop zone, the deadline menu and texts, and the status
// the composer derives from a task.

#include "../../../Support/AssertionRecorder.h"
#include "../../../Support/WindowWaits.h"

#include "Forms/Tasks/Composer/BadgeWidget.h"
#include "Forms/Tasks/Composer/DropZoneWidget.h"
#include "Forms/Tasks/Composer/ItemViewSelectionController.h"
#include "Forms/Tasks/Composer/PickerWidgetBase.h"
#include "Forms/Tasks/Composer/PlainTextEditWithoutLineBreaks.h"
#include "Forms/Tasks/Composer/SmartFilterButton.h"
#include "Forms/Tasks/Composer/TaskHelper.h"
#include "Forms/Tasks/Composer/TaskPlaceholderWidget.h"
#include "Forms/Tasks/Models/TaskStatus.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QAction>
#include <QCalendarWidget>
#include <QConcatenateTablesProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTimeZone>
#include <QtTest/QtTest>

using namespace TasksUi;

namespace {

/// The title input with its paste entry point reachable.
class TitleInput : public PlainTextEditWithoutLineBreaks
{
public:
    using PlainTextEditWithoutLineBreaks::insertFromMimeData;
    using PlainTextEditWithoutLineBreaks::PlainTextEditWithoutLineBreaks;
};

/// A window that records the keys its children pass on.
class KeyWindow : public QWidget
{
public:
    // Each entry is one number holding the modifiers and the key together, so Control with Return
    // is 0x04000000 | 0x01000004 = 0x05000004.
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Qt Test sends a press of Shift or Control itself before a key with that modifier. Those
        // presses are left out, so one shortcut makes one entry. The window gets only keys that
        // the focused child has ignored, so an empty list means the child kept them all.
        if (event->key() != Qt::Key_Shift && event->key() != Qt::Key_Control) {
            keys << (int(event->modifiers()) | event->key());
        }
    }
};

/// Rows of 20 pixels, as the pickers' delegates give rows of a fixed height.
class FixedRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The fixed height makes the list's height predictable; sevenRowsShowSixAndAHalf calculates
    // with these 20 pixels.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return { 100, 20 }; }
};

/// A pick list over plain rows; activation is recorded.
class TestPicker : public PickerWidgetBase
{
public:
    // The model takes over the items it is given. The delegate gets the picker as its parent,
    // because a Qt view does not take ownership of a delegate.
    explicit TestPicker(const QStringList& rows)
        : PickerWidgetBase(Popup)
    {
        for (const QString& row : rows) {
            m_rows.appendRow(new QStandardItem(row));
        }
        setModel(&m_rows);
        setDelegate(new FixedRowDelegate(this));
    }
    QStringList activated;

protected:
    // Reports the search as done at once and does not filter anything. Rows of this picker
    // therefore stay whatever is typed, and a row that goes away was removed by the base class.
    void startSearch(const QString&) override { notifySearchFinished(); }
    void handleActivatedIndex(const QModelIndex& index) override { activated << index.data().toString(); }
    // Rows are told apart by their shown text, so the texts given to one picker must differ.
    int uniqueIdRole() const override { return Qt::DisplayRole; }

private:
    QStandardItemModel m_rows;
};

/// Hands a drag event to the widget as a drag over it delivers it.
void deliver(QWidget& widget, QEvent& event)
{
    // event() is protected in QWidget but public in QObject, and being virtual it still reaches
    // the widget's own handler. Calling it directly goes past QApplication::notify, so no real
    // drag has to be under way.
    static_cast<QObject&>(widget).event(&event);
}

// Without a time this is the last second of the day, which is how a deadline for a whole day is
// kept. UTC keeps the results independent of the machine's time zone.
QDateTime at(int year, int month, int day, int hour = 23, int minute = 59, int second = 59)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc());
}

} // namespace

// Each test builds its own widgets and shares nothing with the others but the resources registered
// at the start, so the tests can be reordered or run singly. Functions ending in _data fill the
// table for the test of the same name, which then runs once for each row and fetches the columns
// by name. Dates are passed in wherever a result depends on the current day, apart from the
// calendar test, whose result does not.
class TestComposerParts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        LibFontAwesome::InitializeResources();
        ThemeManager::registerResources();
    }

    // --- Title input ------------------------------------------------------------------------

    void pastedLineBreaksOfEveryKindBecomeBlanks_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("title");
        QTest::newRow("line feed") << QStringLiteral("two\nwords") << QStringLiteral("two words");
        QTest::newRow("carriage return and line feed") << QStringLiteral("two\r\nwords") << QStringLiteral("two words");
        QTest::newRow("carriage return") << QStringLiteral("two\rwords") << QStringLiteral("two words");
        QTest::newRow("line separator") << QStringLiteral("two\u2028words") << QStringLiteral("two words");
        QTest::newRow("paragraph separator") << QStringLiteral("two\u2029words") << QStringLiteral("two words");
        // A carriage return followed by a line feed is one break, so the two pairs between a and b
        // give two blanks and not four. With one blank each for the leading line feed, the line
        // separator and the final carriage return, the ten characters become eight. Blanks at the
        // ends are not trimmed.
        QTest::newRow("mixed, doubled, at the ends")
            << QStringLiteral("\na\r\n\r\nb\u2028c\r") << QStringLiteral(" a  b c ");
        QTest::newRow("no break") << QStringLiteral("plain") << QStringLiteral("plain");
    }
    void pastedLineBreaksOfEveryKindBecomeBlanks()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, title);
        TitleInput input;
        QMimeData data;
        data.setText(pasted);
        // The rich version is offered alongside the plain one and must lose: only the plain text
        // may end up in the title.
        data.setHtml(QStringLiteral("<p>rich</p>"));
        input.insertFromMimeData(&data);
        QCOMPARE(input.toPlainText(), title);
        // A break that slipped through as a paragraph would make a second block in the document.
        QCOMPARE(input.document()->blockCount(), 1);
        // The static function must give the same result as pasting, for code that cleans a title
        // without the widget.
        QCOMPARE(PlainTextEditWithoutLineBreaks::WithoutLineBreaks(pasted), title);
    }

    void pastingAnImageWithoutTextInsertsNothing()
    {
        TitleInput input(QStringLiteral("kept"));
        QMimeData data;
        // The data holds an image and no text, so the input has nothing to insert and its existing
        // title must survive unchanged.
        data.setImageData(QImage(4, 4, QImage::Format_RGB32));
        input.insertFromMimeData(&data);
        QCOMPARE(input.toPlainText(), QStringLiteral("kept"));
    }

    void enterStaysOutOfTheTitleAndControlEnterReachesTheWindow()
    {
        KeyWindow window;
        auto* input = new PlainTextEditWithoutLineBreaks(QStringLiteral("Title"), &window);
        auto* description = new QPlainTextEdit(&window);
        window.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&window));
        QTest::keyClick(input, Qt::Key_Return);
        QTest::keyClick(input, Qt::Key_Enter);
        // Shift with Return is tested apart because a plain text edit would put a line separator
        // into the text for it.
        QTest::keyClick(input, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(input->toPlainText(), QStringLiteral("Title"));
        // The three keys above are swallowed: they neither change the title nor reach the window.
        // value(0) gives 0 for an empty list, so the message can be built even when nothing was
        // recorded; it shows the first key in hexadecimal.
        QVERIFY2(window.keys.isEmpty(), qPrintable(QString::number(window.keys.value(0), 16)));
        QTest::keyClick(input, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(input->toPlainText(), QStringLiteral("Title"));
        // Exactly one entry is expected, which shows that only the combination with Control is
        // passed on to the window.
        QCOMPARE(window.keys, QList<int> { int(Qt::ControlModifier) | Qt::Key_Return });
        // The description is a plain input: Enter breaks its line.
        QTest::keyClicks(description, QStringLiteral("a"));
        QTest::keyClick(description, Qt::Key_Return);
        QTest::keyClicks(description, QStringLiteral("b"));
        QCOMPARE(description->toPlainText(), QStringLiteral("a\nb"));
    }

    // --- Badge ------------------------------------------------------------------------------

    void badgesAreTwentyEightHighAndAsWideAsTheirParts()
    {
        BadgeWidget plain(QStringLiteral("Taskbox"), nullptr);
        // The size of a badge with a title alone is the yardstick here. Controls and icons may
        // only add to the width, while the height stays at 28.
        const QSize bare = plain.sizeHint();
        QCOMPARE(bare.height(), 28);
        QVERIFY(bare.width() > 16);
        // A Clear control without values shows nothing and takes no room.
        BadgeWidget clear(QStringLiteral("Taskbox"), nullptr);
        clear.setControlBehavior(BadgeWidget::Clear);
        QCOMPARE(clear.sizeHint(), bare);
        QVERIFY(!clear.computedControlIcon());
        // From here on the control counts as shown although there are no values, so it gets an
        // icon and takes up room.
        clear.setClearControlAlwaysVisible(true);
        QVERIFY(clear.computedControlIcon());
        QVERIFY(clear.sizeHint().width() > bare.width());
        QCOMPARE(clear.sizeHint().height(), 28);
        BadgeWidget withIcon(LibFontAwesome::Glyph(0xF783), QStringLiteral("Taskbox"), nullptr);
        QVERIFY(withIcon.sizeHint().width() > bare.width());
        QCOMPARE(withIcon.sizeHint().height(), 28);
        BadgeWidget dropDown(QStringLiteral("Taskbox"), nullptr);
        dropDown.setControlBehavior(BadgeWidget::DropDown);
        QVERIFY(dropDown.sizeHint().width() > bare.width());
    }

    void aLongTitleWidensTheBadgeWhileLongValuesAreCut()
    {
        BadgeWidget badge(QStringLiteral("Assignee"), nullptr);
        // A value is shortened with an ellipsis (U+2026) once it is too long, so 200 and 300
        // letters lead to the same width. The title is not shortened: 200 letters there make the
        // badge wider than the cut value does.
        badge.setValue(QString(200, QLatin1Char('x')));
        QVERIFY(badge.computedText().contains(QChar(0x2026)));
        const int cut = badge.sizeHint().width();
        badge.setValue(QString(300, QLatin1Char('x')));
        QCOMPARE(badge.sizeHint().width(), cut);
        BadgeWidget longTitle(QString(200, QLatin1Char('x')), nullptr);
        QVERIFY(longTitle.sizeHint().width() > cut);
        QVERIFY(!longTitle.computedText().contains(QChar(0x2026)));
    }

    // Titles come from contacts and the server: they are shown as text, never as markup.
    void badgeTextIsEscaped()
    {
        BadgeWidget badge(QStringLiteral("<b>Bob</b> & co"), nullptr);
        badge.setValue(QStringLiteral("<img src=x>"));
        // The text is rich text, so the title and the value are each escaped before they are put
        // together. The span around the value is the only real markup, and the colon appears
        // because there is a value.
        QCOMPARE(badge.computedText(),
            QStringLiteral("&lt;b&gt;Bob&lt;/b&gt; &amp; co: <span style=\"font-weight: "
                           "500\">&lt;img src=x&gt;</span>"));
    }

    // The counters run through the whole test: clicked goes from 1 to 2, and cleared from 0 to 2.
    // A click goes to one of the two signals and never to both, depending on whether it hits the
    // control.
    void theClearControlEmptiesTheValuesAndOtherClicksAreClicks()
    {
        BadgeWidget badge(QStringLiteral("Due"), nullptr);
        badge.setControlBehavior(BadgeWidget::Clear);
        QSignalSpy clicked(&badge, &BadgeWidget::clicked);
        QSignalSpy cleared(&badge, &BadgeWidget::clearRequest);
        // Before the first size computation nothing is on the control.
        QTest::mouseClick(&badge, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(clicked.count(), 1);
        badge.setValue(QStringLiteral("Today"));
        badge.addValue(QStringLiteral("Today"));
        badge.removeValue(QStringLiteral("Nothing"));
        // Adding "Today" a second time keeps both entries, and removing a value that is not there
        // changes nothing.
        QCOMPARE(badge.values().size(), 2);
        // Asking for the size hint also lays out the control, so this has to come before
        // controlRect is read.
        badge.resize(badge.sizeHint());
        badge.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&badge));
        const QRect control = badge.controlRect();
        QVERIFY(control.isValid());
        // The control is centred in the height of the badge: 7 above, 14 for itself and 7 below
        // make 28.
        QCOMPARE(control.top(), 7);
        QCOMPARE(control.height(), 14);
        // Only the left button works the control; a right click on the same spot must not empty
        // the values.
        QTest::mouseClick(&badge, Qt::RightButton, {}, control.center());
        QCOMPARE(cleared.count(), 0);
        QTest::mouseClick(&badge, Qt::LeftButton, {}, control.center());
        QCOMPARE(cleared.count(), 1);
        QCOMPARE(clicked.count(), 1);
        // The badge drops its values itself on the click, without the receiver of the signal doing
        // anything.
        QVERIFY(badge.values().isEmpty());
        QTest::mouseClick(&badge, Qt::LeftButton, {}, QPoint(4, 14));
        QCOMPARE(clicked.count(), 2);
        // With the cross always visible a click on it still reports, over no values.
        badge.setClearControlAlwaysVisible(true);
        // The badge without values has another width, so it is resized and its control rectangle
        // is read afresh; the old one could point beside the cross.
        badge.resize(badge.sizeHint());
        QTest::mouseClick(&badge, Qt::LeftButton, {}, badge.controlRect().center());
        QCOMPARE(cleared.count(), 2);
    }

    // Behind an image the text starts further right; the control stays where it is hit.
    void theControlIsPaintedWhereItIsHit()
    {
        BadgeWidget badge(LibFontAwesome::Glyph(0xF783), QStringLiteral("Due"), nullptr);
        badge.setControlBehavior(BadgeWidget::Clear);
        badge.setClearControlAlwaysVisible(true);
        badge.resize(badge.sizeHint());
        const QImage picture = badge.grab().toImage();
        const QRect control = badge.controlRect();
        int inked = 0;
        for (int x = control.left(); x <= control.right(); ++x) {
            for (int y = control.top(); y <= control.bottom(); ++y) {
                // Compares each pixel of the control with one in the same column as its left edge
                // but at height 2. The control starts at 7, so that pixel is plain background, and
                // every difference is ink of the cross. The rectangle is used directly as pixel
                // positions, which fits a device pixel ratio of 1.
                inked += picture.pixelColor(x, y) != picture.pixelColor(control.left(), 2) ? 1 : 0;
            }
        }
        // If the cross were painted elsewhere, the rectangle would hold background only and the
        // count would stay near 0. The small threshold leaves room for a few stray pixels.
        QVERIFY2(inked > 4, qPrintable(QString::number(inked)));
    }

    void aDropDownControlAsksForTheMenu()
    {
        BadgeWidget badge(QStringLiteral("Status"), nullptr);
        badge.setControlBehavior(BadgeWidget::DropDown);
        QSignalSpy dropDown(&badge, &BadgeWidget::dropDownRequest);
        QSignalSpy clicked(&badge, &BadgeWidget::clicked);
        badge.resize(badge.sizeHint());
        QTest::mouseClick(&badge, Qt::LeftButton, {}, badge.controlRect().center());
        // The control takes the click for itself, so the owner can open a menu on one signal and
        // something else on the other.
        QCOMPARE(dropDown.count(), 1);
        QCOMPARE(clicked.count(), 0);
    }

    void pixmapsAreShownAtSixteenAndAGlyphReplacesThem()
    {
        BadgeWidget badge(QStringLiteral("Bob"), nullptr);
        QPixmap big(32, 32);
        big.fill(Qt::red);
        badge.setPixmap(big);
        QVERIFY(badge.hasPixmap());
        // The 32 pixel picture is scaled down when it is set, so the badge hands back the small
        // one.
        QCOMPARE(badge.pixmap().size(), QSize(16, 16));
        // Picture and glyph share one place: setting the glyph also drops the pixmap.
        badge.setIcon(LibFontAwesome::Glyph(0xF2BD));
        QVERIFY(!badge.hasPixmap());
        QVERIFY(badge.glyphImage());
    }

    void aDisabledBadgeShowsTheForbiddenCursor()
    {
        BadgeWidget badge(QStringLiteral("Status"), nullptr);
        QCOMPARE(badge.cursor().shape(), Qt::PointingHandCursor);
        badge.setEnabled(false);
        QCOMPARE(badge.cursor().shape(), Qt::ForbiddenCursor);
        badge.setEnabled(true);
        QCOMPARE(badge.cursor().shape(), Qt::PointingHandCursor);
    }

    // --- Pick list --------------------------------------------------------------------------

    void anEmptyPickerShowsItsPlaceholder()
    {
        TestPicker picker({});
        picker.setWidgetPlaceholderText(QStringLiteral("Project not found"));
        // The picker settles its page and size in the event loop, so the checks need one turn of
        // it first.
        QCoreApplication::processEvents();
        // Page 1 of the stack is the placeholder. The empty list takes no height at all, while the
        // width stays at 240.
        QCOMPARE(picker.stackedWidget()->currentIndex(), 1);
        QCOMPARE(picker.placeholderLabel()->text(), QStringLiteral("Project not found"));
        QCOMPARE(picker.listView()->height(), 0);
        QCOMPARE(picker.width(), 240);
    }

    void fixedRowsShowOnlyWhileNothingIsTyped()
    {
        TestPicker picker({ QStringLiteral("Work") });
        picker.addFakeItem(QStringLiteral("All"), QStringLiteral("all"));
        picker.addSeparator();
        QCoreApplication::processEvents();
        // Reads the rows afresh on each call and writes a separator as "|", so their order can be
        // compared as a list of texts.
        const auto rows = [&picker] {
            QStringList texts;
            for (int row = 0; row < picker.combinedModel()->rowCount(); ++row) {
                const QModelIndex index = picker.combinedModel()->index(row, 0);
                texts << (index.data(FakeItemModel::IsSeparatorRole).toBool() ? QStringLiteral("|")
                                                                              : index.data().toString());
            }
            return texts;
        };
        // The fixed rows come first although they were added after the model had been set.
        QCOMPARE(rows(), (QStringList { "All", "|", "Work" }));
        picker.searchLineEdit()->setText(QStringLiteral("W"));
        // Checked right after the text is set, so the fixed rows must go at once and not after a
        // delay. "Work" stays because this picker does not filter.
        QCOMPARE(rows(), QStringList { "Work" });
        picker.searchLineEdit()->clear();
        QCOMPARE(rows(), (QStringList { "All", "|", "Work" }));
    }

    // The rows are A at 0, B at 1, the separator at 2 and C at 3. Keys are sent both to the picker
    // and to its search input, since they must work wherever the focus is.
    void arrowsSkipSeparatorsAndReturnActivates()
    {
        TestPicker picker({ QStringLiteral("C") });
        picker.addFakeItem(QStringLiteral("A"), QStringLiteral("a"));
        picker.addFakeItem(QStringLiteral("B"), QStringLiteral("b"));
        picker.addSeparator();
        picker.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&picker));
        // Return with no current row activates nothing.
        QTest::keyClick(&picker, Qt::Key_Return);
        QVERIFY(picker.activated.isEmpty());
        // Up does not start a selection when there is none; only Down does, beginning with the
        // first row.
        QTest::keyClick(&picker, Qt::Key_Up);
        QVERIFY(!picker.currentIndex().isValid());
        const auto current = [&picker] { return picker.currentIndex().data().toString(); };
        QTest::keyClick(picker.searchLineEdit(), Qt::Key_Down);
        QCOMPARE(current(), QStringLiteral("A"));
        QTest::keyClick(picker.searchLineEdit(), Qt::Key_Down);
        QCOMPARE(current(), QStringLiteral("B"));
        QTest::keyClick(picker.searchLineEdit(), Qt::Key_Down);
        // From row 1 the step goes to row 3, over the separator at 2. A further Down stays on C,
        // as the selection does not wrap around, and Up skips the separator in the same way.
        QCOMPARE(current(), QStringLiteral("C"));
        QTest::keyClick(picker.searchLineEdit(), Qt::Key_Down);
        QCOMPARE(current(), QStringLiteral("C"));
        QTest::keyClick(picker.searchLineEdit(), Qt::Key_Up);
        QCOMPARE(current(), QStringLiteral("B"));
        QTest::keyClick(picker.searchLineEdit(), Qt::Key_Return);
        QCOMPARE(picker.activated, QStringList { "B" });
        // A click on the separator does nothing.
        const QRect separator = picker.listView()->visualRect(picker.combinedModel()->index(2, 0));
        QTest::mouseClick(picker.listView()->viewport(), Qt::LeftButton, {}, separator.center());
        QCOMPARE(picker.activated, QStringList { "B" });
        QTest::keyClick(&picker, Qt::Key_Escape);
        QVERIFY(!picker.isVisible());
    }

    void sevenRowsShowSixAndAHalf()
    {
        TestPicker picker({ "1", "2", "3", "4", "5", "6", "7" });
        picker.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&picker));
        QTRY_VERIFY(picker.listView()->height() > 0);
        // Six full rows and half of the seventh are 130 pixels, where all seven would need 140.
        // The half row shows that the list goes on.
        QCOMPARE(picker.listView()->height(), 6 * 20 + 10);
        // Scrolling by pixel lets the list stop between two rows; scrolling by item would always
        // put a whole row at the top.
        QCOMPARE(picker.listView()->verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    }

    // --- Drop zone --------------------------------------------------------------------------

    void aDropZoneHighlightsOnlyWhatItsOwnerAccepts()
    {
        DropZoneWidget zone;
        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt")) });
        // Without canAccept the zone refuses everything, so an owner has to set it before anything
        // can be dropped. The events only point to the mime data, which must outlive them.
        QDragEnterEvent unowned(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        deliver(zone, unowned);
        QVERIFY(!unowned.isAccepted());
        zone.canAccept = [](const QMimeData&) { return false; };
        QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        deliver(zone, refused);
        QVERIFY(!refused.isAccepted());
        // Remembered after the two refusals and before the first accepted drag, so it is the
        // colour the border has to return to.
        const QColor idle = zone.borderColor();
        zone.canAccept = [](const QMimeData&) { return true; };
        QDragEnterEvent accepted(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        deliver(zone, accepted);
        QVERIFY(accepted.isAccepted());
        // The border may take a moment to reach the accent colour, so it is waited for here and
        // again on the way back.
        QTRY_COMPARE(zone.borderColor().rgba(), ThemeManager::instance()->color(ColorName::Accent).rgba());
        // No one takes the drop: it is refused, and the highlight still goes.
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        deliver(zone, drop);
        QVERIFY(!drop.isAccepted());
        QTRY_COMPARE(zone.borderColor().rgba(), idle.rgba());
        QList<QString> dropped;
        // With a receiver in place the same drop is taken. It gets the mime data itself, and the
        // action stays a copy, so the source of the files keeps them.
        zone.onDrop = [&dropped](const QMimeData& mime) { dropped << mime.urls().first().fileName(); };
        QDropEvent taken(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        deliver(zone, taken);
        QCOMPARE(dropped, QList<QString> { "a.txt" });
        QCOMPARE(taken.dropAction(), Qt::CopyAction);
    }

    void theChooseLinkAsksForAFileDialog()
    {
        DropZoneWidget zone;
        QSignalSpy request(&zone, &DropZoneWidget::fileDialogRequest);
        auto* label = zone.findChild<QLabel*>(QStringLiteral("dropZoneLabel"));
        QVERIFY(label->text().contains(QLatin1String(">choose</a>")));
        // Activates the link directly, so the test does not depend on where the word is laid out
        // in the label.
        Q_EMIT label->linkActivated(QStringLiteral("#choose"));
        QCOMPARE(request.count(), 1);
    }

    // --- Small task widgets -----------------------------------------------------------------

    void aCheckedFilterButtonKeepsTheCheckedColourUnderTheMouse()
    {
        SmartFilterButton button;
        button.setText(QStringLiteral("Today"));
        QVERIFY(button.isCheckable());
        QCOMPARE(button.height(), 32);
        QVERIFY(!button.hasIconCode());
        const QSize bare = button.sizeHint();
        button.setIconCode(LibFontAwesome::Glyph(0xF783));
        // The icon adds exactly 36 to the width, whatever the text is.
        QCOMPARE(button.sizeHint().width(), bare.width() + 36);
        ThemeManager* theme = ThemeManager::instance();
        // The argument says whether the mouse is over the button. It matters only while the button
        // is not checked: both calls after setChecked give the same accent colour.
        QCOMPARE(button.backgroundColor(false), theme->color(ColorName::BgMedium));
        QCOMPARE(button.backgroundColor(true), theme->color(ColorName::Accent20));
        button.setChecked(true);
        QCOMPARE(button.backgroundColor(true), theme->color(ColorName::Accent));
        QCOMPARE(button.backgroundColor(false), theme->color(ColorName::Accent));
    }

    void aPressOnEmptySpaceOrEscapeClearsTheSelection()
    {
        QStringListModel model({ QStringLiteral("one"), QStringLiteral("two") });
        QListView view;
        view.setModel(&model);
        // The view is much higher than its two rows, which leaves empty space at the bottom for
        // the click at height 280.
        view.resize(200, 300);
        new ItemViewSelectionController(&view);
        view.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&view));
        const QRect first = view.visualRect(model.index(0, 0));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, first.center());
        QCOMPARE(view.selectionModel()->selectedIndexes().size(), 1);
        // A press on a row behaves as usual.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(model.index(1, 0)).center());
        QCOMPARE(view.selectionModel()->selectedIndexes(), QModelIndexList { model.index(1, 0) });
        // Empty space: cleared, and the press does not reach the view.
        QSignalSpy pressed(&view, &QAbstractItemView::pressed);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(100, 280));
        QVERIFY(view.selectionModel()->selectedIndexes().isEmpty());
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, first.center());
        QCOMPARE(pressed.count(), 1);
        // Another key leaves the selection alone, which shows that Escape is what clears it.
        QTest::keyClick(&view, Qt::Key_A);
        QCOMPARE(view.selectionModel()->selectedIndexes().size(), 1);
        QTest::keyClick(&view, Qt::Key_Escape);
        QVERIFY(view.selectionModel()->selectedIndexes().isEmpty());
    }

    void thePlaceholderSaysNoTasks()
    {
        TaskPlaceholderWidget placeholder;
        QCOMPARE(placeholder.findChild<QLabel*>(QStringLiteral("placeholderText"))->text(), QStringLiteral("No Tasks"));
        const QPixmap sparkle
            = placeholder.findChild<QLabel*>(QStringLiteral("placeholderIcon"))->pixmap(Qt::ReturnByValue);
        // The pixmap's own size is in device pixels, so it is divided by the ratio to get the size
        // on screen on any display.
        QCOMPARE(sparkle.size() / sparkle.devicePixelRatio(), QSize(31, 32));
    }

    // --- Deadlines --------------------------------------------------------------------------

    void deadlineTexts_data()
    {
        QTest::addColumn<QDateTime>("deadline");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("text");
        // 16 December 2026 is a Wednesday. The rows show which rule wins: today, then yesterday,
        // then the weekday, then day and month, and the year is added for another year.
        const QDateTime wednesday = at(2026, 12, 16, 10, 0, 0);
        // The last second of a day and midnight both stand for a deadline without a time, so they
        // read "Today". Any other time today, such as 14:30, is shown itself.
        QTest::newRow("today, whole day") << at(2026, 12, 16) << wednesday << QStringLiteral("Today");
        QTest::newRow("today at midnight") << at(2026, 12, 16, 0, 0, 0) << wednesday << QStringLiteral("Today");
        QTest::newRow("today with a time") << at(2026, 12, 16, 14, 30, 0) << wednesday << QStringLiteral("14:30");
        // The time is shown for today only; yesterday at 14:30 is just "Yesterday".
        QTest::newRow("yesterday with a time")
            << at(2026, 12, 15, 14, 30, 0) << wednesday << QStringLiteral("Yesterday");
        QTest::newRow("this week") << at(2026, 12, 18) << wednesday
                                   << QDate(2026, 12, 18).toString(QStringLiteral("dddd"));
        QTest::newRow("this year") << at(2026, 3, 2) << wednesday
                                   << QDate(2026, 3, 2).toString(QStringLiteral("d MMM"));
        // Yesterday is judged by the day and not the year, so the change of year between the two
        // dates does not matter.
        QTest::newRow("last day of last year, on new year's day")
            << at(2025, 12, 31) << at(2026, 1, 1, 9, 0, 0) << QStringLiteral("Yesterday");
        // 30 December 2025 is a Tuesday in the same week as Thursday, 1 January 2026. It still
        // gets the full date and not its weekday, so the other year counts for more than the
        // shared week.
        QTest::newRow("two days before new year's day") << at(2025, 12, 30) << at(2026, 1, 1, 9, 0, 0)
                                                        << QDate(2025, 12, 30).toString(QStringLiteral("d MMM yyyy"));
        // A task without a deadline gives an empty text and not a placeholder.
        QTest::newRow("invalid") << QDateTime() << wednesday << QString();
    }
    void deadlineTexts()
    {
        QFETCH(QDateTime, deadline);
        QFETCH(QDateTime, now);
        QFETCH(QString, text);
        QCOMPARE(TaskItemHelper::DateToStringLocale(deadline, now), text);
    }

    void theDeadlineMenuOffersDaysFromTheCurrentDeadline_data()
    {
        QTest::addColumn<QDateTime>("current");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QDate>("nextWeek");
        const QDateTime wednesday = at(2026, 12, 16, 10, 0, 0);
        // Next week means the coming Monday, so from Wednesday the 16th it is the 21st.
        QTest::newRow("no deadline") << QDateTime() << wednesday
                                     << QStringList { "Today", "Tomorrow", "Next Week", "No Date" }
                                     << QDate(2026, 12, 21);
        QTest::newRow("deadline tomorrow")
            << at(2026, 12, 17) << wednesday << QStringList { "Today", "Tomorrow", "Next Week", "No Date" }
            << QDate(2026, 12, 21);
        // Offering today again would change nothing, so the first two entries move on by one day.
        // The date for next week does not move with them: it depends on the current day alone.
        QTest::newRow("deadline today") << at(2026, 12, 16) << wednesday
                                        << QStringList { "Tomorrow", "Day After Tomorrow", "Next Week", "No Date" }
                                        << QDate(2026, 12, 21);
        // Seen from Sunday the 20th, next week starts on the 21st, so "Tomorrow" and "Next Week"
        // lead to the same day.
        QTest::newRow("on a Sunday") << QDateTime() << at(2026, 12, 20, 10, 0, 0)
                                     << QStringList { "Today", "Tomorrow", "Next Week", "No Date" }
                                     << QDate(2026, 12, 21);
        // On a Monday the entry means the Monday after, the 28th, and never the current day.
        QTest::newRow("on a Monday") << QDateTime() << at(2026, 12, 21, 10, 0, 0)
                                     << QStringList { "Today", "Tomorrow", "Next Week", "No Date" }
                                     << QDate(2026, 12, 28);
    }
    void theDeadlineMenuOffersDaysFromTheCurrentDeadline()
    {
        QFETCH(QDateTime, current);
        QFETCH(QDateTime, now);
        QFETCH(QStringList, options);
        QFETCH(QDate, nextWeek);
        // The current time is handed in, so the entries do not depend on the day the test runs.
        TaskDatePickerMenu menu(current, nullptr, now);
        QStringList texts;
        QDateTime nextWeekValue;
        for (QAction* action : menu.actions()) {
            // Separators and actions without a text are not choices of the user, so they are left
            // out of the comparison.
            if (!action->isSeparator() && !action->text().isEmpty()) {
                texts << action->text();
                if (action->text() == QLatin1String("Next Week")) {
                    nextWeekValue = action->data().toDateTime();
                }
            }
        }
        QCOMPARE(texts, options);
        QCOMPARE(nextWeekValue.date(), nextWeek);
        // An entry carries the end of its day in the deadline zone, the same form that a day
        // picked in the calendar has.
        QCOMPARE(nextWeekValue.time(), QTime(23, 59, 59));
        QCOMPARE(nextWeekValue.timeZone(), TaskHelper::DeadlineZone());
    }

    void aDayPickedInTheCalendarIsThatDaysEnd()
    {
        TaskDatePickerMenu menu(QDateTime(), nullptr);
        QSignalSpy picked(&menu, &TaskDatePickerMenu::datePicked);
        // Sends the calendar's own signal, so no day cell has to be found on the screen. The menu
        // must turn the bare date into a full deadline before it passes it on.
        Q_EMIT menu.calendar()->clicked(QDate(2027, 2, 3));
        QCOMPARE(picked.count(), 1);
        const QDateTime day = picked.first().first().toDateTime();
        QCOMPARE(day.date(), QDate(2027, 2, 3));
        QCOMPARE(day.time(), QTime(23, 59, 59));
        QCOMPARE(day.timeZone(), TaskHelper::DeadlineZone());
    }

    // --- Status -----------------------------------------------------------------------------

    void statusOfATask_data()
    {
        QTest::addColumn<QString>("assignee");
        QTest::addColumn<int>("partstat");
        // A value of -1 stands for a task whose completion was never set, which is not the same as
        // 0, though both count as new.
        QTest::addColumn<int>("completed");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("canChange");
        QTest::newRow("nobody, no completion") << QString() << 0 << -1 << int(TaskStatus::New) << true;
        QTest::newRow("nobody, completion 0") << QString() << 0 << 0 << int(TaskStatus::New) << true;
        QTest::newRow("nobody, half done") << QString() << 0 << 40 << int(TaskStatus::InProcess) << true;
        QTest::newRow("nobody, done") << QString() << 0 << 100 << int(TaskStatus::Completed) << true;
        // The assignee is compared with the organiser without regard to upper and lower case.
        // Alice is therefore her own assignee: her declined answer is ignored, the 100 percent
        // count, and she may change the status.
        QTest::newRow("the organiser himself, in other letters")
            << QStringLiteral("ALICE@example.test") << int(Kestrune::Calendars::Declined) << 100
            << int(TaskStatus::Completed) << true;
        // With another person assigned, the answer counts for more than the completion: declined
        // with 100 percent is still declined. The organiser cannot change the status then.
        QTest::newRow("somebody else declined, done")
            << QStringLiteral("bob@example.test") << int(Kestrune::Calendars::Declined) << 100
            << int(TaskStatus::Declined) << false;
        QTest::newRow("somebody else, tentative")
            << QStringLiteral("bob@example.test") << int(Kestrune::Calendars::Tentative) << -1
            << int(TaskStatus::Tentative) << false;
    }
    void statusOfATask()
    {
        QFETCH(QString, assignee);
        QFETCH(int, partstat);
        QFETCH(int, completed);
        QFETCH(int, status);
        QFETCH(bool, canChange);
        Tasks::Task task;
        task.isOrganizer = true;
        task.organizer.userName = QStringLiteral("alice@example.test");
        if (!assignee.isEmpty()) {
            task.participants.append(Kestrune::Calendars::Attendee(
                Kestrune::Mail::Address(assignee, QString()), Kestrune::Calendars::Partstat(partstat)));
        }
        // The completion is left unset for -1, as a cast to quint8 would turn it into 255.
        if (completed >= 0) {
            task.completed = quint8(completed);
        }
        QCOMPARE(int(TaskStatus::GetStatusForTask(task)), status);
        QCOMPARE(TaskStatus::CanChangeStatus(task), canChange);
        // In every row, a user who is not the organiser cannot change the status this way, whoever
        // is assigned.
        task.isOrganizer = false;
        QVERIFY(!TaskStatus::CanChangeStatus(task));
        QCOMPARE(TaskStatus::GetPartstatFromStatus(TaskStatus::Tentative), Kestrune::Calendars::Tentative);
        QCOMPARE(TaskStatus::GetPartstatFromStatus(TaskStatus::Declined), Kestrune::Calendars::Declined);
    }

    void theStatusMenuOffersWhatTheUserMaySet()
    {
        Tasks::Task task;
        task.isOrganizer = true;
        // Lists the entries with "*" behind the checked one. It also deletes the menu, which was
        // created without a parent, so each menu can be passed in only once.
        const auto texts = [](LibUi::PopupMenu* menu) {
            QStringList result;
            for (QAction* action : menu->actions()) {
                result << action->text() + (action->isChecked() ? QStringLiteral("*") : QString());
            }
            delete menu;
            return result;
        };
        QCOMPARE(
            texts(TaskHelper::CreateStatusMenu(task, nullptr)), (QStringList { "New*", "In-process", "Completed" }));
        // Somebody who is not the organiser can answer the task, so "Accepted" and "Tentative"
        // take the place of "New". The check mark still follows the completion of 100.
        task.isOrganizer = false;
        task.completed = 100;
        QCOMPARE(texts(TaskHelper::CreateStatusMenu(task, nullptr)),
            (QStringList { "Accepted", "Tentative", "In-process", "Completed*" }));
        QCOMPARE(texts(TaskHelper::CreatePriorityMenu(Tasks::Priority::Low, nullptr)),
            (QStringList { "High", "Normal", "Low*" }));
    }

    // A new task belongs to no list and has no files: its parts are none, and no view name is
    // made for the missing list (that asserted "Current name is empty!" at every new task).
    void aTaskWithoutFilesHasNoPartsAndNamesNoList()
    {
        // The recorder has to exist before the calls, so that it catches their assertions. The
        // reports are kept in a static list, which is emptied first so that earlier entries do not
        // count.
        TestSupport::AssertionRecorder recorder;
        TestSupport::AssertionRecorder::reports().clear();
        QVERIFY(TaskHelper::FileParts(QString(), 0, {}).isEmpty());
        QCOMPARE(TestSupport::AssertionRecorder::reports(), QStringList());
        // The opposite case: a task in a list with one file gives one part, again without any
        // assertion.
        const Kestrune::Mail::MimeCollection parts = TaskHelper::FileParts(
            QStringLiteral("Tasks"), 7, { Tasks::File { QStringLiteral("plan.pdf"), QStringLiteral("2"), 1200 } });
        QCOMPARE(parts.size(), 1);
        QCOMPARE(TestSupport::AssertionRecorder::reports(), QStringList());
    }
};

QTEST_MAIN(TestComposerParts)
#include "tst_composerparts.moc"
