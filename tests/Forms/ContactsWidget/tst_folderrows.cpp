// The folder rows that every folder tree paints: the icon by contact folder kind, the shared
// badge, the status glyphs, the counter pill, root rows and elided names, painted offscreen.

#include "Forms/ContactsWidget/ContactFolderItemDelegate.h"

#include "Contacts/Models/ContactsFolderModel.h"
#include "Folders/BaseMailboxItemModel.h"
#include "Types/Agent/ObjectState.h"
#include "Types/Mail/Mailbox.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/ColorPalette.h>
#include <LibUi/PainterHighQualityEnabler.h>

#include <QtCore/QtMath>
#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtTest/QtTest>

using Kestrune::Environment::ObjectState;
using Kestrune::Mail::Mailbox;
using LibFontAwesome::Glyph;
using OptionalGlyph = std::optional<Glyph>;

// Qt Test carries table columns as QVariants, so the optional glyph needs a metatype before
// addColumn and QFETCH can use it. The macro has to stand outside every namespace.
Q_DECLARE_METATYPE(OptionalGlyph)

namespace {

constexpr int RowWidth = 300;
const QColor Background = Qt::white;

// The defaults give a synchronised, loaded, unselected address folder with no badge and no
// counter. A test changes only the fields it is about, so whatever else appears in the row comes
// from those.
struct Row
{
    QString name = QStringLiteral("Family");
    // A QVariant, not the enum, so that a test can also hand the delegate a missing value or one
    // of the wrong type; the two states below are variants for the same reason.
    QVariant type = int(ContactFolderItem::Address);
    bool shared = false;
    bool root = false;
    QVariant objectState = QVariant::fromValue(Kestrune::Environment::osSynced);
    QVariant mailboxState = int(Mailbox::Loaded);
    bool selected = false;
    int counter = 0;
};

/// The contacts delegate with a counter, as the mail tree gives its unseen counts.
class CountingDelegate : public ContactFolderItemDelegate
{
public:
    int counter = 0;
    int counterValue(const QModelIndex&) const override { return counter; }
};

QImage blank(QSize size = QSize(RowWidth, 32))
{
    // A new QImage has undefined pixels; without the fill, comparisons between two images would
    // depend on leftover memory.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Background);
    return image;
}

// Puts the fields into item roles, then lets the delegate paint the one row at the origin of a
// white image. Since blank() also makes the images of the expected pictures, both can be compared
// pixel by pixel at the same coordinates.
QImage paintRow(const Row& row)
{
    QStandardItemModel model;
    auto* item = new QStandardItem(row.name);
    item->setData(row.type, ContactsFolderModel::FolderTypeRole);
    item->setData(row.shared, BaseMailboxItemModel::SharedOrSubscribedRole);
    item->setData(row.root, BaseMailboxItemModel::IsRootRole);
    item->setData(row.objectState, BaseMailboxItemModel::ObjectStateRole);
    item->setData(row.mailboxState, BaseMailboxItemModel::MailboxStateRole);
    model.appendRow(item);
    CountingDelegate delegate;
    delegate.counter = row.counter;
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, RowWidth, 32);
    option.state = QStyle::State_Enabled;
    option.state.setFlag(QStyle::State_Selected, row.selected);
    QImage image = blank();
    QPainter painter(&image);
    delegate.paint(&painter, option, model.index(0, 0));
    return image;
}

/// @p glyph alone as the painting puts it in @p box, for comparing regions.
QImage paintGlyph(Glyph glyph, const QRect& box, int pixelSize)
{
    // The glyph goes to the same coordinates as in a row, so its smoothed edges fall on the same
    // pixels. The colour is that of unselected rows, which means selected ones cannot be compared
    // with this picture.
    QImage image = blank();
    QPainter painter(&image);
    LibUi::PainterHighQualityEnabler quality(painter);
    LibFontAwesome::Paint(painter, LibUi::GetPalette().txtAlt, box, LibFontAwesome::Style::Light, glyph, pixelSize);
    return image;
}

// QRect's right() and bottom() are the last pixels inside, hence the inclusive loops: QRect(32, 0,
// 4, 32) covers x from 32 to 35. An empty region counts as blank.
bool isBlank(const QImage& image, const QRect& region)
{
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (image.pixelColor(x, y) != Background)
                return false;
    return true;
}

