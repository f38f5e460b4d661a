/*
 * Exercises the busy indicator through its public interface: fixed square sizes from presets, the
 * hints it gives when free to resize, its spinning and its painting. The preset slot is driven by
 * a data table, and the others build their own loader. The spin test needs a window on screen and
 * the running event loop, while the paint test renders into an image without showing anything.
 */
#include "../../../Support/WindowWaits.h"
#include "LibUi/ColorPalette.h"
#include "LibUi/Loader.h"

#include <QtTest>
#include <QtWidgets>

using namespace LibUi;

// QtTest passes table cells through the meta-type system, so the enum must be declared before
// addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(LibUi::Loader::SizePreset)

class LoaderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void presets_data()
    {
        QTest::addColumn<Loader::SizePreset>("preset");
        QTest::addColumn<int>("side");
        QTest::newRow("16") << Loader::SizePreset::Size16 << 16;
        QTest::newRow("20") << Loader::SizePreset::Size20 << 20;
        QTest::newRow("32") << Loader::SizePreset::Size32 << 32;
        QTest::newRow("44") << Loader::SizePreset::Size44 << 44;
        QTest::newRow("52") << Loader::SizePreset::Size52 << 52;
        QTest::newRow("64") << Loader::SizePreset::Size64 << 64;
    }

    void presets()
    {
        QFETCH(Loader::SizePreset, preset);
        QFETCH(int, side);
        Loader loader(preset);
        QCOMPARE(loader.objectName(), QStringLiteral("LibUi::Loader"));
        QCOMPARE(loader.size(), QSize(side, side));
        QCOMPARE(loader.minimumSize(), QSize(side, side));
        QCOMPARE(loader.maximumSize(), QSize(side, side));
        QCOMPARE(loader.sizeHint(), QSize(side, side));
    }

    void anUnknownPresetIsReported()
    {
        Loader loader;
        const QSize before = loader.size();
        // Must be registered before the call, and the slot fails if the message never comes. The
        // pattern uses [\s\S]* because a plain dot does not match line breaks.
        QTest::ignoreMessage(
            QtCriticalMsg, QRegularExpression(QStringLiteral("Condition: false[\\s\\S]*Assert not reached!")));
        loader.setSizePreset(static_cast<Loader::SizePreset>(9));
        QCOMPARE(loader.size(), before);
        QCOMPARE(loader.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }

    void geometryHints()
    {
        Loader loader;
        loader.resize(40, 10);
        // The 40 x 10 widget asks for a 40 x 40 square.
        QCOMPARE(loader.sizeHint(), QSize(40, 40));
        QCOMPARE(loader.minimumSizeHint(), QSize(16, 16));
        QVERIFY(loader.hasHeightForWidth());
        QCOMPARE(loader.heightForWidth(37), 37);
        QCOMPARE(loader.sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    }

    void itSpinsClockwiseWhileShown()
    {
        QWidget window;
        auto* loader = new Loader(Loader::SizePreset::Size32, &window);
        QVERIFY(loader->isSpinning()); // from construction
        window.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&window));
        QVERIFY(loader->isSpinning());

        // The angle runs down from 360 towards 0, over and over.
        QTRY_VERIFY_WITH_TIMEOUT(loader->angle() > 0 && loader->angle() < 360, 2000);
        // If the angle wraps to 360 after this sample, the retry waits until the next turn drops
        // below it.
        const int first = loader->angle();
        QTRY_VERIFY_WITH_TIMEOUT(loader->angle() < first, 2000);

        loader->hide();
        QVERIFY(!loader->isSpinning());
        loader->show();
        QVERIFY(loader->isSpinning());
    }

    void paintsTrackAndArc()
    {
        Loader loader(Loader::SizePreset::Size32);
        QImage image(loader.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Without DrawWindowBackground, pixels outside the ring keep the transparent fill.
        loader.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // A ring: pen 5 (ceil 4.8) on a circle inset by 3, so the centre stays empty.
        QCOMPARE(image.pixelColor(16, 16).alpha(), 0);
        QVERIFY(image.pixelColor(16, 3).alpha() > 0);
        QVERIFY(image.pixelColor(3, 16).alpha() > 0);
        // The ring's outer radius is about 13 + 2.5, and this corner lies some 22 from the centre.
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    }
};

QTEST_MAIN(LoaderTest)
#include "tst_loader.moc"
