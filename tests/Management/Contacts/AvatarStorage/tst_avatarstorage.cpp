// The avatar cache: generated and real pictures, the round copy of a photo, the limit of 250
// entries with least-recently-used eviction, the drawn generated pictures that outlive the
// entries (AvatarGeneration's store), the accounts' own entries kept by clear(), and
// the background lookup of a stored photo, which reads a real contacts file through a
// connection of its own worker thread.

#include "../../Database/DatabaseTestSupport.h"

#include "Contacts/Avatars/AvatarStorage.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Database/DatabaseUtils.h"
#include "Utils/Gui/AvatarGeneration.h"
#include "Utils/LruMapCache.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QThread>
#include <QtTest>

#include <atomic>

using namespace DatabaseTest;

namespace {

QPixmap photo(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::red);
    QPainter painter(&pixmap);
    // The central square is blue, the bands left and right of it red.
    const int side = qMin(width, height);
    painter.fillRect((width - side) / 2, (height - side) / 2, side, side, Qt::blue);
    return pixmap;
}

QByteArray base64Png(const QPixmap& pixmap)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "PNG");
    return bytes.toBase64();
}

} // namespace

class TestAvatarStorage : public QObject
{
    Q_OBJECT

private:
    AvatarStorage* storage() { return AvatarStorage::instance(); }
    FreshDatabase m_fresh;

private Q_SLOTS:
    void init()
    {
        AvatarStorage::setContactLookup({});
        AvatarStorage::setOwnAddresses({});
        storage()->clear();
    }
    void cleanup() { m_fresh.close(); }

    void lruMapKeepsTheMostRecentlyUsed();
    void the251stAddressDropsTheLeastRecentlyUsed();
    void generatedAndRealPictures();
    void aNameLearntLaterReplacesTheAddressLetter();
    void aDrawnPictureOutlivesItsEntry();
    void photosAreLimitedAndRounded();
    void requestAtTheBaseSizeIsNotScaled();
    void aScaledCopyIsKeptUntilThePictureChanges();
    void emptyIdUsesTheNameAsKey();
    void nullPicturesChangeNothing();
    void nullRecordGivesThePlaceholder();
    void clearKeepsTheAccountsOwnEntries();
    void storedPhotoArrivesFromTheWorkersOwnConnection();
};

void TestAvatarStorage::lruMapKeepsTheMostRecentlyUsed()
{
    LruMapCache<QString, int> cache(3);
    cache.insert(QStringLiteral("a"), 1);
    cache.insert(QStringLiteral("b"), 2);
    cache.insert(QStringLiteral("c"), 3);
    // A present key keeps its value and only moves to the front.
    cache.insert(QStringLiteral("a"), 100);
    QCOMPARE(cache[QStringLiteral("a")], 1);
    QCOMPARE(cache.keys(), (QList<QString> { "a", "c", "b" }));
    cache.insert(QStringLiteral("d"), 4);
    QCOMPARE(cache.keys(), (QList<QString> { "d", "a", "c" }));
    QCOMPARE(cache.take(QStringLiteral("c")), 3);
    QCOMPARE(cache.take(QStringLiteral("c")), 0);
    QCOMPARE(cache.size(), 2);
}

void TestAvatarStorage::the251stAddressDropsTheLeastRecentlyUsed()
{
    for (int i = 0; i < AvatarStorage::Capacity; ++i) {
        storage()->userAvatar(QStringLiteral("user%1@example.test").arg(i), QString());
    }
    // Asking again for the first one moves it to the front, so the second goes instead.
    storage()->userAvatar(QStringLiteral("user0@example.test"), QString());
    storage()->userAvatar(QStringLiteral("late@example.test"), QString());
    const QStringList keys = storage()->keys();
    QCOMPARE(keys.size(), AvatarStorage::Capacity);
    QCOMPARE(keys.first(), QStringLiteral("late@example.test"));
    QVERIFY(keys.contains(QStringLiteral("user0@example.test")));
    QVERIFY(!keys.contains(QStringLiteral("user1@example.test")));
}