// The icon box of a row 32 pixels high at the left edge.
const QRect IconBox(0, 2, 32, 28);
// The two status squares nearest the right edge (the row's last 4 pixels stay free).
const QRect NearStatus(RowWidth - 4 - 20, 6, 20, 20);
const QRect FarStatus(RowWidth - 4 - 24 - 20, 6, 20, 20);

} // namespace

// The tests keep no reference pictures. Where a glyph or a text is expected, they draw it on its
// own with the same library and compare that region with the row the delegate painted, so a change
// of font or palette moves both sides together. Exact pixel equality also means that a shift by
// one pixel fails.
class FolderRowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this slot once before the first test, so the icon library is initialised before
    // a row or an expected glyph is painted.
    void initTestCase() { LibFontAwesome::InitializeResources(); }
    void eachFolderKindPaintsItsOwnIcon_data();
    void eachFolderKindPaintsItsOwnIcon();
    void theStatesChooseTheStatusGlyphs_data();
    void theStatesChooseTheStatusGlyphs();
    void aLoadingFolderShowsTheLoadMarkInsideItsStateMark();
    void theCounterAbbreviatesThousands_data();
    void theCounterAbbreviatesThousands();
    void aSharedFolderCarriesTheBadgeCutOutOfItsIcon();
    void aSelectedRowTakesTheSelectionColours();
    void aRootRowShowsOnlyItsText();
    void aLongNameStopsBeforeTheCounterAndTheGlyphs();
};

void FolderRowsTest::eachFolderKindPaintsItsOwnIcon_data()
{
    QTest::addColumn<QVariant>("type");
    QTest::addColumn<Glyph>("glyph");
    QTest::newRow("roster") << QVariant(int(ContactFolderItem::Roster)) << Glyph::User;
    QTest::newRow("domain") << QVariant(int(ContactFolderItem::Domain)) << Glyph::Book;
    QTest::newRow("address book") << QVariant(int(ContactFolderItem::Address)) << Glyph::AddressBook;
    QTest::newRow("directory") << QVariant(int(ContactFolderItem::Directory)) << Glyph::Folder;
    // From here on the value names no kind with an icon of its own, and the plain folder stands
    // in. A text is not matched by name either: "roster" gets the folder, not the user icon.
    QTest::newRow("no type") << QVariant(int(ContactFolderItem::None)) << Glyph::Folder;
    QTest::newRow("unknown number") << QVariant(17) << Glyph::Folder;
    QTest::newRow("unreadable") << QVariant(QStringLiteral("roster")) << Glyph::Folder;
    QTest::newRow("missing") << QVariant() << Glyph::Folder;
}

void FolderRowsTest::eachFolderKindPaintsItsOwnIcon()
{
    QFETCH(QVariant, type);
    QFETCH(Glyph, glyph);
    Row row;
    row.type = type;
    const QImage painted = paintRow(row);
    const QImage expected = paintGlyph(glyph, IconBox, 18);
    // Guards the comparison below: had the glyph library drawn nothing, two white boxes would be
    // equal and the test would pass.
    QVERIFY(!isBlank(expected, IconBox));
    QCOMPARE(painted.copy(IconBox), expected.copy(IconBox));
    // A synchronised, loaded folder shows no status glyph, and its name starts after the icon.
    QVERIFY(isBlank(painted, NearStatus));
    QVERIFY(isBlank(painted, QRect(32, 0, 4, 32)));
    QVERIFY(!isBlank(painted, QRect(36, 0, 60, 32)));
}

