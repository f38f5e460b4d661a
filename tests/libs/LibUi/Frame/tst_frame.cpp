/*
 * Checks a styled frame widget: its default style, the list of its properties, setting them from a
 * style sheet, and the pixels it paints. The same values can be reached as one style object or as
 * single properties, and the tests write one way and read back the other. The paint test renders
 * into an image instead of a window, so that it can look at single pixels.
 */
#include "../../../Support/WindowWaits.h"
#include "LibUi/Frame.h"

#include <QtTest>
#include <QtWidgets>

using namespace LibUi;

class FrameTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults()
    {
        Frame frame;
        QCOMPARE(frame.objectName(), QStringLiteral("LibUi::Frame"));
        const Frame::Style style = frame.style();
        QCOMPARE(style.backgroundColor, QColor(0, 0, 0, 0));
        QCOMPARE(style.borderRadius, 0);
        QCOMPARE(style.borderWidth, 0);
        QCOMPARE(style.borderStyle, Qt::NoPen);
        QCOMPARE(style.borderColor, QColor(0, 0, 0, 0));
        // A lookup by name gives 0 for an unregistered type, so equality shows that the style is
        // registered under its full name.
        QCOMPARE(QMetaType::type("LibUi::Frame::Style"), qMetaTypeId<LibUi::Frame::Style>());
    }

    void propertiesInOrder()
    {
        const QMetaObject& meta = Frame::staticMetaObject;
        QStringList names;
        // Starting at the offset skips the properties inherited from the base classes. The rest
        // come in the order they were declared.
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
            names << QString::fromLatin1(meta.property(i).name());
        QCOMPARE(names,
            (QStringList { QStringLiteral("style"), QStringLiteral("backgroundColor"), QStringLiteral("borderRadius"),
                QStringLiteral("borderWidth"), QStringLiteral("borderStyle"), QStringLiteral("borderColor") }));

        Frame frame;
        Frame::Style style;
        style.borderRadius = 6;
        // Writes the whole style at once. The single getter must then return the radius of 6.
        QVERIFY(frame.setProperty("style", QVariant::fromValue(style)));
        QCOMPARE(frame.borderRadius(), 6);
        QCOMPARE(frame.property("style").value<Frame::Style>().borderRadius, 6);
    }

    void styleSheetsSetTheProperties()
    {
        QWidget window;
        auto* frame = new Frame(&window);
        // Style sheets write the :: of a namespaced class as two hyphens.
        window.setStyleSheet(QStringLiteral("LibUi--Frame { qproperty-borderRadius: 8; qproperty-borderWidth: 2; "
                                            "qproperty-backgroundColor: #102030; qproperty-borderColor: red; }"));
        window.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&window));
        // qproperty values are applied when a widget is polished, so this must come before the
        // getters are read.
        frame->ensurePolished();
        QCOMPARE(frame->borderRadius(), 8);
        QCOMPARE(frame->borderWidth(), 2);
        QCOMPARE(frame->backgroundColor(), QColor(QStringLiteral("#102030")));
        QCOMPARE(frame->borderColor(), QColor(Qt::red));
    }

    void painting()
    {
        Frame frame;
        frame.resize(60, 40);
        frame.setAttribute(Qt::WA_TranslucentBackground);
        frame.setBackgroundColor(QColor(0, 128, 0));
        frame.setBorderRadius(10);
        // Half of the 4 pixels fall inside the frame, so rows 0 and 1 at the top are border and
        // (30, 0) is plain red.
        frame.setBorderWidth(4);
        frame.setBorderStyle(Qt::SolidLine);
        frame.setBorderColor(QColor(255, 0, 0));
        QImage image(frame.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Leaving out DrawWindowBackground keeps the image transparent wherever the frame itself
        // paints nothing, which the corner check depends on.
        frame.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);

        QCOMPARE(image.pixelColor(30, 20), QColor(0, 128, 0));
        QCOMPARE(image.pixelColor(30, 0), QColor(255, 0, 0)); // the border straddles the edge
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0); // the rounded corner stays empty
    }
};

QTEST_MAIN(FrameTest)
#include "tst_frame.moc"
