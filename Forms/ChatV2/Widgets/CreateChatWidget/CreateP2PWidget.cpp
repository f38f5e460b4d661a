/*
 * Lets the user pick a contact or type an address and reports the choice by signal. The
 * constructor builds the layout, reads the connection state once into m_connected and puts a proxy
 * over the contact completer into the list. Text typed in the search field goes to the completer
 * below the proxy, and a click on a row travels through onIndexClicked() to createChat. Enter in
 * the search field is passed straight on as createChatByPeer.
 */
#include "Forms/ChatV2/Widgets/CreateChatWidget/CreateP2PWidget.h"

#include "Agent/XIMSSAgent.h"
#include "Contacts/Models/ContactsPeerModelCompleter.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/Widgets/ContactPickerWidget/ContactCompleter.h"
#include "Forms/ChatV2/Widgets/Utils/UserDelegates.h"
#include "Forms/UtilityClasses/DotProgress.h"
#include "Forms/UtilityClasses/QListViewExt.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"
#include "Types/Contacts/Peer.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QVBoxLayout>

// Holds plain pointers that are unset until setupUi() has run. The widgets are children of the
// panel, so Qt deletes them with it, not this class.
class Ui_CreateP2PWidget
{
public:
    QVBoxLayout* verticalLayout;
    QFrame* frame;
    QHBoxLayout* horizontalLayout;
    QVBoxLayout* verticalLayout_2;
    DotProgressCircular* widget;
    QLabel* label;
    QVBoxLayout* verticalLayout_3;
    SearchWidgetBase* search;
    QListViewExt* listView;

    void setupUi(QWidget* panel)
    {
        panel->setObjectName(QStringLiteral("CreateP2PWidget"));
        panel->resize(480, 475);
        verticalLayout = new QVBoxLayout(panel);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        frame = new QFrame(panel);
        frame->setObjectName(QStringLiteral("frame"));
        horizontalLayout = new QHBoxLayout(frame);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(6);
        horizontalLayout->setContentsMargins(24, 24, 24, 16);
        verticalLayout_2 = new QVBoxLayout();
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(0);
        // A margin of -1 leaves that side at its default, which is 0 for a layout inside another;
        // the top margin moves the dots 2 pixels down.
        verticalLayout_2->setContentsMargins(-1, 2, -1, -1);
        widget = new DotProgressCircular(frame);
        widget->setObjectName(QStringLiteral("widget"));
        widget->setFixedSize(19, 19);
        verticalLayout_2->addWidget(widget);
        horizontalLayout->addLayout(verticalLayout_2);
        label = new QLabel(frame);
        label->setObjectName(QStringLiteral("label"));
        label->setText(CreateP2PWidget::tr("Create Chat"));
        horizontalLayout->addWidget(label);
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout->addWidget(frame);
        verticalLayout_3 = new QVBoxLayout();
        verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
        verticalLayout_3->setSpacing(26);
        verticalLayout_3->setContentsMargins(20, 16, 20, 16);
        search = new SearchWidgetBase(panel);
        search->setObjectName(QStringLiteral("search"));
        verticalLayout_3->addWidget(search);
        listView = new QListViewExt(panel);
        listView->setObjectName(QStringLiteral("listView"));
        listView->setFrameShape(QFrame::NoFrame);
        verticalLayout_3->addWidget(listView);
        verticalLayout->addLayout(verticalLayout_3);
    }
};

CreateP2PWidget::CreateP2PWidget(const ChatGlobalContext& context, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_CreateP2PWidget)
{
    ui->setupUi(this);
    // The view does not take ownership of a delegate, so the panel is its parent and deletes it.
    ui->listView->setItemDelegate(new GenericUserContactDelegate(this));
    ui->listView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Rows cannot be selected, yet clicked is still emitted, and that is all the choice needs.
    ui->listView->setSelectionMode(QAbstractItemView::NoSelection);
    ui->listView->setUniformItemSizes(true);

    ThemeManager* theme = ThemeManager::instance();
    ui->widget->setRadius(8);
    ui->widget->setDiameter(3);
    ui->widget->setMaximumValue(8);
    ui->widget->setActiveColor(theme->color(ColorName::TxtAlt));
    ui->widget->setInactiveColor(theme->color(ColorName::TxtAltTretiary));
    ui->widget->setContentsMargins(0, 0, 10, 10);

    // The connection is read once: the panel lives only until the first choice.
    auto* agent = const_cast<Kestrune::Environment::XIMSSAgent*>(context.agent());
    // A null agent and every state but Authorized count as no connection. The title, the dots and
    // onIndexClicked() all follow this one flag.
    m_connected = agent && agent->state() == Kestrune::Environment::XIMSSAgent::Authorized;
    ui->label->setText(m_connected ? tr("Create Chat") : tr("No Connection"));
    ui->widget->setVisible(!m_connected);

    ContactsPeerModelCompleter* completer = createChatContactCompleter(agent, this);
    auto* proxy = new DistinctContactsPeerProxyModel(this);
    proxy->setSourceModel(completer);
    ui->listView->setModel(proxy);
    // textChanged fires only on a change, so the first query needs a call of its own before
    // anything is typed.
    completer->select();

    QFont placeholderFont(QStringLiteral("Open Sans"));
    placeholderFont.setPixelSize(14);
    ui->listView->setPlaceholderFont(placeholderFont);
    ui->listView->setPlaceholderColor(theme->color(ColorName::TxtAlt));
    ui->listView->setPlaceholder(
        tr("There is no such contact in your address books.\n\nYou may start the chat with the user of other domain "
           "if the multi-domain communications are switched on for both domains."));

    connect(
        ui->search->getLineEdit(), &QLineEdit::textChanged, completer, &ContactsPeerModelCompleter::selectFindString);
    connect(ui->search, &SearchWidgetBase::enterClicked, this, &CreateP2PWidget::createChatByPeer);
    connect(ui->listView, &QListView::clicked, this, &CreateP2PWidget::onIndexClicked);
}

CreateP2PWidget::~CreateP2PWidget()
{
    // Frees only the struct of pointers; the QWidget destructor deletes the child widgets
    // afterwards.
    delete ui;
}

void CreateP2PWidget::showEvent(QShowEvent* event)
{
    ui->search->getLineEdit()->setFocus();
    QWidget::showEvent(event);
}

// A QWidget subclass does not draw its style sheet background by itself; PE_Widget makes the style
// draw it.
void CreateP2PWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// Turns a clicked row into createChat. The role Qt::UserRole + 1 (257) must yield the row's Peer
// as a shared pointer; the view's model is the proxy, so the proxy has to pass that role through.
void CreateP2PWidget::onIndexClicked(const QModelIndex& index)
{
    // An invalid index has row and column -1 and no model. Without a connection the click is
    // dropped silently.
    if (index.row() < 0 || index.column() < 0 || !m_connected || !index.model()) {
        return;
    }
    const auto record = index.data(Qt::UserRole + 1).value<QSharedPointer<Peer>>();
    // value() gives a null pointer if the role holds nothing or another type.
    if (!record) {
        return;
    }
    const Peer contact(*record);
    Q_EMIT createChat(contact.getPeer(), contact.getDisplayName());
}
