/*
 * Paints single cells of the message list off screen and compares pixels, label texts and style
 * sheets with what the mail's flags, priority, files and state call for. The icon tests put a
 * hand-made mail into a one-row item model and let the delegate draw it on a white image. The
 * subject and date tests fill the form widgets directly through setEmail, and the last test runs
 * both delegates on rows of a real mail table. Expected colours come from the ThemeManager at run
 * time, so the account has to be started before any test runs.
 */
#include "MailListTestSupport.h"

#include "Forms/MailWidget/MailsTableItemDateDelegate.h"
#include "Forms/MailWidget/MailsTableItemDateDelegateForm.h"
#include "Forms/MailWidget/MailsTableItemFlagsDelegate.h"
#include "Forms/MailWidget/MailsTableItemSubjectDelegate.h"
#include "Forms/MailWidget/MailsTableItemSubjectDelegateForm.h"

#include "Mail/MIME.h"

#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QLabel>

using namespace MailListTest;

namespace {

// The state is assigned as a whole, so a cell is enabled and perhaps selected, but never focused,
// active or hovered.
QStyleOptionViewItem cellOption(const QRect& rect, bool selected)
{
    QStyleOptionViewItem option;
    option.rect = rect;
    option.state = QStyle::State_Enabled;
    if (selected)
        option.state |= QStyle::State_Selected;
    return option;
}

QColor theme(ColorName role)
{
    return ThemeManager::instance()->color(role);
}

/// @p color drawn over @p background (theme colours may be translucent).
QColor over(const QColor& color, const QColor& background)
{
    const qreal a = color.alphaF();
    // Plain alpha blending that yields an opaque colour: black with alpha 0.25 over white gives
    // 0.75 in each channel. A painted pixel can only be compared with this blend, not with the
    // translucent theme colour itself.
    return QColor::fromRgbF(color.redF() * a + background.redF() * (1 - a),
        color.greenF() * a + background.greenF() * (1 - a), color.blueF() * a + background.blueF() * (1 - a));
}

/// A one-row model whose eight columns give @p mail under role 257.
std::unique_ptr<QStandardItemModel> rowModel(const QSharedPointer<EMail>& mail)
{
    auto model = std::make_unique<QStandardItemModel>(1, 8);
    for (int column = 0; column < 8; ++column) {
        auto* item = new QStandardItem;
        // Qt::UserRole is 256, so this is role 257. A null mail leaves the role unset, and the
        // delegate then gets an invalid QVariant, which stands for a row that is still loading.
        if (mail)
            item->setData(QVariant::fromValue(mail), Qt::UserRole + 1);
        model->setItem(0, column, item);
    }
    return model;
}

/// The cell painted into a white 40 x 40 image.
QImage paintCell(QStyledItemDelegate& delegate, const QModelIndex& index, bool selected)
{
    // A 16-pixel icon centred in 40 pixels covers 12 to 27 in both directions, which is the square
    // pixelsNear counts. Changing the cell size means changing that square too.
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    delegate.paint(&painter, cellOption(QRect(0, 0, 40, 40), selected), index);
    painter.end();
    return image;
}

/// How many pixels of the icon square (12..27) are close to @p color.
int pixelsNear(const QImage& image, const QColor& color)
{
    int count = 0;
    for (int x = 12; x < 28; ++x) {
        for (int y = 12; y < 28; ++y) {
            const QColor pixel = image.pixelColor(x, y);
            // Each channel may be off by up to 23, which tolerates some antialiasing: against
            // white, 232 still counts and 231 does not.
            if (qAbs(pixel.red() - color.red()) < 24 && qAbs(pixel.green() - color.green()) < 24
                && qAbs(pixel.blue() - color.blue()) < 24)
                ++count;
        }
    }
    return count;
}

} // namespace