// A list longer than the cache makes each row's entry again as it scrolls: the picture drawn
// for the entry that left is the one the new entry gives, the same pixels as a fresh drawing.
void TestAvatarStorage::aDrawnPictureOutlivesItsEntry()
{
    const QSize row(52, 52);
    const QString first = QStringLiteral("row0@example.test");
    const QPixmap drawn = storage()->userAvatar(first, QStringLiteral("Row Zero"), row);
    for (int i = 1; i <= AvatarStorage::Capacity; ++i) {
        storage()->userAvatar(QStringLiteral("row%1@example.test").arg(i), QStringLiteral("Row %1").arg(i), row);
    }
    QVERIFY(!storage()->keys().contains(first));

    const QPixmap again = storage()->userAvatar(first, QStringLiteral("Row Zero"), row);
    QCOMPARE(again.cacheKey(), drawn.cacheKey());
    QCOMPARE(again.toImage(), AvatarGeneration::GenerateAvatar(first, QStringLiteral("Row Zero"), true, row).toImage());
    // The type, the name and the size are part of what was drawn.
    const QImage group
        = AvatarCollection(first, QStringLiteral("Row Zero"), AvatarCollection::Group).avatar(row).toImage();
    QCOMPARE(group, AvatarGeneration::GenerateAvatar(first, QStringLiteral("Row Zero"), false, row).toImage());
    QVERIFY(group != drawn.toImage());
    storage()->resetUserAvatar(first, QStringLiteral("Other Name"));
    const QImage renamed = storage()->userAvatar(first, QString(), row).toImage();
    QCOMPARE(renamed, AvatarGeneration::GenerateAvatar(first, QStringLiteral("Other Name"), true, row).toImage());
    QVERIFY(renamed != drawn.toImage());
    QCOMPARE(storage()->userAvatar(first, QString(), QSize(40, 40)).size(), QSize(40, 40));

    // clear() (another account) empties the store with the cache.
    QVERIFY(AvatarGeneration::DrawnCount() > 0);
    storage()->clear();
    QCOMPARE(AvatarGeneration::DrawnCount(), 0);
    QCOMPARE(AvatarGeneration::DrawnBytes(), 0);
}

void TestAvatarStorage::generatedAndRealPictures()
{
    const QString id = QStringLiteral("ann@example.test");
    const QPixmap generated = storage()->userAvatar(id, QStringLiteral("Ann Lee"));
    QVERIFY(!generated.isNull());
    QVERIFY(!storage()->hasAvatar(id));

    storage()->setUserAvatar(id, photo(64, 64));
    QVERIFY(storage()->hasAvatar(id));
    QCOMPARE(storage()->baseAvatar(id).size(), QSize(64, 64));

    storage()->resetUserAvatar(id, QStringLiteral("Ann Lee"));
    QVERIFY(!storage()->hasAvatar(id));
    QCOMPARE(storage()->userAvatar(id, QString()).toImage(), generated.toImage());
    QVERIFY(!storage()->hasAvatar(QStringLiteral("nobody@example.test")));
    QVERIFY(storage()->baseAvatar(QStringLiteral("nobody@example.test")).isNull());

    // An address already present keeps its entry's kind.
    const QPixmap group = storage()->groupAvatar(QStringLiteral("team@example.test"), QStringLiteral("Team"));
    QCOMPARE(
        storage()->userAvatar(QStringLiteral("team@example.test"), QStringLiteral("Team")).toImage(), group.toImage());
}

