/*
 * Feeds the mail view hostile HTML, clicks, wheel events and settings, and checks what reaches the
 * network, the owner and the screen. The network tests swap in a recording access manager, which
 * separates requests the page asked for from those passed on, while a loopback host counts real
 * connections. Page loads may finish at once or later, so a signal spy is set up before a load
 * starts and is waited on only if it is still empty. Zoom and colour scheme travel through the
 * shared application settings, so a view's starting state depends on what was stored before it was
 * built.
 */
#include "../../../Support/WindowWaits.h"
#include "LoopbackHostBody.h"

#include "Application/Settings/GuiApplicationSettings.h"
#include "WebView/MailNetworkAccessManager.h"
#include "WebView/WebView.h"

#include <LibUi/PopupMenu.h>

#include <QtCore/QSettings>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtNetwork/QNetworkRequest>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWebKit/QWebElement>
#include <QtWebKit/QWebSettings>
#include <QtWebKitWidgets/QWebFrame>
#include <QtWidgets/QAction>

namespace {

/// The page's network access with a record of what it was asked for and of what
/// it let out to the network.
class RecordingNetworkAccessManager : public MailNetworkAccessManager
{
public:
    using MailNetworkAccessManager::MailNetworkAccessManager;

    // Addresses of all requests the page made, whether or not they were let out.
    QList<QUrl> asked;
    // Addresses that got as far as passOn; for a blocked message this stays empty while asked may
    // not.
    QList<QUrl> passed;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* data) override
    {
        // Recorded before the base class decides, so a refused request is counted too.
        asked.append(request.url());
        return MailNetworkAccessManager::createRequest(operation, request, data);
    }
    QNetworkReply* passOn(Operation operation, const QNetworkRequest& request, QIODevice* data) override
    {
        passed.append(request.url());
        return MailNetworkAccessManager::passOn(operation, request, data);
    }
};

// A view with the recording manager in place. The manager's initialiser calls view.page(), so view
// has to stay declared before network.
struct View
{
    WebView view;
    RecordingNetworkAccessManager* network = new RecordingNetworkAccessManager(view.page());

    View()
    {
        // Qt does not support changing the manager once the page has used it, so it is replaced
        // here, before any HTML is set.
        view.page()->setNetworkAccessManager(network);
        view.resize(600, 400);
    }

    // Returns whether loadFinished arrived within five seconds, not whether the load succeeded.
    // The spy exists before setHtml because the signal may come during that call, and waiting
    // afterwards would then time out.
    bool show(const QString& html)
    {
        QSignalSpy loaded(&view, &QWebView::loadFinished);
        view.setHtml(html);
        return !loaded.isEmpty() || loaded.wait(5000);
    }
    QWebFrame* frame() const { return view.page()->mainFrame(); }
    // Gives whole addresses rather than bare host names, so a failed comparison prints exactly
    // what got out.
    QStringList passedHosts() const
    {
        QStringList hosts;
        for (const QUrl& url : network->passed) {
            hosts.append(url.toString());
        }
        return hosts;
    }
};

/// The engine keeps the zoom as a float.
bool sameZoom(qreal a, qreal b)
{
    // A factor such as 1.1 comes back from a float as about 1.10000002. The tolerance absorbs that
    // and is still far below the 0.1 zoom step.
    return qAbs(a - b) < 1e-4;
}

