// A popup menu on an X11 display of the test's own. Without a compositing manager a
// translucent window shows its see-through pixels black: the menu must then be an
// opaque, square window; once a compositing manager runs, its shadow comes back.

#include "../../../Support/WindowWaits.h"
#include "LibUi/ColorPalette.h"
#include "LibUi/PlatformIntegration.h"
#include "LibUi/PopupMenu.h"
#include "PrivateXvfbMain.h"

#include <QtTest>
#include <QtWidgets>
#include <QtX11Extras/QX11Info>
#include <xcb/xcb.h>

using namespace LibUi;

namespace {

// The screen as the X server shows it (what a person sees), over the popup's frame.
QImage screenOver(const QRect& frame)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// Takes the compositing manager's selection of screen 0, as a compositor does when it starts.
class FakeCompositor
{
public:
    FakeCompositor()
    {
        xcb_connection_t* connection = QX11Info::connection();
        m_window = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_window, QX11Info::appRootWindow(), 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const QByteArray name = QByteArrayLiteral("_NET_WM_CM_S") + QByteArray::number(QX11Info::appScreen());
        xcb_intern_atom_reply_t* atom
            = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, name.size(), name.constData()), nullptr);
        if (atom) {
            xcb_set_selection_owner(connection, m_window, atom->atom, XCB_CURRENT_TIME);
            free(atom);
        }
        xcb_flush(connection);
    }
    ~FakeCompositor()
    {
        xcb_destroy_window(QX11Info::connection(), m_window);
        xcb_flush(QX11Info::connection());
    }
    FakeCompositor(const FakeCompositor&) = delete;
    FakeCompositor& operator=(const FakeCompositor&) = delete;

private:
    xcb_window_t m_window = 0;
};

} // namespace

class tst_PopupMenuOnX11 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutACompositorTheMenuIsOpaqueAndSquare()
    {
        QVERIFY(QX11Info::isPlatformX11());

        // A white window under the menu: what shows around it must be that white.
        QWidget below;
        below.setAutoFillBackground(true);
        QPalette palette = below.palette();
        palette.setColor(QPalette::Window, Qt::white);
        below.setPalette(palette);
        below.setGeometry(0, 0, 600, 400);
        below.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&below));

        PopupMenu menu(&below);
        menu.createAction(QStringLiteral("Delete"));
        menu.createAction(QStringLiteral("Open the profile"));
        menu.popup(QPoint(100, 100));
        QVERIFY(MaerluneTest::waitForWindowExposed(&menu));

        const QRgb background = GetPalette().bgMedium.rgb();
        const QColor lineColor = GetPalette().fgLine;
        const qreal alpha = lineColor.alphaF();
        const QRgb line = qRgb(int(qRed(background) * (1 - alpha) + lineColor.red() * alpha),
            int(qGreen(background) * (1 - alpha) + lineColor.green() * alpha),
            int(qBlue(background) * (1 - alpha) + lineColor.blue() * alpha));
        const QRect frame = menu.frameGeometry();
        QImage shown;
        // The window is drawn some time after it is exposed: wait for its background.
        const QPoint inside = menu.rectWithoutShadow().topLeft() + QPoint(menu.rectWithoutShadow().width() / 2, 4 + 2);
        QTRY_VERIFY((shown = screenOver(frame.adjusted(-2, -2, 2, 2)), distance(shown.pixel(inside), background) < 12));
        // Every edge and corner of the window is the menu's line over its background, nowhere
        // black; just outside it the window below shows.
        const QList<QPoint> edges { { 2, 2 }, { shown.width() - 3, 2 }, { 2, shown.height() - 3 },
            { shown.width() - 3, shown.height() - 3 }, { shown.width() / 2, 2 }, { 2, shown.height() / 2 } };
        for (const QPoint& edge : edges) {
            const QRgb pixel = shown.pixel(edge);
            QVERIFY2(distance(pixel, line) < 40,
                qPrintable(QStringLiteral("(%1, %2) is %3").arg(edge.x()).arg(edge.y()).arg(pixel, 0, 16)));
        }
        QCOMPARE(shown.pixel(0, shown.height() / 2), QColor(Qt::white).rgb());
        QCOMPARE(shown.pixel(shown.width() / 2, 0), QColor(Qt::white).rgb());
        QVERIFY(!PlatformIntegration::Instance()->doesSupportTransparency());
        QCOMPARE(menu.rectWithoutShadow(), menu.rect());
        menu.hide();
    }

    void onceACompositorRunsTheShadowComesBack()
    {
        {
            const FakeCompositor compositor;
            QTRY_VERIFY(PlatformIntegration::Instance()->doesSupportTransparency());
            PopupMenu menu;
            QVERIFY(menu.shadowMargin() > 0);
            QVERIFY(menu.testAttribute(Qt::WA_TranslucentBackground));
        }
        // The compositor gone, menus made afterwards are opaque again.
        QTRY_VERIFY(!PlatformIntegration::Instance()->doesSupportTransparency());
        PopupMenu menu;
        QCOMPARE(menu.shadowMargin(), 0);
        QVERIFY(!menu.testAttribute(Qt::WA_TranslucentBackground));
    }
};

int main(int argc, char* argv[])
{
    return TestSupport::runOnPrivateXvfb<tst_PopupMenuOnX11>(argc, argv);
}

#include "tst_popupmenuonx11.moc"
