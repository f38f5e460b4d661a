/*
 * Provides a pop-up for picking contacts from a searchable list, and a combo box that shows a
 * tree. Search text goes to the contacts model, whose rows reach the view through a sorted proxy.
 * In multi selection clicks are collected in m_picked, which outlives a change of the search; Done
 * merges it with the selected rows, emits the result and closes, which also deletes the pop-up.
 * The combo box knows just a row below a root index, so TreeComboBox moves that root whenever the
 * choice or the pop-up changes.
 */
#include "Forms/UtilityClasses/PeerTreeSelectorWidget.h"

#include "Forms/UtilityClasses/AppButton.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Models/ContactsPeerModelCompleter.h"

#include <LibUi/ContextMenuWrappers.h>
#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

void Ui_PeerTreeSelectorWidget::setupUi(QWidget* widget)
{
    if (widget->objectName().isEmpty())
        widget->setObjectName(QStringLiteral("PeerTreeSelectorWidget"));
    verticalLayout = new QVBoxLayout(widget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(4);
    verticalLayout->setContentsMargins(1, 0, 0, 1);

    frameSearch = new QFrame(widget);
    frameSearch->setObjectName(QStringLiteral("frameSearch"));
    frameSearch->setFrameShape(QFrame::NoFrame);
    frameSearch->setFrameShadow(QFrame::Raised);
    horizontalLayout = new QHBoxLayout(frameSearch);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(4);
    horizontalLayout->setContentsMargins(4, 4, 4, 0);
    editSearch = new QLineEdit(frameSearch);
    editSearch->setObjectName(QStringLiteral("editSearch"));
    editSearch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    editSearch->setMinimumHeight(25);
    editSearch->setMaximumHeight(30);
    editSearch->setPlaceholderText(QCoreApplication::translate("PeerTreeSelectorWidget", "Search contact..."));
    horizontalLayout->addWidget(editSearch);
    btnDone = new PrimaryButton(frameSearch);
    btnDone->setObjectName(QStringLiteral("btnDone"));
    btnDone->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    btnDone->setFixedHeight(25);
    btnDone->setText(QCoreApplication::translate("PeerTreeSelectorWidget", "Done"));
    horizontalLayout->addWidget(btnDone);
    verticalLayout->addWidget(frameSearch);

    listViewContacts = new QListView(widget);
    listViewContacts->setObjectName(QStringLiteral("listViewContacts"));
    listViewContacts->setFrameShape(QFrame::NoFrame);
    // The starting mode: a click toggles a row, just as onPeerClicked toggles the contact in
    // m_picked.
    listViewContacts->setSelectionMode(QAbstractItemView::MultiSelection);
    listViewContacts->setUniformItemSizes(true);
    verticalLayout->addWidget(listViewContacts);
}

PeerTreeSelectorWidget::PeerTreeSelectorWidget(QWidget* parent)
    : PeerTreeSelectorWidget(AgentManager::instance()->getCurrentAgent(), parent)
{
}

PeerTreeSelectorWidget::PeerTreeSelectorWidget(Kestrune::Environment::XIMSSAgent* agent, QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui_PeerTreeSelectorWidget>())
{
    // Registered so that the signals can carry these types through queued connections too.
    qRegisterMetaType<QSharedPointer<Peer>>();
    qRegisterMetaType<QList<QSharedPointer<Peer>>>();
    // Has to come before the connections below, as it creates the button and the list they use.
    init(agent);
    m_picked.clear();
    connect(ui->btnDone, &QAbstractButton::clicked, this, &PeerTreeSelectorWidget::onDoneClicked);
    connect(ui->listViewContacts, &QAbstractItemView::clicked, this, &PeerTreeSelectorWidget::onPeerClicked);
}

PeerTreeSelectorWidget::~PeerTreeSelectorWidget()
{
    // The view and the proxy go before the model they show.
    delete ui->listViewContacts;
    delete m_proxy;
}

void PeerTreeSelectorWidget::init(Kestrune::Environment::XIMSSAgent* agent)
{
    ui->setupUi(this);
    // A pop-up window closes on a click outside it, and with WA_DeleteOnClose that also deletes
    // it. The object must therefore live on the heap, and callers should not use it after a close.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    // The widget filters its own events, so that eventFilter can catch Escape.
    installEventFilter(this);
    ui->editSearch->setObjectName(QStringLiteral("lineEditUnderlined"));
    LibUi::WrapAsPopupMenu(*ui->editSearch);

    // Checked before use: an account without contacts gives an empty list.
    ContactsManager* contacts = agent ? agent->getPlugin<ContactsManager>() : nullptr;
    if (!contacts)
        qWarning().noquote() << QStringLiteral("Scope variable '%1': nullptr!").arg(QStringLiteral("ContactsManager"));
    // The model is made without a parent and belongs to m_model. With no contacts module it gets a
    // null agent, even if an account was given.
    m_model.reset(
        ContactsPeerModelCompleter::createContactsPeerModelComleter(contacts ? agent : nullptr, false, nullptr));
    m_model->setLimit(30);
    m_proxy = new DistinctContactsPeerProxyModel(this);
    m_proxy->setSourceModel(m_model.get());
    m_proxy->sort(0, Qt::AscendingOrder);
    ui->listViewContacts->setModel(m_proxy);
    // setModel gives the view a selection model of its own, so this one is set afterwards. It has
    // to work on the same proxy, or Qt rejects it.
    m_selection = new QItemSelectionModel(m_proxy, this);
    ui->listViewContacts->setSelectionModel(m_selection);
    // The connection keeps this raw pointer, so m_model must not be replaced while the search
    // field is connected.
    ContactsPeerModelCompleter* model = m_model.get();
    connect(
        ui->editSearch, &QLineEdit::textChanged, this, [model](const QString& text) { model->selectFindString(text); });
}

bool PeerTreeSelectorWidget::isMultiSelection() const
{
    // The view's mode is the only place where this is kept, so there is no flag that could differ
    // from it.
    return ui->listViewContacts->selectionMode() == QAbstractItemView::MultiSelection;
}

void PeerTreeSelectorWidget::setSingleSelectionMode(bool single)
{
    ui->listViewContacts->setSelectionMode(
        single ? QAbstractItemView::SingleSelection : QAbstractItemView::MultiSelection);
}

void PeerTreeSelectorWidget::showAt(QPoint position)
{
    move(position);
    show();
}

void PeerTreeSelectorWidget::setFocusAtEdit()
{
    ui->editSearch->setFocus(Qt::OtherFocusReason);
}

QString PeerTreeSelectorWidget::userInput() const
{
    return ui->editSearch->text();
}

// Marks the rows of contacts that are already in m_picked, among the rows the current search
// shows. Selecting by code emits no click, so m_picked and the peerSelected signal are not
// touched. Call it after showing the widget, as showEvent clears the selection.
void PeerTreeSelectorWidget::selectPeers()
{
    if (!isMultiSelection()) {
        qWarning() << "Select peers work only in multi selection mode!";
        return;
    }
    for (int row = 0; row < m_proxy->rowCount(); ++row) {
        const QModelIndex index = m_proxy->index(row, 0);
        if (m_picked.contains(index.data(DistinctContactsPeerModel::PeerRole).value<QSharedPointer<Peer>>()))
            m_selection->select(index, QItemSelectionModel::Select);
    }
}

void PeerTreeSelectorWidget::onPeerClicked(const QModelIndex& index)
{
    const auto peer = index.data(DistinctContactsPeerModel::PeerRole).value<QSharedPointer<Peer>>();
    if (!peer)
        return;
    // Emitted for each click on a contact, in both modes, including the click that takes a contact
    // back.
    Q_EMIT peerSelected(peer);
    if (!isMultiSelection())
        return;
    // A second click undoes the first: clicking A, B and A again leaves only B. The keys are
    // shared pointers and compare by object, not by address text.
    if (m_picked.contains(peer)) {
        if (m_picked.remove(peer) == 0)
            qWarning().noquote() << "Remove peer '" + peer->getPeer() + "' failed!";
    } else {
        m_picked.insert(peer, peer->getPeer());
    }
}

// Works out the result in three cases. With picks or selected rows those are reported; otherwise
// typed text is reported as a contact without a name; with neither the pop-up just closes and no
// signal is sent.
void PeerTreeSelectorWidget::onDoneClicked()
{
    const QModelIndexList rows = m_selection->selectedRows(0);
    // The list is read again whenever the search changes, which drops its selection; the
    // contacts picked by a click stay picked all the same.
    if (rows.isEmpty() && !(isMultiSelection() && !m_picked.isEmpty())) {
        const QString text = ui->editSearch->text();
        if (!text.isEmpty()) {
            Q_EMIT peerSelectedText({ text });
            Q_EMIT peersSelected({ QSharedPointer<Peer>::create(text, QString()) });
        }
        close();
        return;
    }
    QStringList addresses;
    QList<QSharedPointer<Peer>> peers;
    // The picks come first, in the order of the map and not of the clicks. Selected rows follow if
    // they are not in the list yet, such as rows chosen with the keyboard: picks A and B with rows
    // B and C selected give A, B, C.
    if (isMultiSelection()) {
        for (auto it = m_picked.cbegin(); it != m_picked.cend(); ++it) {
            addresses << it.value();
            peers << it.key();
        }
    }
    for (const QModelIndex& index : rows) {
        const auto peer = index.data(DistinctContactsPeerModel::PeerRole).value<QSharedPointer<Peer>>();
        if (!peer || peers.contains(peer))
            continue;
        // Both lists grow together, so an index means the same contact in either signal.
        addresses << peer->getPeer();
        peers << peer;
    }
    // Reached when none of the selected rows carries a contact.
    if (addresses.isEmpty()) {
        close();
        return;
    }
    Q_EMIT peerSelectedText(addresses);
    Q_EMIT peersSelected(peers);
    if (isMultiSelection())
        m_picked.clear();
    close();
}

void PeerTreeSelectorWidget::showEvent(QShowEvent* event)
{
    // Each showing starts with no selection and an empty search. m_picked is left alone, so
    // selectPeers can mark its contacts again.
    ui->listViewContacts->clearSelection();
    ui->editSearch->clear();
    QWidget::showEvent(event);
}

// A plain QWidget subclass does not draw its style sheet background by itself, and with the
// translucent window nothing else would fill it.
void PeerTreeSelectorWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

bool PeerTreeSelectorWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Sets up a tree that cannot be folded by the user: no decoration at the root and no expanding by
// mouse or key. Branches are opened from code through expandAll. setView hands the tree to the
// combo box.
TreeComboBox::TreeComboBox(QWidget* parent)
    : QComboBox(parent)
    , m_view(new QTreeView(this))
{
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setAlternatingRowColors(false);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setRootIsDecorated(false);
    m_view->setWordWrap(true);
    m_view->setAllColumnsShowFocus(true);
    m_view->setItemsExpandable(false);
    m_view->header()->hide();
    setView(m_view);
}

// Opens the items present now. A model reset drops the expanded state, so call it again after one.
void TreeComboBox::expandAll()
{
    m_view->expandAll();
}

void TreeComboBox::hideColumn(int column)
{
    if (column < 0) {
        qWarning() << "Input argument less then zero!";
        return;
    }
    m_view->hideColumn(column);
}

// The combo box counts rows below its root index, so the root moves to the parent first. For the
// second child of an item the root becomes that item and the row 1. The view's current index is
// set as well, since selectedIndex takes the parent from it.
void TreeComboBox::selectIndex(const QModelIndex& index)
{
    setRootModelIndex(index.parent());
    setCurrentIndex(index.row());
    m_view->setCurrentIndex(index);
}

QModelIndex TreeComboBox::selectedIndex() const
{
    // Joins the row from the combo box with the parent from the view; both have to describe the
    // same choice, as selectIndex and hidePopup leave them. Without a model the result is an
    // invalid index.
    return model() ? model()->index(currentIndex(), 0, m_view->currentIndex().parent()) : QModelIndex();
}

QVariant TreeComboBox::selectedData(int role) const
{
    return selectedIndex().data(role);
}

void TreeComboBox::showPopup()
{
    // Back to the top, so that the whole tree is offered and not just the branch of the last
    // choice. hidePopup sets the root to the chosen branch again.
    setRootModelIndex(QModelIndex());
    QComboBox::showPopup();
}

void TreeComboBox::hidePopup()
{
    const QModelIndex current = m_view->currentIndex();
    // Closed without a current item: the previous choice stays.
    if (current.isValid()) {
        // The root goes first, as the row below counts only within that parent.
        setRootModelIndex(current.parent());
        setCurrentIndex(current.row());
    }
    QComboBox::hidePopup();
}

// Swallows the wheel without calling the base class, so that scrolling over the closed box does
// not change the choice.
void TreeComboBox::wheelEvent(QWheelEvent* event)
{
    Q_UNUSED(event)
}