class tst_MailListCells : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests and started in initTestCase rather than in a constructor, because
    // QVERIFY can report a failure only from a test function. If it fails there, Qt Test skips the
    // remaining tests.
    Account m_account;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_account.start()); }

    void iconColumns_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<int>("priority");
        QTest::addColumn<int>("fileCount");
        // A word stands for a theme colour looked up in the test, a "#" value is used as it is,
        // and an empty string means that no glyph may appear.
        QTest::addColumn<QString>("ink");

        QTest::newRow("unread dot") << 0 << QString() << 0 << 0 << QStringLiteral("accent");
        QTest::newRow("read dot") << 0 << QStringLiteral("Seen") << 0 << 0 << QStringLiteral("quiet");
        QTest::newRow("flagged star") << 1 << QStringLiteral("Seen,Flagged") << 0 << 0 << QStringLiteral("#FFBB00");
        QTest::newRow("high priority") << 2 << QStringLiteral("Seen") << 1 << 0 << QStringLiteral("#FF0000");
        QTest::newRow("normal priority") << 2 << QStringLiteral("Seen") << 0 << 0 << QStringLiteral("quiet");
        QTest::newRow("paper clip") << 6 << QStringLiteral("Seen") << 0 << 1 << QStringLiteral("secondary");
        QTest::newRow("multipart without files has no clip") << 6 << QStringLiteral("Seen") << 0 << 0 << QString();
        QTest::newRow("subject column gets no glyph") << 5 << QString() << 0 << 0 << QString();
    }

    void iconColumns()
    {
        QFETCH(int, column);
        QFETCH(QString, flags);
        QFETCH(int, priority);
        QFETCH(int, fileCount);
        QFETCH(QString, ink);

        auto mail = message(QStringLiteral("Cells"));
        mail->setFlagsString(flags);
        mail->setPriority(priority);
        // Every row has the multipart type, so the paper clip can only depend on the file list:
        // one file shows it, none leaves the square empty.
        mail->setContentType(QStringLiteral("multipart/mixed"));
        EMail::Files files;
        for (int i = 0; i < fileCount; ++i)
            files << qMakePair(QStringLiteral("a.pdf"), Kestrune::Mail::MIME());
        mail->setFiles(files);
        auto model = rowModel(mail);
        MailsTableItemFlagsDelegate delegate;
        // The option has an empty rectangle, so the 16 x 16 hint cannot come from the cell's size.
        QCOMPARE(delegate.sizeHint(cellOption(QRect(), false), model->index(0, column)), QSize(16, 16));

        const QImage image = paintCell(delegate, model->index(0, column), false);
        QColor expected;
        if (ink == QLatin1String("accent"))
            expected = theme(ColorName::Accent);
        else if (ink == QLatin1String("quiet"))
            expected = theme(ColorName::TxtAltTretiary);
        else if (ink == QLatin1String("secondary"))
            expected = theme(ColorName::TxtAltSecondary);
        else if (!ink.isEmpty())
            expected = QColor(ink);
        // The colour stays invalid when the ink is empty. With a glyph, a handful of matching
        // pixels is enough, since thin shapes are mostly blended edges; without one, all 256
        // pixels of the square must still be white.
        if (expected.isValid()) {
            QVERIFY2(pixelsNear(image, over(expected, Qt::white)) > 3, qPrintable(ink));
        } else {
            QCOMPARE(pixelsNear(image, Qt::white), 16 * 16);
        }
        // The separator runs along the bottom of every cell.
        QCOMPARE(image.pixelColor(20, 39).rgb(), over(theme(ColorName::FgLine), Qt::white).rgb());

        // A selected cell: accent background, the glyph in the selected colour.
        const QImage selected = paintCell(delegate, model->index(0, column), true);
        const QColor accent = over(theme(ColorName::Accent), Qt::white);
        // Pixel (2, 2) lies outside the icon square and above the separator, so it shows the bare
        // background. The glyph colour below is blended over the accent, not over white, because
        // that is what it is drawn on.
        QCOMPARE(selected.pixelColor(2, 2).rgb(), accent.rgb());
        if (expected.isValid())
            QVERIFY(pixelsNear(selected, over(theme(ColorName::FgSelected), accent)) > 3);
    }

    void iconColumnOfALoadingRowDrawsOnlyTheSeparator()
    {
        // The cell is painted as selected, yet the corner must stay white: without a mail the
        // accent background is left out as well.
        auto model = rowModel({});
        MailsTableItemFlagsDelegate delegate;
        const QImage image = paintCell(delegate, model->index(0, 0), true);
        QCOMPARE(image.pixelColor(2, 2).rgb(), QColor(Qt::white).rgb());
        QCOMPARE(pixelsNear(image, Qt::white), 16 * 16);
        QCOMPARE(image.pixelColor(20, 39).rgb(), over(theme(ColorName::FgLine), Qt::white).rgb());
    }

    void subjectCell()
    {
        MailsTableItemSubjectDelegateForm form;
        form.resize(400, 40);
        auto* subject = form.findChild<QLabel*>(QStringLiteral("labelSubject"));
        auto* flags = form.findChild<QLabel*>(QStringLiteral("labelSubjectFlags"));
        QVERIFY(subject && flags);

        auto mail = message(QStringLiteral("<b>x</b>"));
        // message() marks mails as read; clearing the flags makes this one unread, which the
        // weight of 500 shows.
        mail->setFlagsString(QString());
        form.setEmail(mail, cellOption(QRect(0, 0, 400, 40), false));
        QCOMPARE(subject->text(), QStringLiteral("<b>x</b>"));
        QVERIFY(subject->styleSheet().contains(QLatin1String("font-weight: 500")));
        QVERIFY(flags->isHidden());

        // Icons join left to right: each one widens the strip by a 13-pixel icon, the tags by more.
        int width = 0;
        const QStringList steps = { QStringLiteral("Answered"), QStringLiteral("Answered,Redirected"),
            QStringLiteral("Answered,Redirected,$label1,$label2") };
        for (const QString& step : steps) {
            mail->setFlagsString(QStringLiteral("Seen,") + step);
            form.setEmail(mail, cellOption(QRect(0, 0, 400, 40), false));
            QVERIFY2(!flags->isHidden(), qPrintable(step));
            const QPixmap strip = flags->pixmap(Qt::ReturnByValue);
            // The pixmap's width is in device pixels, so it is divided by the ratio: 26 pixels at
            // a ratio of 2 are 13 logical ones. Without this the 13-pixel step would depend on the
            // screen.
            const int next = qRound(strip.width() / strip.devicePixelRatio());
            QVERIFY2(next >= width + 13, qPrintable(QStringLiteral("%1: %2 after %3").arg(step).arg(next).arg(width)));
            width = next;
        }

        // The same form is reused, so this also shows that the unread style and the earlier
        // subject are replaced. The empty subject gives the italic placeholder text, the Deleted
        // flag the line through it.
        auto deleted = message(QString());
        deleted->setFlagsString(QStringLiteral("Seen,Deleted"));
        form.setEmail(deleted, cellOption(QRect(0, 0, 400, 40), false));
        QCOMPARE(subject->text(), QStringLiteral("Subject not specified"));
        const QString style = subject->styleSheet();
        QVERIFY(style.contains(QLatin1String("font-style: italic")));
        QVERIFY(style.contains(QLatin1String("text-decoration: line-through")));
        QVERIFY(style.contains(ThemeManager::instance()->colorString(ColorName::TxtAltSecondary, false)));

        form.setEmail({}, cellOption(QRect(0, 0, 400, 40), false));
        QVERIFY(flags->isHidden());
        // Without a mail the subject label shows a pixmap instead of text.
        QVERIFY(!subject->pixmap(Qt::ReturnByValue).isNull());
    }

    void markupSubjectIsDrawnLiterally()
    {
        const auto ink = [](const QString& text) {
            MailsTableItemSubjectDelegateForm form;
            form.resize(400, 40);
            form.setEmail(message(text), cellOption(QRect(0, 0, 400, 40), false));
            return inkWidth(form.findChild<QLabel*>(QStringLiteral("labelSubject"))->grab().toImage());
        };
        // Read as markup, the text would be a single bold x, about as wide as the plain one. Drawn
        // literally it has eight characters, well beyond four times that width.
        QVERIFY(ink(QStringLiteral("<b>x</b>")) > 4 * ink(QStringLiteral("x")));
    }

    void dateCell_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("textColor");
        QTest::addColumn<bool>("stateIcon");

        QTest::newRow("unread in link colour") << QString() << 5 << false << int(ColorName::Link) << false;
        QTest::newRow("read, local store")
            << QStringLiteral("Seen") << 7 << false << int(ColorName::TxtAltSecondary) << false;
        QTest::newRow("deleted keeps its colour")
            << QStringLiteral("Seen,Deleted") << 5 << false << int(ColorName::TxtAltSecondary) << false;
        QTest::newRow("refused change") << QStringLiteral("Seen") << 8 << false << int(ColorName::TxtAltSecondary)
                                        << true;
        // An unread mail would take the link colour, but selection takes precedence.
        QTest::newRow("new, selected") << QString() << 1 << true << int(ColorName::FgSelected) << true;
    }

    void dateCell()
    {
        QFETCH(QString, flags);
        QFETCH(int, state);
        QFETCH(bool, selected);
        QFETCH(int, textColor);
        QFETCH(bool, stateIcon);

        MailsTableItemDateDelegateForm form;
        form.resize(140, 40);
        // A fixed past day is shown as a date without its time; a mail of today shows the time
        // instead, as delegatesReadTheModelsRows checks.
        auto mail = message(QStringLiteral("Date"), QDateTime(QDate(2024, 3, 31), QTime(10, 0)));
        mail->setFlagsString(flags);
        mail->setObjectState(Kestrune::Environment::ObjectState(state));
        form.setEmail(mail, cellOption(QRect(0, 0, 140, 40), selected));
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("labelDateTime"))->text(), QStringLiteral("31.03.2024"));
        QCOMPARE(!form.findChild<QLabel*>(QStringLiteral("labelState"))->isHidden(), stateIcon);
        // The colour rule must come last, because in a style sheet the later of two equally
        // specific rules wins.
        QVERIFY(
            form.styleSheet().endsWith(QStringLiteral("QLabel { color: %1}")
                                           .arg(ThemeManager::instance()->colorString(ColorName(textColor), false))));

        form.setEmail({}, cellOption(QRect(0, 0, 140, 40), selected));
        QVERIFY(form.findChild<QLabel*>(QStringLiteral("labelDateTime"))->text().isEmpty());
        QVERIFY(form.findChild<QLabel*>(QStringLiteral("labelState"))->isHidden());
    }

    void delegatesReadTheModelsRows()
    {
        // Given a real message table: the subject and date delegates fill their shared
        // form from role 257 of the row painted.
        auto today = message(QStringLiteral("Today"), QDateTime(QDate::currentDate(), QTime(7, 30)));
        // Stored before the model is created, since selectedModel waits for just one selection.
        QVERIFY(m_account.store({ today }));
        MailTableModel* model = m_account.selectedModel(this);
        QVERIFY(model);
        // fetchEmail gives null until a message has arrived, so painting earlier would find no
        // mail in the row.
        QVERIFY(Account::loadAll(model));
        const QModelIndex subjectIndex = model->index(0, MailTableModel::Subject);
        const QModelIndex dateIndex = model->index(0, MailTableModel::Date);

        MailsTableItemSubjectDelegate subjectDelegate;
        MailsTableItemDateDelegate dateDelegate;
        QImage image(400, 40, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        subjectDelegate.paint(&painter, cellOption(QRect(0, 0, 260, 40), false), subjectIndex);
        dateDelegate.paint(&painter, cellOption(QRect(260, 0, 140, 40), false), dateIndex);
        painter.end();
        QCOMPARE(
            subjectDelegate.delegateWidget(subjectIndex)->findChild<QLabel*>(QStringLiteral("labelSubject"))->text(),
            QStringLiteral("Today"));
        QCOMPARE(dateDelegate.delegateWidget(dateIndex)->findChild<QLabel*>(QStringLiteral("labelDateTime"))->text(),
            QStringLiteral("07:30"));
        // Measures from the first to the last differing column, gaps included, so it checks that
        // the painting reached the image and not only the labels.
        QVERIFY(inkWidth(image) > 100);
    }
};

// The widgets and pixmaps need the application object that this main creates before the test
// object. The class is declared in a .cpp file, so its moc output is included below it.
QTEST_MAIN(tst_MailListCells)
#include "tst_maillistcells.moc"