// A call log or a chat read before the contacts asks for a peer's picture by its address
// alone; the peer's name, known later, draws its own initials from then on, and no nameless
// or other request draws them back.
void TestAvatarStorage::aNameLearntLaterReplacesTheAddressLetter()
{
    const QSize row(40, 40);
    const auto drawn = [&](const QString& id, const QString& name) {
        return AvatarGeneration::GenerateAvatar(id, name, true, row).toImage();
    };
    const QString bob = QStringLiteral("bob@example.test");
    const QString full = QStringLiteral("Bob Example");
    const QString nameless[] = { QString(), bob, QStringLiteral("bob") };
    for (const QString& first : nameless) {
        storage()->clear();
        QCOMPARE(storage()->userAvatar(bob, first, row).toImage(), drawn(bob, QString()));
        QCOMPARE(storage()->userAvatar(bob, full, row).toImage(), drawn(bob, full));
        for (const QString& later : nameless) {
            QCOMPARE(storage()->userAvatar(bob, later, row).toImage(), drawn(bob, full));
        }
        // A name is not swapped for another one.
        QCOMPARE(storage()->userAvatar(bob, QStringLiteral("Robert Other"), row).toImage(), drawn(bob, full));
    }

    // A first name alone drawing the same letter as the address gives way to the full name;
    // a photo is never replaced by a drawing.
    storage()->clear();
    storage()->userAvatar(bob, QStringLiteral("Bob"), row);
    QCOMPARE(storage()->userAvatar(bob, full, row).toImage(), drawn(bob, full));
    const QString ann = QStringLiteral("ann@example.test");
    storage()->setUserAvatar(ann, photo(64, 64));
    storage()->userAvatar(ann, QStringLiteral("Ann Lee"), row);
    QVERIFY(storage()->hasAvatar(ann));
    storage()->clear();
}

void TestAvatarStorage::photosAreLimitedAndRounded()
{
    QCOMPARE(qApp->devicePixelRatio(), 1.0);
    const QString id = QStringLiteral("wide@example.test");
    storage()->setUserAvatar(id, photo(2000, 1000));
    QCOMPARE(storage()->baseAvatar(id).size(), QSize(1024, 512));

    const QImage round = storage()->userAvatar(id, QString(), QSize(132, 132)).toImage();
    QCOMPARE(round.size(), QSize(132, 132));
    // The central square, cut round: blue in the middle, nothing in the corners.
    QCOMPARE(QColor(round.pixel(66, 66)), QColor(Qt::blue));
    QCOMPARE(QColor(round.pixel(66, 2)), QColor(Qt::blue));
    QCOMPARE(qAlpha(round.pixel(0, 0)), 0);
    QCOMPARE(storage()->userAvatar(id, QString(), QSize(40, 40)).size(), QSize(40, 40));
}

void TestAvatarStorage::requestAtTheBaseSizeIsNotScaled()
{
    const QString id = QStringLiteral("square@example.test");
    storage()->setUserAvatar(id, photo(300, 300));
    // At the base picture's own size a photo gives its prepared round copy, 132 by 132.
    QCOMPARE(storage()->userAvatar(id, QString(), QSize(300, 300)).size(), QSize(132, 132));
    QCOMPARE(storage()->userAvatar(id, QString()).size(), QSize(132, 132));
}

// A list asks for the same size at every paint: the scaled copy is kept, and a new photo (or
// the generated picture again) is scaled anew.
void TestAvatarStorage::aScaledCopyIsKeptUntilThePictureChanges()
{
    const QString id = QStringLiteral("kept@example.test");
    const QPixmap generated = storage()->userAvatar(id, QStringLiteral("Kept"), QSize(52, 52));
    QCOMPARE(storage()->userAvatar(id, QStringLiteral("Kept"), QSize(52, 52)).cacheKey(), generated.cacheKey());
    QPixmap red(64, 64);
    red.fill(Qt::red);
    storage()->setUserAvatar(id, red);
    const QImage photoCopy = storage()->userAvatar(id, QString(), QSize(52, 52)).toImage();
    QCOMPARE(QColor(photoCopy.pixel(26, 26)), QColor(Qt::red));
    storage()->resetUserAvatar(id, QStringLiteral("Kept"));
    QCOMPARE(storage()->userAvatar(id, QString(), QSize(52, 52)).toImage(), generated.toImage());
}

void TestAvatarStorage::emptyIdUsesTheNameAsKey()
{
    storage()->userAvatar(QString(), QStringLiteral("Guest"));
    QCOMPARE(storage()->keys().first(), QStringLiteral("Guest"));
}

