// The full-screen avatar viewer: the enlarged centred square, saving with the proposed
// name and the chosen format, and closing.

#include "../../Support/WindowWaits.h"
#include "ControlsTestSupport.h"

#include "Forms/UtilityClasses/AvatarViewerWindow.h"

#include "Contacts/Avatars/AvatarStorage.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtTest/QtTest>
#include <QtWidgets/QToolButton>

namespace {

// A 96 x 64 avatar: a red band in the 16 columns on each side that the centred square drops.
QPixmap wideAvatar()
{
    QPixmap pixmap(96, 64);
    pixmap.fill(Qt::blue);
    QPainter painter(&pixmap);
    painter.fillRect(0, 0, 16, 64, Qt::red);
    painter.fillRect(80, 0, 16, 64, Qt::red);
    return pixmap;
}

// The window with the save dialog answered by the test.
class Viewer : public AvatarViewerWindow
{
public:
    using AvatarViewerWindow::AvatarViewerWindow;
    // What the replaced dialog returns; an empty string stands for cancelling.
    QString answer;
    // Collects one entry per request for a path, so its size tells how often the dialog would have
    // opened.
    QStringList proposed;

protected:
    QString askSavePath(const QString& proposedName) override
    {
        proposed << proposedName;
        return answer;
    }
};

} // namespace

class AvatarViewerTest : public QObject
{
    Q_OBJECT

private:
    // Shared by the cases and removed with the test object. Files saved by one case are still
    // there in the next.
    QTemporaryDir m_dir;

    static void clickDownload(AvatarViewerWindow* window)
    {
        auto* button = window->findChild<QToolButton*>(QStringLiteral("btnDownload"));
        // A failing QVERIFY leaves only this helper. The calling case runs on with the failure
        // recorded.
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase()
    {
        ControlsTest::setUpApplication();
        // Stored once for the cases that open this address; the last case uses an address that has
        // no avatar.
        AvatarStorage::instance()->updateAvatar(QStringLiteral("kim@example.test"), wideAvatar());
    }

    void showsTheCentredSquareEnlargedTo640()
    {
        // The window deletes itself when closed, so it is watched through a QPointer. The cases
        // that do not close their window own it with a unique_ptr.
        QPointer<Viewer> window = new Viewer(QStringLiteral("kim@example.test"));
        window->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(window));
        QVERIFY(window->isWindow());
        QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
        const QImage shown = window->viewer()->image(window->pageId()).toImage();
        QCOMPARE(shown.size(), QSize(640, 640));
        // The crop takes the square around the rectangle's centre pixel, which for an even
        // width lies one column left of the middle: at most one source column of the band shows.
        QCOMPARE(QColor(shown.pixel(20, 320)), QColor(Qt::blue));
        QCOMPARE(QColor(shown.pixel(620, 320)), QColor(Qt::blue));
        // The 64 source columns become 640, ten shown columns each. A crop shifted one column to
        // the left shows red in about the first ten, so column 20 is already blue and the right
        // side is blue up to its last column.
        QCOMPARE(QColor(shown.pixel(639, 320)), QColor(Qt::blue));
        QCOMPARE(window->viewer()->pageCount(), 1);

        QTest::keyClick(window, Qt::Key_Escape);
        // Deletion on close is deferred to the event loop, so the pointer is polled.
        QTRY_VERIFY(window.isNull());
    }

    void proposedNameCarriesTheLocalTime()
    {
        // Each part of the date and time is padded with zeros: 9:05:07 becomes 09-05-07.
        QCOMPARE(AvatarViewerWindow::proposedFileName(QDateTime(QDate(2026, 2, 3), QTime(9, 5, 7))),
            QStringLiteral("photo_2026-02-03_09-05-07.png"));
    }

    void savesInTheFormatOfTheChosenSuffix_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("png") << "kim.png" << QByteArray("png");
        // The suffix is jpg, but Qt's reader names the format jpeg.
        QTest::newRow("jpeg") << "kim.jpg" << QByteArray("jpeg");
    }
    void savesInTheFormatOfTheChosenSuffix()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        std::unique_ptr<Viewer> window(new Viewer(QStringLiteral("kim@example.test")));
        window->answer = m_dir.filePath(name);
        clickDownload(window.get());
        QCOMPARE(window->proposed.size(), 1);
        QVERIFY(window->proposed.first().startsWith(QStringLiteral("photo_")));
        // The proposal ends in .png in the jpeg row as well; the format follows the path that
        // comes back from the dialog.
        QVERIFY(window->proposed.first().endsWith(QStringLiteral(".png")));
        QImageReader reader(window->answer);
        QCOMPARE(reader.format(), format);
        // The enlarged square is what gets saved, not the 96 by 64 source.
        QCOMPARE(reader.size(), QSize(640, 640));
    }

    void cancellingOrAnUnsafeNameSavesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("cancelled") << QString();
        QTest::newRow("unsafe file name") << "a\tb.png";
    }
    void cancellingOrAnUnsafeNameSavesNothing()
    {
        QFETCH(QString, name);
        // Earlier cases may have left files here, so the listing is compared with this snapshot
        // and not with an empty directory.
        const QStringList files = QDir(m_dir.path()).entryList(QDir::Files);
        std::unique_ptr<Viewer> window(new Viewer(QStringLiteral("kim@example.test")));
        window->answer = name.isEmpty() ? QString() : m_dir.filePath(name);
        // An expected message that never arrives fails the test, so it is announced only for the
        // name with the tab character. Cancelling has to stay silent.
        if (!name.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".+")));
        clickDownload(window.get());
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), files);
    }

    void withoutCachedAvatarThePageWaitsAndSavingFails()
    {
        std::unique_ptr<Viewer> window(new Viewer(QStringLiteral("nobody@example.test")));
        QVERIFY(window->viewer()->image(window->pageId()).isNull());
        window->answer = m_dir.filePath(QStringLiteral("nobody.png"));
        // Given as a string, the text must match the warning exactly, including the full path.
        QTest::ignoreMessage(QtWarningMsg,
            qPrintable(QStringLiteral("Failed to save file to '") + window->answer + QStringLiteral("'!")));
        clickDownload(window.get());
        QVERIFY(!QFile::exists(window->answer));
    }
};

QTEST_MAIN(AvatarViewerTest)
#include "tst_avatarviewer.moc"