void FolderRowsTest::theStatesChooseTheStatusGlyphs_data()
{
    QTest::addColumn<QVariant>("objectState");
    QTest::addColumn<QVariant>("mailboxState");
    QTest::addColumn<OptionalGlyph>("objectGlyph");
    QTest::addColumn<OptionalGlyph>("mailboxGlyph");
    // Stores the enum as its own type. The row "pending as a number" passes a plain int instead,
    // and both forms must choose the same glyph.
    const auto state = [](ObjectState value) { return QVariant::fromValue(value); };
    const OptionalGlyph none;
    const QVariant loaded = int(Mailbox::Loaded);
    using namespace Kestrune::Environment;
    // An unset, failed or unreadable object state shows the warning, so a folder whose state is
    // unknown does not look synchronised.
    QTest::newRow("not set") << state(osNone) << loaded << OptionalGlyph(Glyph::TriangleExclamation) << none;
    QTest::newRow("refused") << state(osError) << loaded << OptionalGlyph(Glyph::TriangleExclamation) << none;
    QTest::newRow("unreadable") << QVariant() << loaded << OptionalGlyph(Glyph::TriangleExclamation) << none;
    QTest::newRow("text") << QVariant(QStringLiteral("synced")) << loaded << OptionalGlyph(Glyph::TriangleExclamation)
                          << none;
    for (const ObjectState pending : { osNew, osRemoved, osChanged, osWaitServer, osNeedSyncServer })
        QTest::addRow("pending %d", int(pending)) << state(pending) << loaded << OptionalGlyph(Glyph::Rotate) << none;
    QTest::newRow("pending as a number") << QVariant(int(osChanged)) << loaded << OptionalGlyph(Glyph::Rotate) << none;
    QTest::newRow("synced") << state(osSynced) << loaded << none << none;
    QTest::newRow("local only") << state(osIgnoreSync) << loaded << none << none;
    QTest::newRow("opening") << state(osSynced) << QVariant(int(Mailbox::TryOpen)) << none
                             << OptionalGlyph(Glyph::CloudArrowDown);
    QTest::newRow("loading") << state(osSynced) << QVariant(int(Mailbox::Loading)) << none
                             << OptionalGlyph(Glyph::CloudArrowDown);
    for (const Mailbox::State other : { Mailbox::TryClose, Mailbox::Closed, Mailbox::Opened, Mailbox::Error })
        QTest::addRow("mailbox %d", int(other)) << state(osSynced) << QVariant(int(other)) << none << none;
    QTest::newRow("mailbox unreadable") << state(osSynced) << QVariant() << none << none;
}

void FolderRowsTest::theStatesChooseTheStatusGlyphs()
{
    QFETCH(QVariant, objectState);
    QFETCH(QVariant, mailboxState);
    QFETCH(OptionalGlyph, objectGlyph);
    QFETCH(OptionalGlyph, mailboxGlyph);
    QStandardItemModel model;
    auto* item = new QStandardItem(QStringLiteral("Family"));
    item->setData(objectState, BaseMailboxItemModel::ObjectStateRole);
    item->setData(mailboxState, BaseMailboxItemModel::MailboxStateRole);
    model.appendRow(item);
    const ContactFolderItemDelegate delegate;
    QCOMPARE(delegate.glyphForObjectState(model.index(0, 0)), objectGlyph);
    QCOMPARE(delegate.glyphForMailboxState(model.index(0, 0)), mailboxGlyph);
    QCOMPARE(delegate.glyphForShareState(model.index(0, 0)), OptionalGlyph());

    // The glyph a row shows stands at its right edge.
    Row row;
    row.objectState = objectState;
    row.mailboxState = mailboxState;
    const QImage painted = paintRow(row);
    // No table row expects both glyphs, so the one present takes the square at the edge, whichever
    // kind it is. With both, the object state goes there and the mailbox glyph moves inwards, as
    // the next test checks.
    const OptionalGlyph shown = objectGlyph ? objectGlyph : mailboxGlyph;
    if (shown)
        QCOMPARE(painted.copy(NearStatus), paintGlyph(*shown, NearStatus, 16).copy(NearStatus));
    else
        QVERIFY(isBlank(painted, NearStatus));
}

void FolderRowsTest::aLoadingFolderShowsTheLoadMarkInsideItsStateMark()
{
    Row row;
    row.objectState = QVariant::fromValue(Kestrune::Environment::osChanged);
    row.mailboxState = int(Mailbox::Loading);
    const QImage painted = paintRow(row);
    QCOMPARE(painted.copy(NearStatus), paintGlyph(Glyph::Rotate, NearStatus, 16).copy(NearStatus));
    QCOMPARE(painted.copy(FarStatus), paintGlyph(Glyph::CloudArrowDown, FarStatus, 16).copy(FarStatus));
}

void FolderRowsTest::theCounterAbbreviatesThousands_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("text");
    QTest::newRow("one") << 1 << QStringLiteral("1");
    QTest::newRow("999") << 999 << QStringLiteral("999");
    // Whole thousands are cut, not rounded: 1999 / 1000 gives 1, so the pill says 1K+, and 25300
    // gives 25K+. Below 1000 the number is shown as it is.
    QTest::newRow("1000") << 1000 << QStringLiteral("1K+");
    QTest::newRow("1999") << 1999 << QStringLiteral("1K+");
    QTest::newRow("25300") << 25300 << QStringLiteral("25K+");
    QTest::newRow("zero") << 0 << QString();
    QTest::newRow("negative") << -3 << QString();
}

