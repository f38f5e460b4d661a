// Hostile mail against the GUI thread: how long reading a message's details and showing
// it in the message view block the interface, for a message of 80 nested forwarded
// messages (about 800 kB) and one of 10,000 parts. The floor is the same work for a plain
// message of the same size (one text part), measured in the same run; rounds of the cases
// and the floor are interleaved. "show" runs from presenting the message until its body is
// set into the view (a large body is prepared on a worker meanwhile, and the GUI thread is
// free). Reported: the median of each case's rounds, the floor's, and the ratio
// case / floor; and for "show" the longest block of the GUI thread (the longest gap between
// two ticks of a 1 ms timer on it while the message is presented; goal: under 100 ms), the
// worst of the rounds, beside the floor's. The presentation ends when the body is set and the
// attachment strip holds a tile for every attachment it counts (the tiles beyond the first
// screenful are made a batch per turn), and the turn after it (their paint) is over. Beside
// it, the same message with the strip's tiles all made in the step that presents it (as the
// strip did before its batches): "tiles at once". Last, a plain message of 2 MB of ordinary
// lines, shown the same way: its time to the last piece in the view and its longest block.
//
//     bench_hostilemail [rounds]

#include "../BenchStats.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"
#include "Mail/EMail.h"
#include "MailViewForm/MailViewForm.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using Kestrune::Mail::EMail;

