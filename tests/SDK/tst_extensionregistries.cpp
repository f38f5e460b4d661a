// The extension registries: neutral answers while nothing is registered (the first test,
// before anything registers), then the rules of the list and single-slot registries.

#include "ComposeSdk.h"
#include "ConferenceProvider.h"
#include "EmailTextFactories.h"
#include "EmbeddedModuleRegistry.h"
#include "GlobalUrlHandler.h"
#include "NotifyBlockFactory.h"
#include "VCardHandler.h"

#include <QtGui/QDesktopServices>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QWidget>

namespace {

// Stands in for a conference provider with a fixed type and room list. The prefix names the room
// it creates and decides which ids it matches, so results tell instances apart: prefix "g-" gives
// "g-new".
class Rooms : public ConferenceProvider::Factory
{
public:
    Rooms(ConferenceProvider::Type type, QList<ConferenceProvider::Room> rooms, QString prefix)
        : m_type(type)
        , m_rooms(std::move(rooms))
        , m_prefix(std::move(prefix))
    {
    }
    ConferenceProvider::Type type() const override { return m_type; }
    QList<ConferenceProvider::Room> rooms() const override { return m_rooms; }
    // True here and in canCreateNewRooms is the opposite of the registry's neutral answer, so a
    // false seen in a test cannot come from a Rooms object.
    bool isConnectionRequired() override { return true; }
    bool canCreateNewRooms() override { return true; }
    QFuture<QString> createRoom() override { return finished(m_prefix + "new"); }
    QFuture<QString> createRoomUrl(QStringView roomId) override
    {
        return finished("https://rooms.example/" + roomId.toString());
    }
    bool doesIdMatch(QStringView roomId) override { return roomId.startsWith(m_prefix); }
    QString displayNameForId(QStringView roomId) override { return "Room " + roomId.toString(); }

private:
    // Returns a future that is already complete, so result() neither blocks nor needs an event
    // loop. The result has to be reported before reportFinished(), because QFutureInterface
    // ignores results that arrive after it.
    static QFuture<QString> finished(const QString& value)
    {
        QFutureInterface<QString> promise;
        promise.reportStarted();
        promise.reportResult(value);
        promise.reportFinished();
        return promise.future();
    }
    ConferenceProvider::Type m_type;
    QList<ConferenceProvider::Room> m_rooms;
    QString m_prefix;
};

// Keeps just the subjects, in call order, which is enough to see which composer was reached and
// how often.
class RecordingComposer : public EmailComposeSdk::Factory
{
public:
    QStringList subjects;
    void compose(EmailComposeSdk::Payload payload) override { subjects << payload.subject; }
};

/// Accepts bodies that start with its prefix, keeps what follows in the context.
class PrefixText : public EmailTextFactory::Factory
{
public:
    explicit PrefixText(QByteArray prefix)
        : m_prefix(std::move(prefix))
    {
    }
    bool canHandle(const QByteArray& body, Context& context) const override
    {
        // A refusal returns before the context is touched, so a factory asked later finds nothing
        // left by this one.
        if (!body.startsWith(m_prefix)) {
            return false;
        }
        // With prefix "TASK:" the body "TASK:buy milk" loses its first five bytes and "buy milk"
        // is stored for create() to read.
        context.data << QString::fromUtf8(body.mid(m_prefix.size()));
        return true;
    }
    // Relies on canHandle having filled the same context; value(0) on an empty list gives a
    // default value, so the text would then be "[]".
    QString create(Context context) const override { return "[" + context.data.value(0).toString() + "]"; }

private:
    QByteArray m_prefix;
};

// Accepts or refuses as told by its constructor, whatever the body, and leaves a trace in the
// context either way.
class Blocks : public NotifyBlockFactory::Factory
{
public:
    Blocks(bool accepts, BaseEmailNotifyBlock* block)
        : m_accepts(accepts)
        , m_block(block)
    {
    }
    // Number of context entries found when asked; -1 means not asked yet, which 0 could not
    // express since an empty context is a valid find. Mutable because canHandle is const.
    mutable int seenData = -1;
    bool canHandle(const QByteArray&, Context& context) const override
    {
        seenData = context.data.size();
        // Appended even when refusing, so that the next factory reveals whether it was handed the
        // same context.
        context.data << 1;
        return m_accepts;
    }
    BaseEmailNotifyBlock* create(Context context) const override
    {
        // The block comes back only for "INBOX", so getting it also proves that the email data
        // reached the context passed to create().
        return context.email.mailbox == "INBOX" ? m_block : nullptr;
    }

private:
    bool m_accepts;
    // Not owned: it is handed back as it came, without being dereferenced or deleted, so a mere
    // marker address will do.
    BaseEmailNotifyBlock* m_block;
};

class Handler : public GlobalUrlHandler::UrlHandler
{
public:
    explicit Handler(QString scheme)
        : m_scheme(std::move(scheme))
    {
    }
    mutable int calls = 0;
    bool handle(const QUrl& url, QWidget*) const override
    {
        // Counted before the comparison, so refused URLs count as calls too.
        ++calls;
        // QUrl keeps schemes in lower case, so m_scheme must be lower case to match.
        return url.scheme() == m_scheme;
    }

private:
    QString m_scheme;
};

// The constructor's answer comes back from openFromFile and tells two instances apart; saveToFile
// gives the same list for both.
class VCards : public VCardHandler::Handler
{
public:
    explicit VCards(bool answer)
        : m_answer(answer)
    {
    }
    bool openFromFile(const QString&) override { return m_answer; }
    QFuture<QStringList> saveToFile(QWidget&) override { return QtFuture(); }
    static QFuture<QStringList> QtFuture()
    {
        QFutureInterface<QStringList> promise;
        promise.reportStarted();
        promise.reportResult(QStringList { "a.vcf" });
        promise.reportFinished();
        return promise.future();
    }

private:
    bool m_answer;
};

// Only module() carries information, and the tests identify providers by it. The empty names and
// null widget are placeholders.
class Module : public EmbeddedModuleProvider
{
public:
    explicit Module(EmbeddedModule module)
        : m_module(module)
    {
    }
    QString name() override { return {}; }
    QString localizedName() override { return {}; }
    QWidget* widget() override { return nullptr; }
    EmbeddedModule module() const override { return m_module; }
    LibFontAwesome::Glyph glyph() const override { return {}; }

private:
    EmbeddedModule m_module;
};

} // namespace