void FolderRowsTest::theCounterAbbreviatesThousands()
{
    QFETCH(int, n);
    QFETCH(QString, text);
    QImage image = blank();
    QPainter painter(&image);
    FolderPaintingPrimitives primitives;
    QRect rect(0, 0, RowWidth - 4, 32);
    const int width = primitives.paintCounter(painter, rect, n);
    painter.end();
    if (text.isEmpty()) {
        // The returned width is the room the pill takes, which is 0 when nothing is painted.
        QCOMPARE(width, 0);
        QVERIFY(isBlank(image, image.rect()));
        return;
    }
    QFont font = QApplication::font();
    font.setPixelSize(11);
    font.setWeight(QFont::Bold);
    // The text width is rounded up and 12 pixels are added to it: a text 20.3 wide gives a pill of
    // 21 + 12 = 33.
    QCOMPARE(width, qCeil(QFontMetricsF(font).horizontalAdvance(text)) + 12);
    // The pill ends at the rectangle's right edge, 16 pixels high, centred.
    const QRect pill(RowWidth - 4 - width, 8, width, 16);
    // Stops one pixel short of the pill, since smoothing may tint the column beside it. The
    // regions checked above it and to its right leave a pixel out in the same way.
    QVERIFY(isBlank(image, QRect(0, 0, pill.left() - 1, 32)));
    QVERIFY(isBlank(image, QRect(0, 0, RowWidth, 7)));
    QVERIFY(!isBlank(image, pill));
    QVERIFY(isBlank(image, QRect(RowWidth - 3, 0, 3, 32)));
}

void FolderRowsTest::aSharedFolderCarriesTheBadgeCutOutOfItsIcon()
{
    // The badges: one per selected state, from the cache after the first time.
    const QPixmap normal = MakeSharedIconPixmap(Selected::No);
    // Equal cache keys mean the same pixmap data, so the second call did not draw the badge again.
    QCOMPARE(MakeSharedIconPixmap(Selected::No).cacheKey(), normal.cacheKey());
    QCOMPARE(QSizeF(normal.size()) / normal.devicePixelRatio(), QSizeF(14, 14));
    const QPixmap selected = MakeSharedIconPixmap(Selected::Yes);
    QVERIFY(selected.cacheKey() != normal.cacheKey());
    for (const auto& [badge, colour] :
        { std::pair(normal, LibUi::GetPalette().txtAlt), std::pair(selected, LibUi::GetPalette().fgSelected) }) {
        const QImage image = badge.toImage();
        QCOMPARE(image.pixelColor(image.width() / 2, 1).rgb(), colour.rgb());
        // The share glyph is punched out of the circle.
        int holes = 0;
        // Looks at the inner 8 x 8 pixels and counts those that are mostly transparent, with alpha
        // below 64. More than four are asked for, so a few smoothed pixels alone do not pass as a
        // glyph.
        for (int y = 3; y < 11; ++y)
            for (int x = 3; x < 11; ++x)
                holes += qAlpha(image.pixel(x, y)) < 64;
        QVERIFY(holes > 4);
    }

    Row row;
    row.type = int(ContactFolderItem::Address);
    const QImage plain = paintRow(row);
    row.shared = true;
    const QImage shared = paintRow(row);
    // The badge covers the icon's lower right: top-left at the box's centre plus 2 across.
    const QPoint corner(17, 15);
    const QPointF centre(corner.x() + 7.0, corner.y() + 7.0);
    // The badge by itself on white. Where the shared row matches it, the holes of the badge show
    // the background too, which proves that the icon was cleared beneath the badge and does not
    // shine through.
    QImage badgeAlone = blank();
    {
        QPainter painter(&badgeAlone);
        LibUi::PainterHighQualityEnabler quality(painter);
        painter.drawPixmap(corner, normal);
    }
    // Within 2 pixels around the badge nothing of the icon is painted, where the icon of the
    // same folder unshared has its lines.
    bool iconInRing = false;
    for (int y = corner.y() - 2; y < corner.y() + 16; ++y) {
        for (int x = corner.x() - 2; x < corner.x() + 16; ++x) {
            // Measured from the middle of the pixel, hence the 0.5; the badge's radius is 7 and
            // its centre is (24, 22).
            const qreal distance = QLineF(centre, QPointF(x + 0.5, y + 0.5)).length();
            if (distance < 7)
                QCOMPARE(shared.pixelColor(x, y), badgeAlone.pixelColor(x, y));
            // The limits leave out pixels that smoothing may blend at the badge's edge and at the
            // outer edge of the cleared ring. Pixel (31, 18), for example, lies about 8.28 from
            // the centre and is checked; (24, 14) at about 7.52 is not.
            if (distance < 7.7 || distance > 8.4)
                continue;
            QCOMPARE(shared.pixelColor(x, y), Background);
            iconInRing = iconInRing || plain.pixelColor(x, y) != Background;
        }
    }
    // Without this the ring check could pass merely because the icon has no lines there.
    QVERIFY(iconInRing);
    // Away from the badge the icon is the same.
    QCOMPARE(shared.copy(QRect(0, 0, 14, 32)), plain.copy(QRect(0, 0, 14, 32)));
}

