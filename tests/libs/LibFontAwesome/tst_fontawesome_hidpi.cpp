#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QtTest>

#include <LibFontAwesome/FontAwesome.h>

#include "PixelCount.h"

using LibFontAwesome::Glyph;

// Rasters on a screen with device pixel ratio 2.
class TestFontAwesomeHiDpi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(qGuiApp->devicePixelRatio(), 2.0);
        LibFontAwesome::InitializeResources();
    }

    void rasterCarriesTheRatio()
    {
        const QPixmap pixmap = LibFontAwesome::RasterizeSolid(Glyph::User, Qt::black, 16);
        QCOMPARE(pixmap.size(), QSize(32, 32));
        QCOMPARE(pixmap.devicePixelRatio(), 2.0);
        QVERIFY(CountOpaquePixels(pixmap) > 50);
    }

    void paintDrawsAtLogicalSize()
    {
        QImage canvas(80, 80, QImage::Format_ARGB32_Premultiplied);
        canvas.setDevicePixelRatio(2.0);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        LibFontAwesome::Paint(painter, Qt::black, QRect(0, 0, 40, 40), LibFontAwesome::Style::Solid, Glyph::User, 16);
        painter.end();
        // 16 logical pixels centred in 40: device pixels 24..55 at most.
        const QRect bounds = OpaqueBounds(canvas);
        QVERIFY2(QRect(24, 24, 32, 32).contains(bounds),
            qPrintable(QStringLiteral("%1,%2 %3x%4")
                           .arg(bounds.x())
                           .arg(bounds.y())
                           .arg(bounds.width())
                           .arg(bounds.height())));
        QVERIFY(bounds.height() > 24);
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QGuiApplication app(argc, argv);
    TestFontAwesomeHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fontawesome_hidpi.moc"
