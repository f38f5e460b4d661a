#pragma once

#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtSql/QSqlDatabase>
#include <QtWidgets/QWidget>
#include <memory>

class ContactsPeerModelCompleter;
class LoadingWidget;
class NotificationError;
class PrimaryButton;
class QFrame;
class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class SearchWidgetBase;
class StorageManager;
namespace Kestrune::Environment {
class ISubscriptionManager;
class XIMSSAgent;
} // namespace Kestrune::Environment

/// The form of SubscribeWidget.
class Ui_SubscribeWidget
{
public:
    void setupUi(QWidget* widget);

    QVBoxLayout* verticalLayout_3 = nullptr;
    QLabel* lblTitle = nullptr;
    QFrame* frameInput = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    SearchWidgetBase* searchWidget = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QFrame* framePlaceholder = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    LoadingWidget* loadAnimation = nullptr;
    QLabel* lblPlaceholder = nullptr;
    QTreeView* treeViewContacts = nullptr;
    QFrame* frameFolders = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QTreeWidget* treeWidgetFolders = nullptr;
    PrimaryButton* btnSubscribe = nullptr;
};

/// The pop-up panel for subscribing to folders another user shares with the account: name
/// the user (typed or picked among the contacts), tick the shared folders, "Subscribe".
/// All server work is the subscription manager's.
class SubscribeWidget : public QWidget
{
    Q_OBJECT

public:
    SubscribeWidget(
        Kestrune::Environment::ISubscriptionManager* manager, const QSqlDatabase& database, QWidget* parent = nullptr);
    ~SubscribeWidget() override;

    /// Asks for the folders that @p user shares with the account. An address in the account's
    /// own domain is asked for by its login name alone (sharingName()), the name under which
    /// the account's subscriptions to that user are kept.
    void fetchFoldersFor(const QString& user);
    /// The name under which @p user's folders are shared with the account: "bob@example.test"
    /// is "bob" for an account of example.test; other names are kept as they are.
    QString sharingName(const QString& user) const;
    void clear();
    QString defaultPlaceholder() const;
    const Ui_SubscribeWidget& form() const { return *ui; }
    /// The folder items by their path below the user's root.
    QMap<QString, QTreeWidgetItem*> folderItems() const { return m_items; }

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private Q_SLOTS:
    void onUserClicked(const QModelIndex& index);
    void onTextChanged(const QString& text);
    void onSubscribeClicked();
    void onFoldersReceived(const QString& filter, const QStringList& folders);
    void onError(const NotificationError& error);

private:
    void init();
    friend struct SubscribeWidgetFactory;

    std::unique_ptr<Ui_SubscribeWidget> ui;
    Kestrune::Environment::ISubscriptionManager* m_manager;
    QSqlDatabase m_database;
    ContactsPeerModelCompleter* m_contactsModel = nullptr;
    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
    QMap<QString, QTreeWidgetItem*> m_items;
};

/// Makes subscription panels for the managers that offer subscriptions (the folder
/// managers of mail, calendars and address books, and the storage manager) and binds
/// the manager's answer to the panel. A manager is an ISubscriptionManager and a QObject
/// with an agent() and a sharedReceived(peer, folders) signal.
struct SubscribeWidgetFactory
{
    /// Null (and a critical log entry) without a manager.
    template <class Manager>
    static SubscribeWidget* create(Manager* manager, QWidget* parent)
    {
        SubscribeWidget* panel = makePanel(manager, manager ? manager->agent() : nullptr, parent);
        if (panel)
            QObject::connect(
                manager, &Manager::sharedReceived, panel, &SubscribeWidget::onFoldersReceived, Qt::UniqueConnection);
        return panel;
    }

    /// The same, then asks for the folders of the user whose root holds @p fullName ("~user/...").
    template <class Manager>
    static SubscribeWidget* create(Manager* manager, const QString& fullName, QWidget* parent)
    {
        if (manager && !checkFullName(fullName))
            return nullptr;
        SubscribeWidget* panel = create(manager, parent);
        if (panel)
            panel->fetchFoldersFor(fullName.mid(1));
        return panel;
    }

private:
    /// The panel over @p manager with the contacts of @p agent; null and a critical log
    /// entry without a manager.
    static SubscribeWidget* makePanel(Kestrune::Environment::ISubscriptionManager* manager,
        Kestrune::Environment::XIMSSAgent* agent, QWidget* parent);
    /// False (and a critical log entry) for an empty name.
    static bool checkFullName(const QString& fullName);
};
