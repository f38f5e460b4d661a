/*
 * Runs a popup panel in which a user is looked up, the folders that user shares are listed, and
 * subscriptions are ticked or unticked. Three stacked pages carry the flow: a placeholder for
 * hints, progress and errors, the matching contacts while a name is typed, and the folder tree
 * with its button. Choosing a contact or pressing Enter asks the manager for the folders, and
 * onFoldersReceived() turns the answer into the tree. The map of items by relative path is shared
 * by the code that fills the tree and the code that reads the ticks. The visible page also serves
 * as state: a list is shown only while the placeholder page is open.
 */
#include "Forms/UtilityClasses/SubscribeWidget.h"

#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/LoadingWidget.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/Modules/ISubscriptionManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Models/ContactsPeerModelCompleter.h"
#include "Database/NotificationError.h"
#include "Storage/StorageManager.h"
#include "Utils/FileSystemUtils.h"

#include <LibAssertion/ArgumentWarning.h>
#include <LibAssertion/Assert.h>
#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

namespace {
// Gives the layout code and the panel one translation context, so their texts are found under the
// same name.
QString text(const char* source)
{
    return QCoreApplication::translate("SubscribeWidget", source);
}
} // namespace

void Ui_SubscribeWidget::setupUi(QWidget* widget)
{
    // A name the creator has already given is kept, since style sheets may select by it.
    if (widget->objectName().isEmpty())
        widget->setObjectName(QStringLiteral("SubscribeWidget"));
    widget->resize(361, 331);
    verticalLayout_3 = new QVBoxLayout(widget);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(0);
    verticalLayout_3->setContentsMargins(0, 12, 0, 0);

    lblTitle = new QLabel(widget);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setIndent(12);
    lblTitle->setText(text("Folder Subscription"));
    verticalLayout_3->addWidget(lblTitle);

    frameInput = new QFrame(widget);
    frameInput->setObjectName(QStringLiteral("frameInput"));
    frameInput->setMinimumHeight(34);
    frameInput->setMaximumHeight(34);
    horizontalLayout = new QHBoxLayout(frameInput);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(8);
    horizontalLayout->setContentsMargins(12, 2, 12, 2);
    searchWidget = new SearchWidgetBase(frameInput);
    searchWidget->setObjectName(QStringLiteral("searchWidget"));
    searchWidget->setFixedHeight(30);
    horizontalLayout->addWidget(searchWidget);
    verticalLayout_3->addWidget(frameInput);

    stackedWidget = new QStackedWidget(widget);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    // The pages are created without a parent because addWidget() hands them to the stack. The
    // first one added becomes the current page, so the panel opens on the placeholder.
    framePlaceholder = new QFrame();
    framePlaceholder->setObjectName(QStringLiteral("framePlaceholder"));
    verticalLayout_2 = new QVBoxLayout(framePlaceholder);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    // This spacer and its twin below the label share the free height and so keep the content
    // centred vertically.
    verticalLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    loadAnimation = new LoadingWidget(framePlaceholder);
    loadAnimation->setObjectName(QStringLiteral("loadAnimation"));
    loadAnimation->hide();
    verticalLayout_2->addWidget(loadAnimation, 0, Qt::AlignHCenter);
    lblPlaceholder = new QLabel(framePlaceholder);
    lblPlaceholder->setObjectName(QStringLiteral("lblPlaceholder"));
    lblPlaceholder->setAlignment(Qt::AlignCenter);
    lblPlaceholder->setWordWrap(true);
    // Error texts are shown in this label, so it must not read them as markup.
    lblPlaceholder->setTextFormat(Qt::PlainText);
    verticalLayout_2->addWidget(lblPlaceholder);
    verticalLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    stackedWidget->addWidget(framePlaceholder);

    treeViewContacts = new QTreeView();
    treeViewContacts->setObjectName(QStringLiteral("treeViewContacts"));
    treeViewContacts->setFrameShape(QFrame::NoFrame);
    treeViewContacts->setIndentation(2);
    treeViewContacts->header()->hide();
    stackedWidget->addWidget(treeViewContacts);

    frameFolders = new QFrame();
    frameFolders->setObjectName(QStringLiteral("frameFolders"));
    verticalLayout = new QVBoxLayout(frameFolders);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(4);
    verticalLayout->setContentsMargins(0, 0, 0, 16);
    treeWidgetFolders = new QTreeWidget(frameFolders);
    treeWidgetFolders->setObjectName(QStringLiteral("treeWidgetFolders"));
    treeWidgetFolders->setFocusPolicy(Qt::NoFocus);
    treeWidgetFolders->setFrameShape(QFrame::NoFrame);
    treeWidgetFolders->setIndentation(8);
    treeWidgetFolders->setColumnCount(2);
    // The hidden second column carries each folder's full path as item data, while the first shows
    // only the last segment.
    treeWidgetFolders->hideColumn(1);
    verticalLayout->addWidget(treeWidgetFolders);
    btnSubscribe = new PrimaryButton(frameFolders);
    btnSubscribe->setObjectName(QStringLiteral("btnSubscribe"));
    btnSubscribe->setMinimumHeight(28);
    btnSubscribe->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    btnSubscribe->setText(text("Subscribe"));
    verticalLayout->addWidget(btnSubscribe, 0, Qt::AlignHCenter);
    stackedWidget->addWidget(frameFolders);
    verticalLayout_3->addWidget(stackedWidget);
}

