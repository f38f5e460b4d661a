#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/FeedQmlView.h"

#include "Application/ShellUi/QmlRegistration.h"
#include "Application/ShellUi/ShownNames.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/ChatQmlConnector.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/FeedDates.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/FeedImageProviders.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/FeedNetworkAccess.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/FeedSizes.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/FeedTheme.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/MediaFile.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/ModelController.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/QuickAudioPlayer.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/WidgetMouseTracker.h"
#include "Forms/QmlContextMenu/QmlContextMenu.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/TranslatedTexts.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickWidget>
#include <QTimeZone>

#include <memory>

// At file scope: the resource functions are declared where Q_INIT_RESOURCE stands.
static void initResources()
{
    Q_INIT_RESOURCE(MaerluneChatV2);
    // The feed's menus are built from the shared menu components.
    QmlContextMenu::initResources();
}

namespace ChatFeedQml {

namespace {

/// What setUp leaves on the view's engine: the network policy and its factory (the engine
/// does not own a factory; this holder, a child of the engine, outlives the engine's use of it).
class EngineState : public QObject
{
public:
    explicit EngineState(QQmlEngine* engine)
        : QObject(engine)
        , policy(QSharedPointer<FeedNetworkAccess::Policy>::create())
        , factory(std::make_unique<FeedNetworkAccess::Factory>(policy))
    {
        setObjectName(QStringLiteral("ChatFeedQmlEngineState"));
    }

    QSharedPointer<FeedNetworkAccess::Policy> policy;
    std::unique_ptr<FeedNetworkAccess::Factory> factory;
};

EngineState* stateOf(QQuickWidget& view)
{
    return view.engine()->findChild<EngineState*>(QStringLiteral("ChatFeedQmlEngineState"), Qt::FindDirectChildrenOnly);
}

const QString viewContextName = QStringLiteral("ChatFeedQmlViewContext");
const QString sharedEngineName = QStringLiteral("ChatFeedQmlSharedEngine");

/// A hold on an engine shared by feed views: the owner's (named sharedEngineName) and each view's.
class EngineHold : public QObject
{
public:
    EngineHold(QSharedPointer<QQmlEngine> engine, QObject* parent, const QString& name)
        : QObject(parent)
        , engine(std::move(engine))
    {
        setObjectName(name);
    }