// Qt Test runs the private slots in declaration order, and the registries outlive each test. A new
// test that registers something therefore belongs below neutralAnswersWhenEmpty.
class ExtensionRegistriesTest : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    // QDesktopServices calls this by name, so it must stay a slot and match the string in
    // initTestCase. Being public keeps it out of the test functions, which Qt Test takes from the
    // private slots.
    void openedByDesktop(const QUrl& url) { m_desktopOpened << url; }

private:
    // Grows across tests; a test that compares the whole list has to clear it first.
    QList<QUrl> m_desktopOpened;

private Q_SLOTS:
    // Routes this one scheme back into the test object, so the desktop fallback can be observed
    // without starting an outside program.
    void initTestCase() { QDesktopServices::setUrlHandler(QStringLiteral("maerlune-test"), this, "openedByDesktop"); }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("maerlune-test")); }

    void neutralAnswersWhenEmpty()
    {
        using Type = ConferenceProvider::Type;
        for (const Type type : { Type::ExternalVcs, Type::GroupChatConference, Type::AudioConference }) {
            QVERIFY(!ConferenceProvider::HasRoomsForType(type));
            QVERIFY(ConferenceProvider::RoomsForType(type).isEmpty());
            QVERIFY(!ConferenceProvider::IsConnectionRequired(type));
            QVERIFY(!ConferenceProvider::CanCreateNewRooms(type));
        }
        QCOMPARE(ConferenceProvider::DisplayNameByRoomId(u"r1"), QString());
        for (const QFuture<QString>& future :
            { ConferenceProvider::CreateRoom(), ConferenceProvider::CreateRoomUrl(u"r1") }) {
            // The neutral future is finished, so waiting on it returns at once, but it holds no
            // value: callers must check for cancellation or a result count before reading
            // result().
            QVERIFY(future.isFinished());
            QVERIFY(future.isCanceled());
            QCOMPARE(future.resultCount(), 0);
        }

        // These calls return nothing to compare; the check is that they come back without a
        // composer to receive the payload.
        EmailComposeSdk::Compose({ "dropped", {}, {}, {}, 0, {} });
        EventComposeSdk::Compose({});
        TaskComposeSdk::Compose({});

        QCOMPARE(EmailPreviewFactory::Create("BEGIN:VCALENDAR"), QString());
        QCOMPARE(EmailTextFactory::Create("BEGIN:VCALENDAR"), QString());
        QCOMPARE(NotifyBlockFactory::Create(nullptr, {}, "BEGIN:VCALENDAR"), nullptr);

        QVERIFY(!VCardHandler::Instance().hasHandlerInstalled());
        QVERIFY(!VCardHandler::Instance().openFromFile("/tmp/x.vcf"));
        QWidget parent;
        const QFuture<QStringList> saved = VCardHandler::Instance().saveToFile(parent);
        QVERIFY(saved.isFinished());
        QVERIFY(saved.isCanceled());
        QCOMPARE(saved.resultCount(), 0);

        QVERIFY(EmbeddedModuleRegistry::Instance()->providers().isEmpty());
        QVERIFY(!EmbeddedModuleRegistry::Instance()->hasProviders());

        // No handler: the desktop opens the link and its answer is the result.
        QVERIFY(GlobalUrlHandler::OpenUrl(QUrl("maerlune-test:one"), nullptr));
        QCOMPARE(m_desktopOpened, QList<QUrl> { QUrl("maerlune-test:one") });
    }

    // Two providers share a type, the first of them with no rooms, to show that registration order
    // decides and not who has rooms to offer.
    void conferenceProvidersAskTheFirstOfAType()
    {
        using Type = ConferenceProvider::Type;
        auto emptyChats
            = QSharedPointer<Rooms>::create(Type::GroupChatConference, QList<ConferenceProvider::Room> {}, "g-");
        auto fullChats = QSharedPointer<Rooms>::create(
            Type::GroupChatConference, QList<ConferenceProvider::Room> { { "c-1", "Chat", {} } }, "c-");
        auto external = QSharedPointer<Rooms>::create(
            Type::ExternalVcs, QList<ConferenceProvider::Room> { { "x-1", "Vcs", {} } }, "x-");
        ConferenceProvider::Register(emptyChats);
        ConferenceProvider::Register(fullChats);
        ConferenceProvider::Register(external);
        // The first group-chat provider answers, even without rooms.
        QVERIFY(!ConferenceProvider::HasRoomsForType(Type::GroupChatConference));
        QVERIFY(ConferenceProvider::HasRoomsForType(Type::ExternalVcs));
        // The "g-" prefix shows that emptyChats made the room, although its own list is empty.
        QCOMPARE(ConferenceProvider::CreateRoom().result(), QStringLiteral("g-new"));
        // Of the three providers only external matches an id starting with "x-".
        QCOMPARE(ConferenceProvider::DisplayNameByRoomId(u"x-1"), QStringLiteral("Room x-1"));
        QCOMPARE(ConferenceProvider::CreateRoomUrl(u"c-1").result(), QStringLiteral("https://rooms.example/c-1"));
        // No audio provider is registered, so this false is the registry's own answer; any Rooms
        // object would say true.
        QVERIFY(!ConferenceProvider::IsConnectionRequired(Type::AudioConference));

        // Removing the first group-chat provider lets fullChats move up, and its single room
        // becomes visible. Removing fullChats first would leave the empty list in front.
        ConferenceProvider::Remove(emptyChats);
        QCOMPARE(ConferenceProvider::RoomsForType(Type::GroupChatConference).size(), 1);
        ConferenceProvider::Remove(fullChats);
        ConferenceProvider::Remove(fullChats); // not there any more: nothing happens
        ConferenceProvider::Remove(external);
        QVERIFY(!ConferenceProvider::HasRoomsForType(Type::ExternalVcs));
    }

    void theLastComposerWins()
    {
        auto first = QSharedPointer<RecordingComposer>::create();
        auto second = QSharedPointer<RecordingComposer>::create();
        EmailComposeSdk::Register(first);
        // Takes the single slot over from first, which gets no payload from here on.
        EmailComposeSdk::Register(second);
        EmailComposeSdk::Compose({ "hello", {}, {}, {}, 0, {} });
        QCOMPARE(second->subjects, QStringList { "hello" });
        QVERIFY(first->subjects.isEmpty());
        // Removal goes by object, so a composer that was already replaced cannot clear the slot of
        // its successor.
        EmailComposeSdk::Remove(first); // not the held one
        EmailComposeSdk::Compose({ "again", {}, {}, {}, 0, {} });
        QCOMPARE(second->subjects, (QStringList { "hello", "again" }));
        // Once removed, second no longer receives payloads: its count stays at two after the next
        // Compose.
        EmailComposeSdk::Remove(second);
        EmailComposeSdk::Compose({ "dropped", {}, {}, {}, 0, {} });
        QCOMPARE(second->subjects.size(), 2);
    }

    void theFirstAcceptingTextFactoryAnswersWithItsContext()
    {
        // Order matters, as "TASK:buy milk" fits both prefixes. With "TA" registered first the
        // answer would be "[SK:buy milk]".
        EmailTextFactory::Register(QSharedPointer<PrefixText>::create("TASK:"));
        EmailTextFactory::Register(QSharedPointer<PrefixText>::create("TA"));
        QCOMPARE(EmailTextFactory::Create("TASK:buy milk"), QStringLiteral("[buy milk]"));
        // "TALK" fails the longer prefix and falls through to "TA", which leaves "LK".
        QCOMPARE(EmailTextFactory::Create("TALK"), QStringLiteral("[LK]"));
        QCOMPARE(EmailTextFactory::Create("plain"), QString());
        // The preview registry is a store of its own.
        QCOMPARE(EmailPreviewFactory::Create("TASK:buy milk"), QString());
    }

    void notifyBlocksShareOneContext()
    {
        // The two ints merely lend distinct addresses. The pointers made from them may be compared
        // but not dereferenced, since no block lives there.
        int markers[2];
        auto* blockA = reinterpret_cast<BaseEmailNotifyBlock*>(&markers[0]);
        auto* blockB = reinterpret_cast<BaseEmailNotifyBlock*>(&markers[1]);
        auto refusing = QSharedPointer<Blocks>::create(false, nullptr);
        auto first = QSharedPointer<Blocks>::create(true, blockA);
        auto second = QSharedPointer<Blocks>::create(true, blockB);
        NotifyBlockFactory::Register(refusing);
        NotifyBlockFactory::Register(first);
        NotifyBlockFactory::Register(second);
        NotifyBlockFactory::EmailData email;
        // Needed for a block to come back at all: Blocks::create returns null for other mailboxes.
        email.mailbox = "INBOX";
        QCOMPARE(NotifyBlockFactory::Create(nullptr, email, "body"), blockA);
        // The context starts empty for the first factory asked; its appended entry is what makes
        // the next count 1.
        QCOMPARE(refusing->seenData, 0);
        QCOMPARE(first->seenData, 1); // saw what the refusing factory left
        QCOMPARE(second->seenData, -1); // never asked
        NotifyBlockFactory::Remove(first);
        // The refusing factory is still in front, so the search passes it again and now ends at
        // second.
        QCOMPARE(NotifyBlockFactory::Create(nullptr, email, "body"), blockB);
        NotifyBlockFactory::Remove(refusing);
        NotifyBlockFactory::Remove(second);
    }

    void urlHandlersInOrderThenTheDesktop()
    {
        // Both handlers accept the same scheme, so only their order can decide which one takes the
        // URL.
        auto chat = QSharedPointer<Handler>::create("mrln");
        auto other = QSharedPointer<Handler>::create("mrln");
        GlobalUrlHandler::Register(chat);
        GlobalUrlHandler::Register(other);
        QVERIFY(GlobalUrlHandler::OpenUrl(QUrl("mrln://chat/1"), nullptr));
        QCOMPARE(chat->calls, 1);
        QCOMPARE(other->calls, 0);
        // Drops the URL recorded by the first test, which would otherwise break the comparison
        // below.
        m_desktopOpened.clear();
        QVERIFY(GlobalUrlHandler::OpenUrl(QUrl("maerlune-test:two"), nullptr));
        // Its first call: the chat URL stopped at the handler before it, while this one was
        // refused by both and went on to the desktop.
        QCOMPARE(other->calls, 1);
        QCOMPARE(m_desktopOpened, QList<QUrl> { QUrl("maerlune-test:two") });
        GlobalUrlHandler::Remove(chat);
        GlobalUrlHandler::Remove(other);
    }

    void theFirstVCardHandlerStays()
    {
        VCardHandler& registry = VCardHandler::Instance();
        auto first = QSharedPointer<VCards>::create(true);
        registry.installHandler(first);
        registry.installHandler(QSharedPointer<VCards>::create(false)); // refused with a warning
        // True can only come from first, because the refused handler answers false.
        QVERIFY(registry.openFromFile("a.vcf"));
        QWidget parent;
        QCOMPARE(registry.saveToFile(parent).result(), QStringList { "a.vcf" });
        // Same class but another object: the installed handler is recognised by identity, so it
        // stays.
        registry.removeHandler(QSharedPointer<VCards>::create(false)); // not the installed one
        QVERIFY(registry.hasHandlerInstalled());
        registry.removeHandler(first);
        QVERIFY(!registry.hasHandlerInstalled());
        registry.installHandler({}); // logged by the assertion; installs nothing usable
        QVERIFY(!registry.hasHandlerInstalled());
        QVERIFY(!registry.openFromFile("a.vcf"));
    }

    void embeddedModulesAnnounceChanges()
    {
        EmbeddedModuleRegistry* registry = EmbeddedModuleRegistry::Instance();
        // Both spies must exist before the first add, as a QSignalSpy records only what is emitted
        // after its creation.
        QSignalSpy added(registry, &EmbeddedModuleRegistry::added);
        QSignalSpy removed(registry, &EmbeddedModuleRegistry::removed);
        auto calendar = QSharedPointer<Module>::create(EmbeddedModule::Calendar);
        auto tasks = QSharedPointer<Module>::create(EmbeddedModule::Tasks);
        registry->add(calendar);
        registry->add(tasks);
        // Adding the same provider again is not filtered out: the list becomes calendar, tasks,
        // calendar, with a signal for each add.
        registry->add(calendar);
        QCOMPARE(added.count(), 3);
        QCOMPARE(registry->providers().size(), 3);
        QCOMPARE(registry->providers().at(1)->module(), EmbeddedModule::Tasks);
        // Takes out only the first of the two calendar entries, leaving tasks, calendar.
        registry->remove(calendar);
        QCOMPARE(registry->providers().size(), 2);
        QCOMPARE(registry->providers().first()->module(), EmbeddedModule::Tasks);
        registry->remove(QSharedPointer<Module>::create(EmbeddedModule::Mail)); // absent: still announced
        // One signal for calendar and one for the absent Mail module, although the list shrank
        // only once.
        QCOMPARE(removed.count(), 2);
        QCOMPARE(registry->providers().size(), 2);
        registry->remove(tasks);
        // The second calendar entry needs its own removal before the registry is empty.
        registry->remove(calendar);
        QVERIFY(!registry->hasProviders());
    }
};

// Creates the application object that the QWidget parents in the tests require. The moc include
// after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ExtensionRegistriesTest)
#include "tst_extensionregistries.moc"
