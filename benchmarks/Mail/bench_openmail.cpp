// Opening a stored 200 kB HTML mail from the message list, as the mail page does it: the
// click asks the list for the message and shows it in the message view. Measured in
// interleaved rounds, in one run:
//
//   open:   the mail page's path: the header at once, the details read and parsed on a
//           worker, the body when they are ready;
//   inline: the earlier path, still used where a caller needs the details at once: the
//           details read and parsed on the GUI thread, then the message shown;
//   floor:  the message view's final HTML of the same mail set into a bare web view.
//
// For each: click -> rendered (the body's last words are in the page), the time the click
// itself holds the GUI thread, and the longest the GUI thread did not get to its events
// until the body was rendered. Reported: medians of the rounds, the floor beside them, and
// the ratios click -> rendered / floor. Goals: no block over 50 ms, rendered within 150 ms.
//
//     bench_openmail [rounds]

#include "../BenchFreshStore.h"
#include "../BenchStats.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Database/DatabaseUtils.h"
#include "Database/SqliteCipherDriver.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/EMail.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailManager.h"
#include "Mail/MailTableModel.h"
#include "MailViewForm/MailViewForm.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWebKitWidgets/QWebFrame>
#include <QtWebKitWidgets/QWebView>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace Kestrune::Mail;