namespace {

/// The largest of @p values; 0 when there are none.
double worst(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

QString nestedForwards(int levels, int padding)
{
    const QString text(padding, QLatin1Char('x'));
    QString xml = QStringLiteral("<MIME type=\"text\" subtype=\"plain\">last</MIME>");
    for (int level = levels; level >= 1; --level) {
        xml = QStringLiteral("<EMail><From realName=\"Sender %1\">s%1@example.test</From><Subject>Level %1</Subject>"
                             "<MIME type=\"multipart\" subtype=\"mixed\"><MIME type=\"text\" subtype=\"plain\" "
                             "partID=\"1\">%2</MIME><MIME type=\"message\" subtype=\"rfc822\" partID=\"2\" "
                             "disposition=\"attachment\">%3</MIME></MIME></EMail>")
                  .arg(level)
                  .arg(text, xml);
    }
    return QStringLiteral("<EMAIL") + xml.mid(6, xml.size() - 6 - 8) + QStringLiteral("</EMAIL>");
}

QString manyParts(int count)
{
    QString xml = QStringLiteral("<EMAIL><From>bulk@example.test</From><Subject>Parts</Subject>"
                                 "<MIME type=\"multipart\" subtype=\"mixed\">");
    for (int i = 0; i < count; ++i) {
        switch (i % 3) {
        case 0:
            xml += QStringLiteral("<MIME type=\"text\" subtype=\"plain\" partID=\"%1\">Part %1</MIME>").arg(i + 1);
            break;
        case 1:
            xml += QStringLiteral(
                "<MIME type=\"text\" subtype=\"html\" partID=\"%1\">&lt;p&gt;Part %1&lt;/p&gt;</MIME>")
                       .arg(i + 1);
            break;
        default:
            xml += QStringLiteral("<MIME type=\"application\" subtype=\"octet-stream\" partID=\"%1\" "
                                  "disposition=\"attachment\" Disposition-filename=\"file %1.bin\" "
                                  "estimatedSize=\"10\"/>")
                       .arg(i + 1);
        }
    }
    return xml + QStringLiteral("</MIME></EMAIL>");
}

QString plainOfSize(int size)
{
    return QStringLiteral("<EMAIL><From>plain@example.test</From><Subject>Plain</Subject><MIME type=\"text\" "
                          "subtype=\"plain\">%1</MIME></EMAIL>")
        .arg(QString(size, QLatin1Char('y')));
}

/// A plain message of @p size characters of ordinary lines (72 characters and a line end).
QString plainLinesOfSize(int size)
{
    QString text;
    text.reserve(size + 80);
    int line = 0;
    while (text.size() < size) {
        text += QStringLiteral("Line %1 of a long plain message, as a mailing list digest has them.").arg(++line, 5);
        text += QLatin1Char('\n');
    }
    return QStringLiteral("<EMAIL><From>plain@example.test</From><Subject>Plain</Subject><MIME type=\"text\" "
                          "subtype=\"plain\">%1</MIME></EMAIL>")
        .arg(text);
}

double milliseconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

QSharedPointer<EMail> parsed(const QString& xml)
{
    // Each its own message: the view keeps nothing of one for the next.
    static qint64 iid = 0;
    auto email = QSharedPointer<EMail>::create();
    email->setDetails(xml);
    email->setIID(++iid);
    email->setObjectState(Kestrune::Environment::osIgnoreSync);
    return email;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    LibFontAwesome::InitializeResources();
    ThemeManager::registerResources();
    QTemporaryDir folder;
    GuiApplicationSettings::instance()->installApplicationSettings(
        QSharedPointer<QSettings>::create(folder.filePath(QStringLiteral("gui.ini")), QSettings::IniFormat));
    const int rounds = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 5;

    struct Case
    {
        const char* name;
        QString xml;
        QString floor;
        std::vector<double> parse;
        std::vector<double> parseFloor;
        std::vector<double> show;
        std::vector<double> showFloor;
        std::vector<double> showAtOnce {};
        std::vector<double> blocks {};
        std::vector<double> blocksFloor {};
        std::vector<double> blocksAtOnce {};
    };
    Case cases[] = { { "80 nested forwards", nestedForwards(80, 9000), {}, {}, {}, {}, {} },
        { "10,000 parts", manyParts(10000), {}, {}, {}, {}, {} } };
    for (Case& c : cases)
        c.floor = plainOfSize(c.xml.size());

    MailViewForm view;
    view.resize(1000, 800);
    view.show();
    auto* strip = view.findChild<AttachmentsContainerWidget*>(QStringLiteral("attachmentsWidget"));
    if (!strip) {
        std::fprintf(stderr, "bench_hostilemail: the view has no attachment strip\n");
        return 1;
    }
    // The GUI thread's longest block while a message is presented: the longest gap between
    // two ticks of a timer that asks to run every millisecond.
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(1);
    QElapsedTimer sinceTick;
    double longestGap = 0;
    QObject::connect(&ticks, &QTimer::timeout, [&]() {
        longestGap = std::max(longestGap, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    // Presents @p email and waits until its body is in the view and the strip holds a tile
    // for each attachment it counts; @p tilesAtOnce makes them all in the presenting step.
    const auto present = [&](const QSharedPointer<EMail>& email, bool tilesAtOnce) {
        longestGap = 0;
        sinceTick.start();
        ticks.start();
        bool shown = false;
        QEventLoop loop;
        const auto tilesMade = [&]() { return strip->tiles().size() == strip->countAttachments(); };
        const auto connection = QObject::connect(&view, &MailViewForm::bodyShown, &loop, [&]() {
            shown = true;
            if (tilesMade())
                loop.quit();
        });
        const auto tilesConnection = QObject::connect(strip, &AttachmentsContainerWidget::readTilesMade, &loop, [&]() {
            if (shown)
                loop.quit();
        });
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        view.presentEmail(email);
        if (tilesAtOnce)
            strip->finishReadTiles();
        if (!shown || !tilesMade()) {
            loop.exec();
        }
        QObject::disconnect(connection);
        QObject::disconnect(tilesConnection);
        // The turn that paints what the last step made.
        QCoreApplication::processEvents();
        ticks.stop();
        longestGap = std::max(longestGap, sinceTick.nsecsElapsed() / 1e6);
    };
    for (int round = 0; round < rounds; ++round) {
        for (Case& c : cases) {
            QSharedPointer<EMail> hostile;
            QSharedPointer<EMail> plain;
            c.parse.push_back(milliseconds([&] { hostile = parsed(c.xml); }));
            c.parseFloor.push_back(milliseconds([&] { plain = parsed(c.floor); }));
            c.show.push_back(milliseconds([&] { present(hostile, false); }));
            c.blocks.push_back(longestGap);
            QCoreApplication::processEvents();
            c.showFloor.push_back(milliseconds([&] { present(plain, false); }));
            c.blocksFloor.push_back(longestGap);
            QCoreApplication::processEvents();
            const QSharedPointer<EMail> again = parsed(c.xml);
            c.showAtOnce.push_back(milliseconds([&] { present(again, true); }));
            c.blocksAtOnce.push_back(longestGap);
            QCoreApplication::processEvents();
        }
    }
    // A 2 MB plain message of ordinary lines: no block of the GUI thread over 50 ms wanted.
    const QString longPlain = plainLinesOfSize(2 * 1024 * 1024);
    std::vector<double> plainShow, plainBlocks;
    for (int round = 0; round < rounds; ++round) {
        const QSharedPointer<EMail> plain = parsed(longPlain);
        plainShow.push_back(milliseconds([&] { present(plain, false); }));
        plainBlocks.push_back(longestGap);
        QCoreApplication::processEvents();
    }
    std::printf("bench_hostilemail: medians of %d interleaved rounds (load average %s); ratio = case / floor (plain "
                "message of the same size)\n",
        rounds, loadAverage().c_str());
    for (const Case& c : cases) {
        std::printf("%-20s read details %8.1f ms (floor %7.1f ms, ratio %5.1f)   show %8.1f ms (floor %7.1f ms, "
                    "ratio %5.1f)\n",
            c.name, median(c.parse), median(c.parseFloor), median(c.parse) / median(c.parseFloor), median(c.show),
            median(c.showFloor), median(c.show) / median(c.showFloor));
        std::printf("%-20s longest GUI block while shown: median %.1f ms, worst %.1f ms of %d rounds (floor median "
                    "%.1f, worst %.1f ms; goal under 100 ms)\n",
            c.name, median(c.blocks), worst(c.blocks), rounds, median(c.blocksFloor), worst(c.blocksFloor));
        std::printf("%-20s tiles at once: show %.1f ms, longest GUI block median %.1f ms, worst %.1f ms\n", c.name,
            median(c.showAtOnce), median(c.blocksAtOnce), worst(c.blocksAtOnce));
    }
    std::printf("%-20s show %8.1f ms, longest GUI block while shown: median %.1f ms, worst %.1f ms of %d rounds "
                "(goal under 50 ms)\n",
        "2 MB plain lines", median(plainShow), median(plainBlocks), worst(plainBlocks), rounds);
    return 0;
}
