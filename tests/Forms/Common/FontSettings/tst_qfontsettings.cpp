/*
 * Checks that QFontSettings falls back to defaults when the store is empty or holds unusable
 * values, and that saved values come back. Constructing a QFontSettings reads the store and save()
 * writes it, so the tests prepare the store first and build the object afterwards. init() empties
 * the store before each test.
 */
#include "FontSettings/QFontSettings.h"
#include "Utils/Gui/ColorScheme.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtCore/QSettings>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

namespace {
void store(const QString& key, const QVariant& value)
{
    QSettings settings;
    settings.setValue(QStringLiteral("QFontSettings/") + key, value);
    settings.sync();
}
} // namespace

class TestQFontSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Both names have to be set before the first default-constructed QSettings, because they
        // decide which store it opens, and init() clears that store.
        QCoreApplication::setOrganizationName(QStringLiteral("MaerluneTest"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_qfontsettings"));
    }

    void init()
    {
        QSettings settings;
        settings.clear();
        settings.sync();
    }

    void emptyStoreGivesTheDefaults()
    {
        const ColorScheme light = ThemeManager::instance()->colorSchemeBy(QStringLiteral("Light"));
        QVERIFY(!light.isNull());
        const QFontSettings fonts;
        QCOMPARE(fonts.font(), QApplication::font());
        QCOMPARE(fonts.fontSize(), 13);
        QCOMPARE(fonts.fontColor(), light.color(ColorName::TxtMain));
        // rgb() compares the RGB value without the way the two colours were specified.
        QCOMPARE(fonts.fontColor().rgb(), QColor(Qt::black).rgb());
        QCOMPARE(fonts.markerColor(), light.color(ColorName::BgLight));
    }

    void badStoredValuesFallBack_data()
    {
        QTest::addColumn<QVariant>("size");
        QTest::addColumn<QVariant>("color");
        QTest::newRow("zero and a word") << QVariant(0) << QVariant(QStringLiteral("no colour"));
        // A negative size is a valid number and still has to be refused; the number 12 is no
        // colour.
        QTest::newRow("negative and a number") << QVariant(-4) << QVariant(12);
        QTest::newRow("text size") << QVariant(QStringLiteral("big")) << QVariant(QString());
    }

    void badStoredValuesFallBack()
    {
        QFETCH(QVariant, size);
        QFETCH(QVariant, color);
        store(QStringLiteral("FontSize"), size);
        store(QStringLiteral("FontColor"), color);
        const QFontSettings fonts;
        QCOMPARE(fonts.fontSize(), 13);
        QCOMPARE(fonts.fontColor(), QFontSettings::defaultFontColor());
    }

    void saveAndLoadRoundTrip()
    {
        QFont serif(QStringLiteral("Serif"));
        serif.setItalic(true);
        {
            QFontSettings fonts;
            fonts.setFont(serif);
            // A size of -5 is stored as 13, and the invalid marker colour set below loads as the
            // default marker colour.
            fonts.setFontSize(-5);
            fonts.setFontColor(QColor(10, 20, 30));
            fonts.setMarkerColor(QColor());
            fonts.save();
        }
        QSettings settings;
        QCOMPARE(settings.value(QStringLiteral("QFontSettings/FontSize")).toInt(), 13);
        const QFontSettings loaded;
        QCOMPARE(loaded.font(), serif);
        QCOMPARE(loaded.fontSize(), 13);
        QCOMPARE(loaded.fontColor(), QColor(10, 20, 30));
        QCOMPARE(loaded.markerColor(), QFontSettings::defaultMarkerColor());

        // The defaults ignore what is stored.
        const QFontSettings defaults = QFontSettings::defaultFontSettings();
        // The store still holds the Serif font and the colour 10, 20, 30 at this point, so
        // equality with the defaults shows that neither was used.
        QCOMPARE(defaults.font(), QApplication::font());
        QCOMPARE(defaults.fontColor(), QFontSettings::defaultFontColor());
    }
};

QTEST_MAIN(TestQFontSettings)
#include "tst_qfontsettings.moc"