SubscribeWidget::SubscribeWidget(
    Kestrune::Environment::ISubscriptionManager* manager, const QSqlDatabase& database, QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui_SubscribeWidget>())
    , m_manager(manager)
    , m_database(database)
{
    init();
}

SubscribeWidget::~SubscribeWidget() = default;

void SubscribeWidget::init()
{
    ui->setupUi(this);
    // Closing destroys the panel, so it has to live on the heap, and pointers to it must not be
    // used after it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Popup);
    // Relies on the size given in setupUi(): 0.9 * 361 is 324.9, cut to 324.
    ui->btnSubscribe->setFixedWidth(int(0.9 * width()));
    ui->searchWidget->setHighlightOnActive(false);
    ui->searchWidget->setPlaceholderText(text("Username or email"));
    connect(ui->searchWidget->getLineEdit(), &QLineEdit::textChanged, this, &SubscribeWidget::onTextChanged);
    // Enter takes the text as typed, so a user who is not among the contacts can be looked up too.
    connect(ui->searchWidget->getLineEdit(), &QLineEdit::returnPressed, this,
        [this]() { fetchFoldersFor(ui->searchWidget->getLineEdit()->text()); });

    // The manager's own account: its contacts are offered, its errors shown.
    Kestrune::Environment::XIMSSAgent* agent = nullptr;
    // Only a StorageManager offers the error signal and the agent used here; with another manager
    // the agent stays null and no errors are connected. m_agent cannot be used instead, since
    // makePanel() sets it after this constructor has run.
    if (auto* storage = dynamic_cast<StorageManager*>(m_manager)) {
        connect(storage, &StorageManager::error, this, &SubscribeWidget::onError);
        agent = storage->agent();
    }
    ContactsManager* contacts = agent ? agent->getPlugin<ContactsManager>() : nullptr;
    // The agent is passed on only if it has a contacts plugin; otherwise the model is created with
    // a null agent.
    m_contactsModel
        = ContactsPeerModelCompleter::createContactsPeerModelComleter(contacts ? agent : nullptr, false, this);
    m_contactsModel->setLimit(30);
    LibAssertion::Assert(m_contactsModel != nullptr, "_contactsModel", LIBASSERTION_LOCATION);

    ui->treeWidgetFolders->header()->hide();
    // The user cannot fold the tree, so onFoldersReceived() has to expand it itself.
    ui->treeWidgetFolders->setItemsExpandable(false);
    ui->treeViewContacts->setModel(m_contactsModel);
    ui->treeViewContacts->expandAll();
    connect(ui->treeViewContacts, &QAbstractItemView::clicked, this, &SubscribeWidget::onUserClicked);
    connect(ui->btnSubscribe, &QAbstractButton::clicked, this, &SubscribeWidget::onSubscribeClicked);
    ui->lblPlaceholder->setText(defaultPlaceholder());
    ui->loadAnimation->hide();
}

QString SubscribeWidget::defaultPlaceholder() const
{
    return text("Here you can subscribe to shared folders to which you have an access.");
}

void SubscribeWidget::clear()
{
    // Clearing the tree deletes its items, and the map holds plain pointers to them, so both are
    // always emptied together.
    ui->treeWidgetFolders->clear();
    m_items.clear();
}

