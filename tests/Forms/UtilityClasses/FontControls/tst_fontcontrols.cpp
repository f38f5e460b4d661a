/*
 * Checks the list of font sizes and the recent fonts that the font box puts above the installed
 * families. The recent fonts live in the application settings, so tests that count them empty that
 * key before they build a box. Some checks need at least one installed font family and fail early
 * without it.
 */
#include "Application/Settings/GuiApplicationSettings.h"
#include "Forms/UtilityClasses/FontComboBox.h"
#include "Forms/UtilityClasses/QFontSizeModel.h"

#include <QtGui/QFontDatabase>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

class TestFontControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sizeModelRows()
    {
        QFontSizeModel model;
        // Watches the model for the whole test and reports broken model rules as test failures.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 7);
        const QModelIndex row = model.index(1, 0);
        QCOMPARE(row.data().toString(), QStringLiteral("13 px"));
        QCOMPARE(row.data(QFontSizeModel::SizeValue).toInt(), 13);
        QCOMPARE(row.data(QFontSizeModel::HtmlRepresentation).toString(), QStringLiteral("13px"));
        QCOMPARE(row.data(QFontSizeModel::JsRepresentation).toInt(), 2);
        QVERIFY(!row.data(Qt::ToolTipRole).isValid());
        QCOMPARE(model.index(6, 0).data(QFontSizeModel::SizeValue).toInt(), 48);
        // 12 is not among the model's sizes, so it has no index and is dropped below. The sizes
        // that remain keep their order and their duplicates.
        QCOMPARE(model.jsSizeIndex(12), -1);
        QCOMPARE(model.commonSizes({ 48, 12, 10, 10 }), (QVector<int> { 48, 10, 10 }));
        QCOMPARE(model.roleNames().size(), 3);
    }

    void sizesForFacesOfTheFamily()
    {
        QFontSizeModel model;
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        // An unknown family still leaves all seven sizes to choose from.
        model.updateSizesBy(QFont(QStringLiteral("No Such Family 4711")), true, false);
        QCOMPARE(model.rowCount(), 7);
        // Yields an empty string when no family is installed, which the next check catches.
        const QString family = QFontDatabase().families().value(0);
        QVERIFY(!family.isEmpty());
        model.updateSizesBy(QFont(family));
        QCOMPARE(model.rowCount(), 7);
        // One reset for each update, even though the row count is the same afterwards.
        QCOMPARE(reset.count(), 2);
    }

    void recentFontsGoOnTopAtMostFive()
    {
        GuiApplicationSettings::instance()->setValue(QStringLiteral("FontComboBox/Fonts"), QStringList());
        FontComboBox box;
        FontComboBox::FontStringListModel* model = box.fontModel();
        const int families = model->stringList().size();
        QVERIFY(families > 0);
        QCOMPARE(model->rowCount(), families);

        // Six fonts for five places: the newest goes on top and A1, the oldest, drops out, leaving
        // A6 to A2.
        for (const QString& name : QStringList { "A1", "A2", "A3", "A4", "A5", "A6" })
            model->insertSavedFont(QFont(name));
        QCOMPARE(model->savedFontsCount(), 5);
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("A6"));
        QCOMPARE(model->index(4, 0).data().toString(), QStringLiteral("A2"));
        QVERIFY(!model->index(0, 0).data(Qt::EditRole).isValid());
        // Recent fonts are extra rows; the families all stay listed below them.
        QCOMPARE(model->rowCount(), families + 5);

        // A font that is already saved moves to the top instead of taking a second place, so the
        // count stays 5 and row 5 is still the first family.
        model->insertSavedFont(QFont(QStringLiteral("A4")));
        QCOMPARE(model->savedFontsCount(), 5);
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("A4"));
        QCOMPARE(model->index(5, 0).data().toString(), model->stringList().first());
    }

    void choosingAFontRemembersItAcrossRuns()
    {
        GuiApplicationSettings::instance()->setValue(QStringLiteral("FontComboBox/Fonts"), QStringList());
        const QStringList families = QFontDatabase().families();
        QVERIFY(!families.isEmpty());
        const QString family = families.last();
        {
            FontComboBox box;
            // Choosing the last family saves it as row 0, and the selection follows it there. With
            // a single recent font, the delegate's index is 0 as well.
            box.setCurrentIndex(box.count() - 1);
            QCOMPARE(box.fontModel()->savedFontsCount(), 1);
            QCOMPARE(box.currentIndex(), 0);
            QCOMPARE(box.fontDelegate()->spliterIndex(), 0);
        }
        QCOMPARE(GuiApplicationSettings::instance()->value(QStringLiteral("FontComboBox/Fonts")).toStringList(),
            QStringList { family });
        // A second box stands for the next run: it can know the font only from the settings.
        FontComboBox next;
        QCOMPARE(next.fontModel()->savedFontsCount(), 1);
        QCOMPARE(next.fontModel()->index(0, 0).data().toString(), family);
    }
};

QTEST_MAIN(TestFontControls)
#include "tst_fontcontrols.moc"