namespace {

const QString kMarker = QStringLiteral("closingwordsofthemail");

/// About 200 kB of newsletter HTML: tables, styled paragraphs, links.
QString largeHtml()
{
    QString html = QStringLiteral("<html><head><style>p{margin:4px} td{padding:2px}</style></head><body>");
    int item = 0;
    while (html.size() < 200 * 1024) {
        ++item;
        html += QStringLiteral("<table width=\"100%\"><tr><td style=\"color:#333;font-size:14px\"><b>Item %1</b></td>"
                               "<td><a href=\"https://example.test/item/%1\">Read more</a></td></tr></table>"
                               "<p style=\"font-family:Arial\">Lorem ipsum dolor sit amet, consectetur adipiscing "
                               "elit, sed do eiusmod tempor incididunt ut labore et dolore magna aliqua %1.</p>")
                    .arg(item);
    }
    return html + QStringLiteral("<p>%1</p></body></html>").arg(kMarker);
}

QString detailsOf(const QString& html)
{
    return QStringLiteral("<EMAIL><From realName=\"News\">news@example.test</From><To>me@example.org</To>"
                          "<Subject>Newsletter</Subject><Content-Type>text/html</Content-Type>"
                          "<MIME type=\"text\" subtype=\"html\" charset=\"utf-8\">%1</MIME></EMAIL>")
        .arg(html.toHtmlEscaped());
}

double ms(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Sample
{
    double rendered = -1;
    double click = -1;
    double longestBlock = -1;
};

/// Runs @p click, then the event loop until @p view shows the marker; the times of both and
/// the longest gap between two turns of the event loop meanwhile.
Sample measure(QWebView* view, const std::function<void()>& click)
{
    Sample sample;
    QEventLoop loop;
    bool rendered = false;
    QElapsedTimer timer;
    const auto connection = QObject::connect(view, &QWebView::loadFinished, &loop, [&]() {
        if (!rendered && view->page()->mainFrame()->toPlainText().contains(kMarker)) {
            rendered = true;
            sample.rendered = ms(timer);
            loop.quit();
        }
    });
    // A timer that fires on every turn of the loop: the gaps between its ticks are the
    // times the GUI thread was held by something else.
    QTimer tick;
    tick.setInterval(0);
    QElapsedTimer sinceTick;
    double longest = 0;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&]() {
        longest = std::max(longest, ms(sinceTick));
        sinceTick.restart();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    timer.start();
    sinceTick.start();
    click();
    sample.click = ms(timer);
    longest = std::max(longest, sample.click);
    sinceTick.restart();
    tick.start();
    if (!rendered) {
        loop.exec();
    }
    QObject::disconnect(connection);
    sample.longestBlock = longest;
    return sample;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    LibFontAwesome::InitializeResources();
    ThemeManager::registerResources();
    GuiApplicationSettings::instance()->installApplicationSettings(
        QSharedPointer<QSettings>::create(home.filePath(QStringLiteral("gui.ini")), QSettings::IniFormat));
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 9;

    SqliteCipherDriver::registerDriver();
    QSqlDatabase db
        = QSqlDatabase::addDatabase(QString::fromLatin1(SqliteCipherDriver::DriverName), QStringLiteral("mail"));
    db.setDatabaseName(home.filePath(QStringLiteral("mail.db")));
    db.setConnectOptions(QStringLiteral("QSQLITE_ENABLE_REGEXP"));
    if (!db.open()) {
        std::fprintf(stderr, "cannot open the database\n");
        return 1;
    }
    // Made as the program makes a new store: without its version the mail manager takes it
    // for an old one and its update chain wipes the stored details.
    if (!makeFreshStore(db, QStringLiteral("mail"))) {
        std::fprintf(stderr, "cannot record the store's version\n");
        return 1;
    }
    const QString html = largeHtml();
    {
        MailDbProvider table(db);
        table.prepare();
        auto email = QSharedPointer<EMail>::create(QStringLiteral("INBOX"), Address());
        email->setDetails(detailsOf(html));
        email->setUID(1);
        email->setDateTime(QDateTime(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC));
        email->setObjectState(Kestrune::Environment::osSynced);
        // The row's columns first, then its details, as the mail service stores them.
        if (!table.insert(email) || !table.updateDetails(email)) {
            std::fprintf(stderr, "insert failed\n");
            return 1;
        }
    }
    EmailLocalStorageSystem::instance()->database();
    Kestrune::Environment::XIMSSAgent agent(QSharedPointer<XIMSSConnectionInfo>::create());
    agent.attachPlugin(new MailManager(&agent));
    agent.getPlugin<MailManager>()->setDbEngine(db);

    MailViewForm view;
    view.resize(1200, 900);
    view.show();
    QWebView* mailView = view.findChild<QWebView*>();
    QWebView bare;
    bare.resize(1200, 700);
    bare.show();

    std::vector<double> open, openClick, openBlock, inl, inlClick, inlBlock, floor, floorBlock;
    QString finalHtml;
    for (int round = 0; round < rounds; ++round) {
        // A list just opened, its first page read, for each path: nothing is cached.
        const auto freshModel = [&]() {
            auto* model = MailTableModel::createMailTableModel(&agent, nullptr);
            QEventLoop wait;
            QObject::connect(model, &QAbstractItemModel::dataChanged, &wait, &QEventLoop::quit);
            QObject::connect(model, &MailTableModel::selectFinished, &wait, &QEventLoop::quit);
            QTimer::singleShot(10000, &wait, &QEventLoop::quit);
            while (model->rowCount() == 0 || !model->fetchEmail(model->index(0, 0))) {
                wait.exec();
            }
            return model;
        };
        const auto runOpen = [&]() {
            MailTableModel* model = freshModel();
            QObject::connect(model, &MailTableModel::detailsLoaded, &view, &MailViewForm::presentLoadedDetails);
            view.clearEmailContext();
            const Sample s = measure(mailView, [&]() {
                const auto email = model->fetchEmailForReading(model->index(0, 0));
                if (model->isLoadingDetails(email)) {
                    view.presentHeader(email);
                } else {
                    view.presentEmail(email);
                }
            });
            open.push_back(s.rendered);
            openClick.push_back(s.click);
            openBlock.push_back(s.longestBlock);
            // The floor is given what the view showed, only once the view did show the mail.
            if (s.rendered >= 0) {
                finalHtml = mailView->page()->mainFrame()->toHtml();
            }
            delete model;
        };
        const auto runInline = [&]() {
            MailTableModel* model = freshModel();
            view.clearEmailContext();
            const Sample s
                = measure(mailView, [&]() { view.presentEmail(model->fetchEmailWithDetails(model->index(0, 0))); });
            inl.push_back(s.rendered);
            inlClick.push_back(s.click);
            inlBlock.push_back(s.longestBlock);
            delete model;
        };
        const auto runFloor = [&]() {
            bare.setHtml(QString());
            QApplication::processEvents();
            const Sample s = measure(&bare, [&]() { bare.setHtml(finalHtml.isEmpty() ? html : finalHtml); });
            floor.push_back(s.rendered);
            floorBlock.push_back(s.longestBlock);
        };
        // The order changes from round to round, so that no side always runs on a warm cache.
        if (round % 3 == 0) {
            runOpen();
            runInline();
            runFloor();
        } else if (round % 3 == 1) {
            runFloor();
            runOpen();
            runInline();
        } else {
            runInline();
            runFloor();
            runOpen();
        }
    }
    if (median(open) < 0 || median(inl) < 0 || median(floor) < 0) {
        std::fprintf(stderr, "a mail was never rendered\n");
        return 1;
    }
    std::printf("bench_openmail: a stored %.0f kB HTML mail opened from the list; medians of %d interleaved rounds; "
                "load average %s\n",
        html.toUtf8().size() / 1024.0, rounds, loadAverage().c_str());
    std::printf("  floor (final HTML into a bare web view): rendered %7.1f ms, longest block %6.1f ms\n", median(floor),
        median(floorBlock));
    std::printf("  open (worker reads and parses):  click %6.1f ms, rendered %7.1f ms, longest block %6.1f ms, "
                "ratio rendered / floor %.2f\n",
        median(openClick), median(open), median(openBlock), median(open) / median(floor));
    std::printf("  inline (GUI thread reads and parses): click %6.1f ms, rendered %7.1f ms, longest block %6.1f ms, "
                "ratio rendered / floor %.2f\n",
        median(inlClick), median(inl), median(inlBlock), median(inl) / median(floor));
    std::printf("goals: longest block <= 50 ms, rendered <= 150 ms\n");
    return 0;
}