void TestAvatarStorage::nullPicturesChangeNothing()
{
    storage()->updateAvatar(QStringLiteral("absent@example.test"), QPixmap());
    QVERIFY(storage()->keys().contains(QStringLiteral("absent@example.test")));
    QVERIFY(storage()->baseAvatar(QStringLiteral("absent@example.test")).isNull());

    storage()->setUserAvatar(QStringLiteral("kept@example.test"), photo(50, 50));
    storage()->updateAvatar(QStringLiteral("kept@example.test"), QPixmap());
    QCOMPARE(storage()->baseAvatar(QStringLiteral("kept@example.test")).size(), QSize(50, 50));
}

void TestAvatarStorage::nullRecordGivesThePlaceholder()
{
    QTest::ignoreMessage(QtWarningMsg, "Unexpected nullptr!");
    const QPixmap placeholder = storage()->avatarOf(QSharedPointer<Peer>());
    QCOMPARE(placeholder.toImage(), storage()->defaultAvatar().toImage());
}

void TestAvatarStorage::clearKeepsTheAccountsOwnEntries()
{
    AvatarStorage::setOwnAddresses([] { return QStringList { "me@example.test", "work@example.test" }; });
    storage()->setUserAvatar(QStringLiteral("me@example.test"), photo(40, 40));
    storage()->userAvatar(QStringLiteral("work@example.test"), QString());
    storage()->userAvatar(QStringLiteral("other@example.test"), QString());
    storage()->clear();
    QStringList keys = storage()->keys();
    keys.sort();
    QCOMPARE(keys, (QStringList { "me@example.test", "work@example.test" }));
    QVERIFY(storage()->hasAvatar(QStringLiteral("me@example.test")));
}

void TestAvatarStorage::storedPhotoArrivesFromTheWorkersOwnConnection()
{
    // Given a contacts file holding a card with a photo,
    QSqlDatabase& db = m_fresh.open();
    AddressPeerDbProvider table(db);
    QVERIFY(table.prepare());
    auto card = QSharedPointer<AddressPeer>::create(QStringLiteral("kim@example.test"), QStringLiteral("Kim"));
    card->setFolderName(QStringLiteral("Contacts"));
    card->setAvatar(base64Png(photo(80, 80)));
    QVERIFY(table.insert(card));

    // and a lookup that reads it on the worker with a clone of that worker's own,
    std::atomic<QThread*> readOn { nullptr };
    std::atomic<QThread*> askedOn { nullptr };
    AvatarStorage::setContactLookup([&db, &readOn, &askedOn](const QString& address) -> AvatarStorage::LookupTask {
        askedOn = QThread::currentThread();
        return [main = db, address, &readOn]() -> QSharedPointer<Peer> {
            readOn = QThread::currentThread();
            QSqlDatabase own = AppUtils::Database::openCloneDatabase(main, true);
            QSharedPointer<Peer> found;
            {
                AddressPeerDbProvider clone(own);
                const auto rows = clone.select(qMakePair(QStringLiteral("Peer"), QVariant(address)));
                found = rows.isEmpty() ? QSharedPointer<Peer>() : rows.first();
            }
            const QString name = own.connectionName();
            own = QSqlDatabase();
            AppUtils::Database::removeDbConnections(name);
            return found;
        };
    });

    // when the address is first asked for, a generated picture comes at once
    const auto bare = QSharedPointer<Peer>::create(QStringLiteral("kim@example.test"), QStringLiteral("Kim"));
    QVERIFY(!storage()->avatarOf(bare, QSize(32, 32)).isNull());
    QCOMPARE(askedOn.load(), QThread::currentThread());

    // and the stored photo replaces it once the worker has read it.
    QTRY_VERIFY(storage()->hasAvatar(QStringLiteral("kim@example.test")));
    QVERIFY(readOn.load() != nullptr);
    QVERIFY(readOn.load() != QThread::currentThread());
    QCOMPARE(storage()->baseAvatar(QStringLiteral("kim@example.test")).size(), QSize(80, 80));
    QThreadPool::globalInstance()->waitForDone();
}

QTEST_MAIN(TestAvatarStorage)
#include "tst_avatarstorage.moc"