void SubscribeWidget::onTextChanged(const QString& typed)
{
    m_contactsModel->selectFindString(typed);
    // Any text brings up the contacts page, even during a request; an answer that arrives then is
    // not shown. An emptied field returns to the initial hint.
    if (!typed.isEmpty()) {
        ui->stackedWidget->setCurrentWidget(ui->treeViewContacts);
        return;
    }
    ui->loadAnimation->hide();
    ui->lblPlaceholder->setText(defaultPlaceholder());
    ui->stackedWidget->setCurrentWidget(ui->framePlaceholder);
}

void SubscribeWidget::onUserClicked(const QModelIndex& index)
{
    const auto peer = index.data(DistinctContactsPeerModel::PeerRole).value<QSharedPointer<Peer>>();
    // A row that carries no peer is reported and otherwise ignored.
    if (!peer) {
        qWarning() << "Invalid instance of"
                   << "ContactPeerItem";
        return;
    }
    fetchFoldersFor(peer->getPeer());
}

// Shortens a name from the own domain to its login part. With an own domain of "host", "user@HOST"
// becomes "user", while "user@other" stays whole.
QString SubscribeWidget::sharingName(const QString& user) const
{
    const QString own = m_agent ? m_agent->peer() : QString();
    const int ownAt = own.lastIndexOf(QLatin1Char('@'));
    const int at = user.lastIndexOf(QLatin1Char('@'));
    // Without an agent or an own domain there is nothing to compare with. A name with no "@", or
    // with nothing before it, is also returned unchanged, so the result is never cut down to
    // nothing.
    if (ownAt < 0 || at <= 0) {
        return user;
    }
    // Domain names are compared without letter case; the login name is kept as given.
    return user.midRef(at + 1).compare(own.midRef(ownAt + 1), Qt::CaseInsensitive) == 0 ? user.left(at) : user;
}

void SubscribeWidget::fetchFoldersFor(const QString& typed)
{
    const QString user = sharingName(typed.trimmed());
    // Blank input leaves the page and any running request as they are.
    if (user.isEmpty())
        return;
    // Setting the text fires onTextChanged(), which switches to the contacts page. The placeholder
    // page must therefore be selected after this line, or the progress would be hidden and the
    // answer dropped.
    ui->searchWidget->getLineEdit()->setText(user);
    ui->stackedWidget->setCurrentWidget(ui->framePlaceholder);
    ui->lblPlaceholder->setText(text("Donwloading list of available folders..."));
    ui->loadAnimation->show();
    if (m_manager)
        m_manager->resolveSharedFolders(user);
}

void SubscribeWidget::onError(const NotificationError& error)
{
    // Only the label changes, not the page: the message is seen when the placeholder page is open.
    ui->lblPlaceholder->setText(text("Error getting user folders: %1").arg(error.text()));
    ui->loadAnimation->hide();
}

void SubscribeWidget::onFoldersReceived(const QString& filter, const QStringList& folders)
{
    // The old tree is emptied before the page is checked, so it goes even when the new answer is
    // not shown.
    clear();
    // The user has typed on or a tree is already open, so this answer no longer belongs to what is
    // on screen.
    if (ui->stackedWidget->currentWidget() != ui->framePlaceholder)
        return;
    if (folders.isEmpty()) {
        ui->lblPlaceholder->setText(text("This user hasn't shared any folders with you."));
        ui->loadAnimation->hide();
        return;
    }
    const int slash = filter.indexOf(QLatin1Char('/'));
    // Everything up to the first slash: the filter "root/sub" gives "root", and a filter without a
    // slash is the root itself.
    const QString root = slash < 0 ? filter : filter.left(slash);
    const QVector<QString> subscribed = m_manager ? m_manager->subscriptionsFor(root) : QVector<QString>();
    // Existing subscriptions join the received folders, so one that is missing from the answer
    // still appears and can be unticked. A path present in both lists makes only one item, since
    // its key is then already in the map.
    QStringList paths = folders;
    for (const QString& path : subscribed)
        paths << path;
    // A parent's path is shorter than the paths beneath it, so it comes first and gets its check
    // box as a listed folder. Paths of equal length keep their order.
    std::stable_sort(
        paths.begin(), paths.end(), [](const QString& a, const QString& b) { return a.size() < b.size(); });
    for (const QString& path : qAsConst(paths)) {
        // Paths are expected to begin with the root. With root "root", the path "root/Docs/Old"
        // gives the segments "Docs" and "Old" and the keys "Docs" and "Docs/Old". A path equal to
        // the root has no segments and adds no item.
        const QStringList segments = path.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        QString key;
        for (int i = 0; i < segments.size(); ++i) {
            const QString parentKey = key;
            key = key.isEmpty() ? segments.at(i) : key + QLatin1Char('/') + segments.at(i);
            if (m_items.contains(key)) {
                // A folder met first as an inner segment that is listed itself gets its box now.
                QTreeWidgetItem* existing = m_items.value(key);
                if (i == segments.size() - 1 && !(existing->flags() & Qt::ItemIsUserCheckable)) {
                    existing->setFlags(existing->flags() | Qt::ItemIsUserCheckable);
                    existing->setCheckState(0, subscribed.contains(path) ? Qt::Checked : Qt::Unchecked);
                    // Replaces the deeper path stored when the item was made as an inner segment;
                    // otherwise ticking it would subscribe to the wrong folder.
                    existing->setData(1, Qt::UserRole, path);
                }
                continue;
            }
            auto* item = new QTreeWidgetItem(QStringList { segments.at(i) });
            // Only the last segment is a listed folder and gets a box. Inner ones lose the
            // checkable flag, by which onSubscribeClicked() knows to skip them.
            if (i == segments.size() - 1)
                item->setCheckState(0, subscribed.contains(path) ? Qt::Checked : Qt::Unchecked);
            else
                item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
            item->setData(1, Qt::UserRole, path);
            // A first segment has an empty parent key, which is never in the map, so it becomes a
            // top-level item.
            if (QTreeWidgetItem* parentItem = m_items.value(parentKey))
                parentItem->addChild(item);
            else
                ui->treeWidgetFolders->addTopLevelItem(item);
            m_items.insert(key, item);
        }
    }
    ui->treeWidgetFolders->expandAll();
    ui->stackedWidget->setCurrentWidget(ui->frameFolders);
}