void FolderRowsTest::aSelectedRowTakesTheSelectionColours()
{
    Row row;
    row.shared = true;
    row.selected = true;
    row.counter = 7;
    row.objectState = QVariant::fromValue(Kestrune::Environment::osChanged);
    const QImage painted = paintRow(row);
    const LibUi::ColorPalette& palette = LibUi::GetPalette();
    QCOMPARE(painted.pixelColor(150, 1).rgb(), palette.accent.rgb());
    // The badge's circle in the selected pen colour, at the top of its circle.
    QCOMPARE(painted.pixelColor(17 + 7, 15 + 1).rgb(), palette.fgSelected.rgb());
    // Nothing is painted in the unselected icon or text colour.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < RowWidth; ++x) {
            // Goes through all 9600 pixels, so a part still using an unselected pen is found,
            // together with its position. Only exact colours count; blended edge pixels do not
            // match.
            const QColor colour = painted.pixelColor(x, y);
            QVERIFY2(colour.rgb() != palette.txtAlt.rgb() && colour.rgb() != palette.txtMain.rgb(),
                qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    // The last 4 pixels of the row are background too, in the selection colour.
    QCOMPARE(painted.pixelColor(RowWidth - 1, 16).rgb(), palette.accent.rgb());
}

void FolderRowsTest::aRootRowShowsOnlyItsText()
{
    Row row;
    row.name = QStringLiteral("Server Contacts");
    // The shared flag, the counter and the error state are set as well, because the point is that
    // a root row ignores them.
    row.root = true;
    row.shared = true;
    row.counter = 12;
    row.objectState = QVariant::fromValue(Kestrune::Environment::osError);
    const QImage root = paintRow(row);
    QVERIFY(isBlank(root, QRect(0, 0, 10, 32)));
    QVERIFY(!isBlank(root, QRect(10, 0, 60, 32)));
    // No counter, no glyphs, no badge: the right part is empty.
    QVERIFY(isBlank(root, QRect(160, 0, RowWidth - 160, 32)));
    // The same as the root text alone, 10 pixels in.
    QImage expected = blank();
    QPainter painter(&expected);
    LibUi::PainterHighQualityEnabler quality(painter);
    FolderPaintingPrimitives().paintRootItemText(painter, QRect(0, 0, RowWidth - 4, 32), row.name);
    painter.end();
    QCOMPARE(root, expected);
}

void FolderRowsTest::aLongNameStopsBeforeTheCounterAndTheGlyphs()
{
    Row row;
    row.counter = 25300;
    row.objectState = QVariant::fromValue(Kestrune::Environment::osChanged);
    row.mailboxState = int(Mailbox::Loading);
    row.name = QStringLiteral("F");
    const QImage shortName = paintRow(row);
    row.name = QStringLiteral("A folder whose name is far too long for the tree it is shown in, ever");
    const QImage longName = paintRow(row);
    // The counter and both glyphs are where a short name leaves them, untouched by the text.
    QFont font = QApplication::font();
    font.setPixelSize(11);
    font.setWeight(QFont::Bold);
    const int pill = qCeil(QFontMetricsF(font).horizontalAdvance(QStringLiteral("25K+"))) + 12;
    // Adds up 4 free pixels, the pill, a gap of 4 and two glyph places of 24. A pill of 40 would
    // give a region from x 204, 96 wide, up to the row's end.
    const QRect right(RowWidth - 4 - pill - 4 - 24 - 24, 0, pill + 4 + 24 + 24 + 4, 32);
    QVERIFY(!isBlank(shortName, right));
    QCOMPARE(longName.copy(right), shortName.copy(right));
    // The name is elided: it fills the room up to them.
    QVERIFY(!isBlank(longName, QRect(right.left() - 40, 0, 36, 32)));
}

QTEST_MAIN(FolderRowsTest)
#include "tst_folderrows.moc"