    QSharedPointer<QQmlEngine> engine;
};

void logErrors(const QList<QQmlError>& errors)
{
    for (const QQmlError& error : errors) {
        qWarning().noquote() << "Chat feed:" << FeedNetworkAccess::redactWarning(error.toString());
    }
}

/// The feed's per-view objects (the signaller, the cursor tracker) made from their file in
/// @p context, which owns them.
QObject* makeViewObject(QQmlContext* context, const QString& file)
{
    QQmlComponent component(context->engine(), QUrl(QStringLiteral("qrc:/Forms/ChatV2/qml/utils/") + file));
    QObject* object = component.create(context);
    if (!object) {
        logErrors(component.errors());
        return nullptr;
    }
    object->setParent(context);
    return object;
}

} // namespace

QUrl conversationFeedUrl()
{
    return QUrl(QStringLiteral("qrc:/Forms/ChatV2/qml/ChatMessageFeed.qml"));
}

QUrl searchResultsFeedUrl()
{
    return QUrl(QStringLiteral("qrc:/Forms/ChatV2/qml/SearchResultsFeed.qml"));
}

void registerQmlTypes()
{
    static bool added = false;
    if (added) {
        return;
    }
    added = true;
    initResources();
    // The rows' names from outside.
    ShownNames::registerType();
    QmlRegistration::add([] {
        qmlRegisterType<QuickAudioPlayer>("Kestrune.Multimedia", 1, 0, "AudioPlayer");
        qmlRegisterType<MediaFile>("Kestrune.Multimedia", 1, 0, "MediaFile");
        qmlRegisterSingletonType<FeedDates>(
            "Kestrune.ChatFeed", 1, 0, "FeedDates", [](QQmlEngine*, QJSEngine*) -> QObject* { return new FeedDates; });
        qmlRegisterSingletonType<FeedSizes>(
            "Kestrune.ChatFeed", 1, 0, "FeedSizes", [](QQmlEngine*, QJSEngine*) -> QObject* { return new FeedSizes; });
        // The colours of the theme of the engine's "$ThemeManager" (set up by the first feed view).
        qmlRegisterSingletonType<FeedTheme>(
            "Kestrune.ChatFeed", 1, 0, "ThemeManager", [](QQmlEngine* engine, QJSEngine*) -> QObject* {
                const QVariant themes = engine->rootContext()->contextProperty(QStringLiteral("$ThemeManager"));
                return new FeedTheme(qobject_cast<ThemeManager*>(themes.value<QObject*>()));
            });
    });
}

void shareEngineBelow(QObject* owner)
{
    // The last hold lets go of the engine at the next turn of the event loop: a view's hold goes
    // with the view's children, while the view itself is still being torn down. Without a turn,
    // the application takes it.
    QSharedPointer<QQmlEngine> engine(new QQmlEngine(QCoreApplication::instance()), &QObject::deleteLater);
    new EngineHold(engine, owner, sharedEngineName);
}

QQuickWidget* makeView(QWidget* parent)
{
    for (QObject* ancestor = parent; ancestor; ancestor = ancestor->parent()) {
        if (auto* hold = ancestor->findChild<EngineHold*>(sharedEngineName, Qt::FindDirectChildrenOnly)) {
            auto* view = new QQuickWidget(hold->engine.data(), parent);
            new EngineHold(hold->engine, view, QStringLiteral("ChatFeedQmlEngineHold"));
            return view;
        }
    }
    return new QQuickWidget(parent);
}

WidgetMouseTracker* setUp(QQuickWidget& view, const ViewSetup& setup, const ChatGlobalContext* context)
{
    registerQmlTypes();
    // The feed names the icon font by the commercial edition's family: registering the embedded
    // font makes that name its substitute.
    LibFontAwesome::InitializeResources();
    QQmlEngine* engine = view.engine();
    // An engine shared by several feed views is set up by the first of them.
    if (!stateOf(view)) {
        auto* state = new EngineState(engine);
        engine->setNetworkAccessManagerFactory(state->factory.get());
        // QML warnings may name attachment addresses, which carry the session id.
        engine->setOutputWarningsToStandardError(false);
        QObject::connect(engine, &QQmlEngine::warnings, engine, &logErrors);
        engine->addImageProvider(QStringLiteral("icons"), new FileExtentionProvider);
        engine->addImageProvider(QStringLiteral("messagestatus"), new MessageStatusProvider);
        // The colour singleton is made in the engine's context, not in a view's.
        engine->rootContext()->setContextProperty(QStringLiteral("$ThemeManager"), ThemeManager::instance());
        setAccount(view, context);
    }

    view.setMouseTracking(true);
    view.setResizeMode(QQuickWidget::SizeRootObjectToView);
    auto* tracker = new WidgetMouseTracker(&view, &view);

    // Everything the view reads lives in its own context, so that views sharing an engine
    // neither see each other's properties nor hear each other's signals.
    auto* root = new QQmlContext(engine->rootContext(), &view);
    root->setObjectName(viewContextName);
    root->setContextProperty(QStringLiteral("$QmlConnector"), setup.connector);
    root->setContextProperty(QStringLiteral("$ModelController"), setup.modelController);
    root->setContextProperty(QStringLiteral("$TimeZone"),
        setup.timeZone.isEmpty() ? QString::fromUtf8(QTimeZone::systemTimeZoneId()) : setup.timeZone);
    root->setContextProperty(QStringLiteral("$MouseTracker"), tracker);
    root->setContextProperty(QStringLiteral("$FocusHandler"), setup.focusHandler);
    root->setContextProperty(QStringLiteral("$IsPinnedFeed"), setup.isPinnedFeed);
    root->setContextProperty(QStringLiteral("$DevicePixelRatio"), AppUtils::Image::devicePixelRatio());
    root->setContextProperty(QStringLiteral("$MessageInfoModel"), setup.messageInfoModel);
    root->setContextProperty(QStringLiteral("$PagingController"), setup.pagingController);
    root->setContextProperty(QStringLiteral("$IsDebugBuild"), false);
    // Where the embedded icon font has no light style, its glyphs are drawn in its solid one
    // (its regular style holds only a few glyphs).
    root->setContextProperty(QStringLiteral("$IconFontSolidOnly"),
        LibFontAwesome::StyleFallback(LibFontAwesome::Style::Light) != LibFontAwesome::Style::Light);
    root->setContextProperty(QStringLiteral("$MessageModel"), setup.messageModel);
    // The signals between the rows and the feed, and the cursor the rows' hover follows.
    QObject* objects = makeViewObject(root, QStringLiteral("FeedViewObjects.qml"));
    const auto object
        = [objects](const char* name) { return objects ? objects->property(name).value<QObject*>() : nullptr; };
    root->setContextProperty(QStringLiteral("$Signaller"), object("signaller"));
    root->setContextProperty(QStringLiteral("$CursorTracker"), object("cursorTracker"));
    setChatProperties(view, -1, false);
    // A change of the language: the script's own texts (qsTr) and the rows' texts made by the
    // models (service lines, file notes) are made again in the new one.
    QPointer<ModelController> controller = setup.modelController;
    QPointer<QAbstractItemModel> searchModel = setup.messageModel;
    (new LibUi::TranslatedTexts(&view, "ChatFeedQml"))->follow([&view, controller, searchModel] {
        if (QQmlEngine* engine = view.engine())
            engine->retranslate();
        for (QAbstractItemModel* model : { controller ? controller->model() : nullptr, searchModel.data() }) {
            if (model && model->rowCount() > 0)
                Q_EMIT model->dataChanged(model->index(0, 0), model->index(model->rowCount() - 1, 0));
        }
    });
    return tracker;
}

QQmlContext* context(QQuickWidget& view)
{
    QQmlContext* own = view.findChild<QQmlContext*>(viewContextName, Qt::FindDirectChildrenOnly);
    return own ? own : view.rootContext();
}

void setAccount(QQuickWidget& view, const ChatGlobalContext* context)
{
    QQmlEngine* engine = view.engine();
    if (engine->imageProvider(QStringLiteral("avatar"))) {
        engine->removeImageProvider(QStringLiteral("avatar"));
    }
    engine->addImageProvider(QStringLiteral("avatar"), new AvatarProvider(context));
    if (EngineState* state = stateOf(view)) {
        FeedNetworkAccess::Account account;
        if (context) {
            const XIMSSConnectionInfo connection = context->ximssSession();
            account.scheme = connection.currentProtocol();
            account.host = connection.getServer();
            account.port = connection.getRemotePort();
        }
        state->policy->setAccount(account);
    }
}

void setChatProperties(QQuickWidget& view, ChatV2::MessageId unreadStartPosition, bool isSavedMessages)
{
    context(view)->setContextProperty(QStringLiteral("$UnreadStartPosition"), unreadStartPosition);
    context(view)->setContextProperty(QStringLiteral("$IsSavedMessages"), isSavedMessages);
}

bool load(QQuickWidget& view, const QUrl& source)
{
    // An empty source drops what the view showed before (its root and its component).
    view.setSource(QUrl());
    auto* component = new QQmlComponent(view.engine(), source, &view);
    QObject* root = component->isError() ? nullptr : component->create(context(view));
    if (!root) {
        logErrors(component->errors());
        delete component;
        return false;
    }
    view.setContent(source, component, root);
    return true;
}

} // namespace ChatFeedQml