void SubscribeWidget::onSubscribeClicked()
{
    QVector<QString> subscribe;
    QVector<QString> drop;
    // Collects the state of every box, not just the changed ones: ticked folders are passed on
    // even if already subscribed, and unticked ones even if they never were.
    for (QTreeWidgetItem* item : qAsConst(m_items)) {
        if (!(item->flags() & Qt::ItemIsUserCheckable))
            continue;
        const QString path = item->data(1, Qt::UserRole).toString();
        if (item->checkState(0) != Qt::Unchecked)
            subscribe << path;
        else
            drop << path;
    }
    // Without a manager nothing can be saved, and the panel stays open.
    if (!m_manager)
        return;
    m_manager->addSubscription(subscribe);
    // When no box is left ticked, the root derived from the first dropped path is removed along
    // with the folders. One remaining tick keeps it.
    if (subscribe.isEmpty() && !drop.isEmpty())
        drop << AppUtils::FileSystem::rootFromSharedPath(drop.first(), QLatin1Char('/'));
    m_manager->removeSubscription(drop);
    // Starts the deletion of the panel through WA_DeleteOnClose, so it stays the last step.
    close();
}

void SubscribeWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    // A plain QWidget subclass does not draw its style sheet background by itself; painting the
    // PE_Widget primitive makes it appear.
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void SubscribeWidget::closeEvent(QCloseEvent* event)
{
    // Sent before the base class handles the event, while the panel still exists for the
    // receivers.
    Q_EMIT closed();
    QWidget::closeEvent(event);
}

SubscribeWidget* SubscribeWidgetFactory::makePanel(
    Kestrune::Environment::ISubscriptionManager* manager, Kestrune::Environment::XIMSSAgent* agent, QWidget* parent)
{
    // A panel needs a manager: without one the caller gets null and has to check for it. A missing
    // agent is accepted.
    if (!manager) {
        LibAssertion::warnInputArgument("manager", "' equal nullptr!", QtCriticalMsg);
        return nullptr;
    }
    ContactsManager* contacts = agent ? agent->getPlugin<ContactsManager>() : nullptr;
    // Without a contacts plugin the panel gets a default-constructed database, which is not a
    // valid connection.
    auto* panel = new SubscribeWidget(manager, contacts ? contacts->getDbEngine() : QSqlDatabase(), parent);
    // Set only after the constructor, and so init(), has finished; sharingName() reads it later,
    // when folders are requested.
    panel->m_agent = agent;
    return panel;
}

// Tests only for emptiness and logs a warning in that case; the form of the name is not examined.
bool SubscribeWidgetFactory::checkFullName(const QString& fullName)
{
    if (fullName.isEmpty()) {
        LibAssertion::warnInputArgument("item", "' equal nullptr!", QtCriticalMsg);
        return false;
    }
    return true;
}
