/*
 * Checks a checkbox widget by its size hints, its change signals, its reaction to mouse and keys,
 * and the colours it paints. Before a test runs, init places a new unchecked box without text in a
 * shown window, and cleanup removes both. State is changed by setters or synthetic input and read
 * back through isChecked and the toggled count. Colours are judged by searching a grabbed image
 * for an exact palette colour.
 */
#include "../../../Support/WindowWaits.h"
#include "LibUi/Checkbox.h"
#include "LibUi/ColorPalette.h"
#include "LibUi/Font.h"

#include <LibFontAwesome/FontAwesome.h>
#include <QtTest>
#include <QtWidgets>
#include <cmath>

using namespace LibUi;

namespace {

// Compares the full RGBA value, so a pixel blended by antialiasing does not match. One pixel in
// the pure colour is enough.
bool contains(const QImage& image, const QColor& color)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgba() == color.rgba())
                return true;
    return false;
}

} // namespace

class CheckboxTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first init, so the resources are set up before a box is created or
    // painted.
    void initTestCase() { LibFontAwesome::InitializeResources(); }

    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(300, 100);
        m_box = new Checkbox(m_window.get());
        m_box->move(10, 10);
        m_window->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(m_window.get()));
    }
    // The box goes with its parent window, so m_box must not be used again before the next init.
    void cleanup() { m_window.reset(); }

    void sizes()
    {
        QCOMPARE(m_box->objectName(), QStringLiteral("LibUi::Checkbox"));
        QCOMPARE(m_box->sizeHint(), QSize(22, 22));
        QCOMPARE(m_box->minimumSizeHint(), QSize(22, 22));
        QCOMPARE(m_box->focusPolicy(), Qt::TabFocus);
        QCOMPARE(m_box->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
        QCOMPARE(m_box->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);

        const QString text = QStringLiteral("Remember me");
        m_box->setText(text);
        // The text is measured in the font the hint is expected to use. Its fractional width is
        // rounded up so that the last glyph is not cut off.
        const int width = static_cast<int>(
            std::ceil(QFontMetricsF(Font().setPixelSize(12).setWeight(QFont::Normal)).horizontalAdvance(text)));
        // A bare box is 22 wide. Text adds its own width and 8 more, hence the 30.
        QCOMPARE(m_box->sizeHint(), QSize(width + 30, 22));
    }

    void signalsOnChangeOnly()
    {
        QSignalSpy toggled(m_box, &Checkbox::toggled);
        QSignalSpy texts(m_box, &Checkbox::textChanged);
        // A new box is unchecked, so this call changes nothing and must stay silent.
        m_box->setChecked(false);
        QCOMPARE(toggled.count(), 0);
        m_box->setChecked(true);
        m_box->setChecked(true);
        QCOMPARE(toggled.count(), 1);
        QCOMPARE(toggled.first().first().toBool(), true);
        m_box->setText(QStringLiteral("A"));
        m_box->setText(QStringLiteral("A"));
        QCOMPARE(texts.count(), 1);
        // Writing the property takes the box from checked to unchecked, which brings the second
        // toggled signal.
        QVERIFY(m_box->setProperty("checked", false));
        QCOMPARE(toggled.count(), 2);
        QCOMPARE(m_box->property("text").toString(), QStringLiteral("A"));
        Checkbox labelled(QStringLiteral("With text"));
        QCOMPARE(labelled.text(), QStringLiteral("With text"));
    }

    void mouseToggles()
    {
        QSignalSpy toggled(m_box, &Checkbox::toggled);
        // No layout sizes the box here. At its hint of 22 by 22 the point (10, 10) lies inside and
        // (40, 40) outside.
        m_box->resize(m_box->sizeHint());
        QTest::mouseClick(m_box, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(m_box->isChecked());
        QTest::mouseClick(m_box, Qt::RightButton, {}, QPoint(10, 10));
        QTest::mousePress(m_box, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(m_box, Qt::LeftButton, {}, QPoint(40, 40)); // released outside
        // Neither the right click nor the press that ended outside has undone the first click,
        // which is why the count below is still 1.
        QVERIFY(m_box->isChecked());
        QCOMPARE(toggled.count(), 1);

        // A disabled box gets no mouse input.
        m_box->setEnabled(false);
        QTest::mouseClick(m_box, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(m_box->isChecked());
    }

    void keysToggleAndEscapeLeaves()
    {
        // hasFocus() is true only in the active window, so the window must be activated before the
        // box takes focus.
        m_window->activateWindow();
        QVERIFY(MaerluneTest::waitForWindowActive(m_window.get()));
        m_box->setFocus(Qt::TabFocusReason);
        QVERIFY(m_box->hasFocus());
        QTest::keyClick(m_box, Qt::Key_Space);
        QVERIFY(m_box->isChecked());
        QTest::keyClick(m_box, Qt::Key_Return);
        QVERIFY(!m_box->isChecked());
        // Qt reports the keypad's Enter under a different key code from Return, so both are tried.
        QTest::keyClick(m_box, Qt::Key_Enter);
        QVERIFY(m_box->isChecked());
        QTest::keyClick(m_box, Qt::Key_A);
        QVERIFY(m_box->isChecked());
        QTest::keyPress(m_box, Qt::Key_Space); // a press alone does nothing
        QVERIFY(m_box->isChecked());
        // The toggle happens on release, so the box keeps its state for as long as the key is
        // held.
        QTest::keyRelease(m_box, Qt::Key_Space);
        QVERIFY(!m_box->isChecked());
        QTest::keyClick(m_box, Qt::Key_Escape);
        QVERIFY(!m_box->hasFocus());
    }

    void colours()
    {
        const ColorPalette& palette = GetPalette();
        m_box->resize(m_box->sizeHint());
        // Unchecked and not hovered, the box shows the muted colour and no accent pixel.
        QVERIFY(contains(m_box->grab().toImage(), palette.txtAlt));
        QVERIFY(!contains(m_box->grab().toImage(), palette.accent));

        // Hovering an unchecked box draws it in the checked colour.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(m_box, &enter);
        QVERIFY(m_box->isHovered());
        QVERIFY(contains(m_box->grab().toImage(), palette.accent));
        QEvent leave(QEvent::Leave);
        // Ends the hover first, so the accent colour found below comes from the checked state.
        QApplication::sendEvent(m_box, &leave);

        m_box->setChecked(true);
        QVERIFY(contains(m_box->grab().toImage(), palette.accent));
        // The box stays checked while disabled, so a missing accent colour shows that disabled
        // outranks checked.
        m_box->setEnabled(false);
        const QImage disabled = m_box->grab().toImage();
        QVERIFY(!contains(disabled, palette.accent));
    }

private:
    std::unique_ptr<QWidget> m_window;
    Checkbox* m_box = nullptr;
};

QTEST_MAIN(CheckboxTest)
#include "tst_checkbox.moc"