// Sends one vertical wheel event; a delta of 120 is one notch of an ordinary wheel. sendEvent
// delivers it before returning, so callers can read the zoom factor straight away.
void wheel(QWidget* widget, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPointF position(10, 10);
    QWheelEvent event(position, QPointF(widget->mapToGlobal(position.toPoint())), QPoint(), QPoint(0, delta),
        Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

class TestWebView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Has to come before the first view is built, since the zoom and style tests expect a new
        // view to pick up values stored here.
        GuiApplicationSettings::instance()->installApplicationSettings(QSharedPointer<QSettings>::create(
            QDir::home().filePath(QStringLiteral("settings.ini")), QSettings::IniFormat));
    }

    void pageRunsNoScriptOrPlugins()
    {
        WebView view;
        const QWebSettings* config = view.page()->settings();
        QVERIFY(!config->testAttribute(QWebSettings::JavascriptEnabled));
        QVERIFY(!config->testAttribute(QWebSettings::PluginsEnabled));
        QVERIFY(!config->testAttribute(QWebSettings::JavaEnabled));
        QVERIFY(!config->testAttribute(QWebSettings::DnsPrefetchEnabled));
        // With this policy a click emits linkClicked instead of navigating, which the clicked link
        // test relies on.
        QCOMPARE(view.page()->linkDelegationPolicy(), QWebPage::DelegateAllLinks);
        // Needs a plain WebView, because the View helper puts its own manager into the page.
        QVERIFY(view.mailNetworkAccessManager());
    }

    void hostileBodyLoadsNothingRemote_data()
    {
        // Each row names the remote address through a different HTML or CSS feature, since the
        // engine fetches them by different routes. Where a row uses the marker twice, a single arg
        // call fills both.
        QTest::addColumn<QString>("html");
        // %1 is an address on the remote host.
        QTest::newRow("image") << "<img src='%1'>";
        QTest::newRow("image set") << "<img srcset='%1 2x'>";
        QTest::newRow("background attribute") << "<body background='%1'>x</body>";
        QTest::newRow("style background") << "<div style=\"background:url('%1')\">x</div>";
        QTest::newRow("style sheet link") << "<link rel=stylesheet href='%1'>";
        QTest::newRow("import") << "<style>@import url('%1');</style>";
        QTest::newRow("font face")
            << "<style>@font-face{font-family:x;src:url('%1')}</style><p style='font-family:x'>a</p>";
        QTest::newRow("iframe") << "<iframe src='%1'></iframe>";
        QTest::newRow("object") << "<object data='%1' type='text/html'></object>";
        QTest::newRow("embed") << "<embed src='%1' type='application/x-shockwave-flash'>";
        QTest::newRow("video poster") << "<video poster='%1' src='%1'></video>";
        QTest::newRow("audio") << "<audio src='%1' autoplay></audio>";
        QTest::newRow("input image") << "<input type=image src='%1'>";
        QTest::newRow("script source") << "<script src='%1'></script>";
        // Zero seconds makes the refresh a second load right after the first, which is why the
        // test goes on watching after show returns.
        QTest::newRow("meta refresh") << "<meta http-equiv=refresh content='0;url=%1'>";
        // The image address is relative and becomes remote only once it is resolved against the
        // base element.
        QTest::newRow("base and relative image") << "<base href='%1/'><img src='pixel.gif'>";
        QTest::newRow("svg image") << "<svg><image xlink:href='%1' width=10 height=10/></svg>";
        QTest::newRow("prefetch") << "<link rel=prefetch href='%1'><link rel=dns-prefetch href='%1'>";
    }

    void hostileBodyLoadsNothingRemote()
    {
        QFETCH(QString, html);
        LoopbackHost host;
        View view;
        QSignalSpy started(view.frame(), &QWebFrame::loadStarted);
        QVERIFY(view.show(html.arg(host.url(QStringLiteral("track")))));
        // A refresh would start a second load; give it the chance to, and let it end.
        started.clear();
        QSignalSpy finished(view.frame(), &QWebFrame::loadFinished);
        // Rows without a refresh wait out the full 300 ms here, as nothing else starts a load.
        if (started.wait(300)) {
            QVERIFY(!finished.isEmpty() || finished.wait(5000));
        }
        // The two checks complement each other: the first catches a request let out even if it
        // never connected, the second a connection made without going through the recording
        // manager.
        QCOMPARE(view.passedHosts(), QStringList());
        QCOMPARE(host.connections(), 0);
    }

    void remoteContentLoadsOnlyWhenAskedForThatMessage()
    {
        LoopbackHost host;
        View view;
        QSignalSpy blocked(&view.view, &WebView::remoteContentBlocked);
        // The two-argument arg fills both markers in one pass, so a percent sign in the first
        // address cannot be taken for a marker.
        const QString html = QStringLiteral("<img src='%1'><img src='%2'>")
                                 .arg(host.url(QStringLiteral("one")), host.url(QStringLiteral("two")));

        QVERIFY(view.show(html));
        QCOMPARE(blocked.size(), 1); // once per message, not per request
        QCOMPARE(view.network->asked.size(), 2);
        QCOMPARE(host.connections(), 0);
        QVERIFY(!view.view.remoteContentAllowed());

        // Created after the blocked load has ended, so the signal waited for belongs to the load
        // that loadRemoteContent starts.
        QSignalSpy loaded(&view.view, &QWebView::loadFinished);
        view.view.loadRemoteContent();
        QVERIFY(loaded.wait(5000));
        // Keeps the event loop running until the host has recorded both requests. The host's list
        // is never cleared, so it must still hold two entries at the end of the test.
        QTRY_COMPARE(host.requests().size(), 2);
        QVERIFY(view.view.remoteContentAllowed());

        // The next message starts blocked again.
        blocked.clear();
        QVERIFY(view.show(QStringLiteral("<img src='%1'>").arg(host.url(QStringLiteral("three")))));
        QCOMPARE(blocked.size(), 1);
        QVERIFY(!view.view.remoteContentAllowed());
        QCOMPARE(host.requests().size(), 2);
    }

    void contentWithABaseAddressShows()
    {
        View view;
        QSignalSpy loaded(&view.view, &QWebView::loadFinished);
        // The base address is remote although the content is local. Finding the element proves
        // that blocking remote addresses does not block the document itself.
        view.view.setHtml(QStringLiteral("<p id=p>shown</p>"), QUrl(QStringLiteral("https://mail.example.com/base/")));
        QVERIFY(!loaded.isEmpty() || loaded.wait(5000));
        QVERIFY(!view.frame()->findFirstElement(QStringLiteral("#p")).isNull());

        // Also when the owner goes to the frame directly.
        loaded.clear();
        // This call does not pass through the view's own setHtml, so nothing done there can help
        // the content to show.
        view.frame()->setHtml(QStringLiteral("<p id=q>shown</p>"), QUrl(QStringLiteral("https://mail.example.com/b/")));
        QVERIFY(!loaded.isEmpty() || loaded.wait(5000));
        QVERIFY(!view.frame()->findFirstElement(QStringLiteral("#q")).isNull());
    }

    void accountMessagePartsLoad()
    {
        LoopbackHost host;
        View view;
        // Addresses below this one count as parts of the account's own message. The image
        // therefore loads without loadRemoteContent, even though it comes from the same kind of
        // host that is blocked elsewhere.
        view.view.setMessagePartUrl(QUrl(host.url(QStringLiteral("Session/s1/MIME/"))));
        QVERIFY(
            view.show(QStringLiteral("<img src='%1'>").arg(host.url(QStringLiteral("Session/s1/MIME/INBOX/7-2-B")))));
        QTRY_COMPARE(host.requests(), QStringList { QStringLiteral("GET /Session/s1/MIME/INBOX/7-2-B HTTP/1.1") });
    }

    // Most rows change one piece of the permitted address, https on port 9100 below
    // /Session/s1/MIME/, so a failing row points to the piece that was not compared.
    void messagePartAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("part") << "https://mail.example.com:9100/Session/s1/MIME/INBOX/7-2-B" << true;
        // Host names are case-insensitive, so this is the same address.
        QTest::newRow("host case") << "https://MAIL.example.com:9100/Session/s1/MIME/INBOX/7-2-B" << true;
        QTest::newRow("other session") << "https://mail.example.com:9100/Session/s2/MIME/INBOX/7-2-B" << false;
        QTest::newRow("climbing out") << "https://mail.example.com:9100/Session/s1/MIME/../sync" << false;
        // %2E%2E is an encoded pair of dots, so this path leaves the MIME folder just as the row
        // above does.
        QTest::newRow("encoded climb") << "https://mail.example.com:9100/Session/s1/MIME/%2E%2E/sync" << false;
        QTest::newRow("other port") << "https://mail.example.com:9101/Session/s1/MIME/INBOX/7-2-B" << false;
        QTest::newRow("other scheme") << "http://mail.example.com:9100/Session/s1/MIME/INBOX/7-2-B" << false;
        // The permitted host name is only the beginning of this one, so comparing the start of the
        // text would not be enough.
        QTest::newRow("other host") << "https://mail.example.com.evil.net:9100/Session/s1/MIME/INBOX/7-2-B" << false;
        QTest::newRow("user info") << "https://x@mail.example.com:9100/Session/s1/MIME/INBOX/7-2-B" << false;
        // MIMEX begins with MIME but is another folder; the match has to end at the slash.
        QTest::newRow("prefix only") << "https://mail.example.com:9100/Session/s1/MIMEX/a" << false;
        QTest::newRow("file") << "file:///Session/s1/MIME/x" << false;
    }

    void messagePartAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        MailNetworkAccessManager network;
        QVERIFY(!network.isMessagePart(QUrl(url))); // nothing before the address is known
        network.setMessagePartUrl(QUrl(QStringLiteral("https://mail.example.com:9100/Session/s1/MIME/")));
        QCOMPARE(network.isMessagePart(QUrl(url)), allowed);
    }

    void scriptDoesNotRun_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("script element") << "<script>document.title='ran'</script>";
        QTest::newRow("load handler") << "<body onload=\"document.title='ran'\">x</body>";
        // "data:x" is not an image, so loading it fails and would trigger the handler.
        QTest::newRow("error handler") << "<img src='data:x' onerror=\"document.title='ran'\">";
        QTest::newRow("svg script") << "<svg><script>document.title='ran'</script></svg>";
        QTest::newRow("iframe with script")
            << "<iframe src=\"data:text/html,<script>parent.document.title='ran'</script>\"></iframe>";
        // No script is involved here: following the refresh would replace the document and, with
        // it, the title.
        QTest::newRow("refresh to a data document")
            << "<meta http-equiv=refresh content=\"0;url=data:text/html,<title>ran</title>\">";
        QTest::newRow("refresh to script")
            << "<meta http-equiv=refresh content=\"0;url=javascript:document.title='ran'\">";
    }

    void scriptDoesNotRun()
    {
        QFETCH(QString, html);
        View view;
        // The title is the marker: a script that runs or a document that replaces this one would
        // turn "kept" into "ran".
        QVERIFY(view.show(QStringLiteral("<title>kept</title>") + html));
        QSignalSpy started(view.frame(), &QWebFrame::loadStarted);
        // Stricter than the remote content test, which tolerates a second load as long as nothing
        // is fetched; here none may start.
        QVERIFY(!started.wait(300));
        QCOMPARE(view.frame()->title(), QStringLiteral("kept"));
    }

    void clickedLinkGoesToTheOwnerAndIsNotFollowed_data()
    {
        QTest::addColumn<QString>("href");
        QTest::newRow("web") << "https://example.com/page";
        QTest::newRow("script") << "javascript:document.title='ran'";
        QTest::newRow("file") << "file:///etc/passwd";
    }

    // Web and file links are both handed to the owner unchanged, whatever their scheme, and the
    // page stays where it is. A script link reaches nobody.
    void clickedLinkGoesToTheOwnerAndIsNotFollowed()
    {
        QFETCH(QString, href);
        View view;
        view.view.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&view.view));
        // Block display with a fixed size gives the link a known rectangle, so the centre computed
        // below is sure to hit it.
        QVERIFY(view.show(QStringLiteral("<title>kept</title><a id=a href=\"%1\" style='display:block;width:200px;"
                                         "height:50px'>link</a>")
                              .arg(href)));
        QSignalSpy clicked(&view.view, &QWebView::linkClicked);
        QSignalSpy started(view.frame(), &QWebFrame::loadStarted);
        const QPoint centre = view.frame()->findFirstElement(QStringLiteral("#a")).geometry().center();
        QTest::mouseClick(&view.view, Qt::LeftButton, Qt::NoModifier, centre);
        if (href.startsWith(QLatin1String("javascript:"))) {
            // With script off the engine drops such a link before it is delegated.
            QVERIFY(!started.wait(300));
            QCOMPARE(clicked.size(), 0);
        } else {
            QTRY_COMPARE(clicked.size(), 1);
            QCOMPARE(clicked.first().first().toUrl(), QUrl(href));
        }
        QCOMPARE(started.size(), 0);
        QCOMPARE(view.frame()->title(), QStringLiteral("kept"));
        // Setting the HTML asks for nothing by itself, so any entry here would come from the
        // click.
        QVERIFY(view.network->asked.isEmpty());
    }

    void controlWheelZoomsInSteps()
    {
        WebView view;
        // Set explicitly because a new view starts from the stored factor, which need not be 1.0.
        view.setZoomFactor(1.0);
        wheel(&view, 120, Qt::ControlModifier);
        QVERIFY(sameZoom(view.zoomFactor(), 1.1));
        wheel(&view, -120, Qt::ControlModifier);
        wheel(&view, -120, Qt::ControlModifier);
        QVERIFY(sameZoom(view.zoomFactor(), 0.9));
        // A wheel event without vertical movement must not count as a step in either direction.
        wheel(&view, 0, Qt::ControlModifier);
        QVERIFY(sameZoom(view.zoomFactor(), 0.9));
        wheel(&view, 120, Qt::NoModifier);
        QVERIFY(sameZoom(view.zoomFactor(), 0.9));

        // The limits are checked before a step, so a step can pass them once.
        view.setZoomFactor(3.95);
        wheel(&view, 120, Qt::ControlModifier);
        QVERIFY(sameZoom(view.zoomFactor(), 4.05));
        // At 3.95 a step was still allowed and gave 4.05; from 4.05 the next one is refused, so
        // the factor stays.
        wheel(&view, 120, Qt::ControlModifier);
        QVERIFY(sameZoom(view.zoomFactor(), 4.05));
        // At the lower end a step down is refused outright instead of reaching 0.1.
        view.setZoomFactor(0.2);
        wheel(&view, -120, Qt::ControlModifier);
        QVERIFY(sameZoom(view.zoomFactor(), 0.2));
    }

    // A closing view stores its factor and a new one starts from it. Here second stores 2.0, then
    // first stores 1.5 over it, so 1.5 is what remains.
    void lastViewClosedDecidesTheZoom()
    {
        {
            WebView first;
            WebView second;
            first.setZoomFactor(1.5);
            second.setZoomFactor(2.0);
            // "second" goes first (reverse order of construction).
        }
        // The temporary view is destroyed at the end of this statement, before 4.1 is stored
        // below, so it cannot overwrite that value.
        QVERIFY(sameZoom(WebView().zoomFactor(), 1.5));

        GuiApplicationSettings::instance()->setValue(QStringLiteral("WebView/ZoomFactor"), 4.1);
        WebView outOfRange;
        // A stored factor beyond the limit is replaced by 1.0 rather than cut back to the nearest
        // allowed value.
        QVERIFY(sameZoom(outOfRange.zoomFactor(), 1.0));
    }

    void styleFollowsTheColourScheme_data()
    {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("light") << 0 << "qrc:/Resources/Styles/WebViewStyleReader.qss";
        QTest::newRow("dark") << 1 << "qrc:/Resources/Styles/WebViewDarkStyleReader.qss";
        // 5 has no sheet of its own, so it shows the fallback.
        QTest::newRow("other") << 5 << "qrc:/Resources/Styles/WebViewStyle.qss";
    }

    void styleFollowsTheColourScheme()
    {
        QFETCH(int, scheme);
        QFETCH(QString, sheet);
        // Stored before the view is built, since the sheet is checked right after construction.
        GuiApplicationSettings::instance()->setValue(QStringLiteral("SettingsWidget/Style"), scheme);
        WebView view;
        QCOMPARE(view.page()->settings()->userStyleSheetUrl(), QUrl(sheet));
        // QFile does not understand qrc addresses. The path "/Resources/..." with a colon in front
        // is the resource name it can open.
        QVERIFY(QFile::exists(QUrl(sheet).path().prepend(QLatin1Char(':'))));
        // Puts the light scheme back for the tests that follow.
        GuiApplicationSettings::instance()->setValue(QStringLiteral("SettingsWidget/Style"), 0);
    }

    // Qt paints nothing beneath the view (QWebView marks it opaque), so every pixel of its
    // rectangle must be its own. At a fractional scale (1.0417, a 100 dpi screen) the page's
    // edges fall between pixels and the engine draws them antialiased: there the pixels
    // kept part of what they held before, such as a former layout's lines and text.
    void coversItsWholeRectangleAtAFractionalScale()
    {
        WebView view;
        const QColor page(0x21, 0x2e, 0x37);
        QPalette palette = view.palette();
        // The palette base and the HTML background share one colour, so the expected pixel is the
        // same whichever of them fills an edge.
        palette.setColor(QPalette::Base, page);
        view.setPalette(palette);
        view.resize(200, 100);
        QSignalSpy loaded(&view, &QWebView::loadFinished);
        view.setHtml(QStringLiteral("<html style=\"background-color: %1\"><body></body></html>").arg(page.name()));
        QVERIFY(!loaded.isEmpty() || loaded.wait(5000));

        // Magenta stands for what the window held before; the view's edges start at 5.21.
        QImage image(220, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::magenta);
        {
            QPainter painter(&image);
            painter.scale(1.0417, 1.0417);
            // DrawChildren alone leaves out DrawWindowBackground, so render does not fill the area
            // first and hide pixels the view failed to cover.
            view.render(&painter, QPoint(5, 5), QRegion(), QWidget::DrawChildren);
        }
        // The points are the top edge, the left edge, their corner and the inside. An offset of 5
        // scales to 5.21, so pixel 5 is only about 79 percent covered. If magenta showed through
        // there, red would rise from 33 to about 80, far outside the tolerance of 2.
        for (const QPoint& at : { QPoint(100, 5), QPoint(5, 60), QPoint(5, 5), QPoint(100, 60) }) {
            const QColor shown = image.pixelColor(at);
            QVERIFY2(qAbs(shown.red() - page.red()) <= 2 && qAbs(shown.green() - page.green()) <= 2
                    && qAbs(shown.blue() - page.blue()) <= 2,
                qPrintable(QStringLiteral("%1 at %2,%3").arg(shown.name()).arg(at.x()).arg(at.y())));
        }
    }

    void imageNames_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::newRow("png with part id") << "https://h/MIME/INBOX/1/photo.png@part-2"
                                          << "photo.png";
        // The name before the at sign has no suffix, so the one after it is used and the rest of
        // that part is dropped.
        QTest::newRow("suffix only after the at sign") << "https://h/x/photo@part.png"
                                                       << "photo.png";
        QTest::newRow("no suffix") << "https://h/x/picture"
                                   << "picture.png";
        QTest::newRow("encoded name") << "https://h/x/my%20photo.jpg"
                                      << "my photo.jpg";
        // Cutting at this sign would leave an empty name, so a leading one counts as part of the
        // name.
        QTest::newRow("leading at sign kept") << "https://h/x/@me.gif"
                                              << "@me.gif";
        // A suffix that is not an image type is kept but followed by ".png", so the saved name
        // always ends as an image. The unknown suffix below is treated alike.
        QTest::newRow("not an image type") << "https://h/x/run.desktop"
                                           << "run.desktop.png";
        QTest::newRow("unknown suffix") << "https://h/x/photo.zzq"
                                        << "photo.zzq.png";
    }

    void imageNames()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        QCOMPARE(WebView::imageFileName(QUrl(url)), name);
    }

    void contextMenuLeavesThePageActionsAlone()
    {
        WebView view;
        view.updateWebViewActions();
        QCOMPARE(view.pageAction(QWebPage::OpenImageInNewWindow)->text(), QStringLiteral("Open Image"));
        QCOMPARE(view.pageAction(QWebPage::SelectAll)->text(), QStringLiteral("Select All"));
        // A QPointer becomes null when its object is deleted, which makes it possible to test
        // whether the action outlived the menu.
        QPointer<QAction> copy = view.pageAction(QWebPage::Copy);
        // The second round builds a menu after the first was deleted, so it would also expose
        // actions that went away with the first.
        for (int round = 0; round < 2; ++round) {
            LibUi::PopupMenu* menu = view.createContextMenu();
            QVERIFY(menu);
            const QList<QAction*> actions = menu->actions();
            QVERIFY(!actions.contains(view.pageAction(QWebPage::Reload)));
            QVERIFY(!actions.contains(view.pageAction(QWebPage::OpenLink)));
            delete menu;
            QVERIFY(copy); // the page's actions survive the menu
        }
    }
};

// The tests need widgets, and QTEST_MAIN creates the QApplication for them before running the
// slots. The moc output is included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestWebView)
#include "tst_webview.moc"
