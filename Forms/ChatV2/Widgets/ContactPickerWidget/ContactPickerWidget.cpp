/*
 * Gathers a set of contacts from a searchable suggestion list or from typed text. The completer's
 * rows pass through two proxies, which drop duplicates, before they reach the list view, and each
 * change of the search text queries the completer again. The picks are kept apart from the view,
 * in two maps keyed by address, so they survive a new search. addChip and removeChip change both
 * maps together and pass the keys to the delegate that draws the rows. setModel has to come before
 * setUsers, which does nothing without a model.
 */
#include "Forms/ChatV2/Widgets/ContactPickerWidget/ContactPickerWidget.h"
#include "Forms/ChatV2/Widgets/ContactPickerWidget/OnePerAddressProxyModel.h"

#include "Contacts/Models/ContactsPeerModelCompleter.h"
#include "Forms/ChatV2/Widgets/ContactPickerWidget/UserCheckableDelegate.h"
#include "Forms/ChatV2/Widgets/ContactPickerWidget/UserChipWidget.h"
#include "Forms/UtilityClasses/FlowLayout.h"
#include "Forms/UtilityClasses/QListViewExt.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"
#include "Utils/ConnectJanitor.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtCore/QTimer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

// Holds pointers only; the widgets are owned by the picker through their parents, so the
// destructor deletes just this holder.
class Ui_ContactPickerWidget
{
public:
    QVBoxLayout* verticalLayout;
    QFrame* frameHeader;
    QVBoxLayout* verticalLayout_3;
    FlowLayoutScrollable* scrollArea;
    QFrame* frameList;
    QVBoxLayout* verticalLayout_2;
    SearchWidgetBase* searchWidget;
    QListViewExt* listView;

    void setupUi(QWidget* picker)
    {
        picker->setObjectName(QStringLiteral("ContactPickerWidget"));
        picker->resize(418, 452);
        verticalLayout = new QVBoxLayout(picker);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        frameHeader = new QFrame(picker);
        frameHeader->setObjectName(QStringLiteral("frameHeader"));
        frameHeader->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        verticalLayout_3 = new QVBoxLayout(frameHeader);
        verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
        verticalLayout_3->setSpacing(0);
        verticalLayout_3->setContentsMargins(20, 0, 24, 10);
        scrollArea = new FlowLayoutScrollable(frameHeader);
        scrollArea->setObjectName(QStringLiteral("scrollArea"));
        verticalLayout_3->addWidget(scrollArea);
        verticalLayout->addWidget(frameHeader);
        frameList = new QFrame(picker);
        frameList->setObjectName(QStringLiteral("frameList"));
        verticalLayout_2 = new QVBoxLayout(frameList);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(12);
        verticalLayout_2->setContentsMargins(16, 12, 16, 12);
        searchWidget = new SearchWidgetBase(frameList);
        searchWidget->setObjectName(QStringLiteral("searchWidget"));
        searchWidget->setFixedHeight(32);
        verticalLayout_2->addWidget(searchWidget);
        listView = new QListViewExt(frameList);
        listView->setObjectName(QStringLiteral("listView"));
        listView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        listView->setFrameShape(QFrame::NoFrame);
        verticalLayout_2->addWidget(listView);
        verticalLayout->addWidget(frameList);
    }
};

namespace {
// These must agree with the roles of the completer's rows: the first yields a shared Peer pointer,
// the second the address as a string.
constexpr int PeerRole = Qt::UserRole + 1;
constexpr int AddressRole = Qt::UserRole + 3;

/// The first row, searched depth first from the top, whose address is exactly @p address.
QModelIndex findAddress(const QAbstractItemModel* model, const QString& address, const QModelIndex& parent = {})
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        // The comparison is exact, including case. A row is tested before its children, and those
        // before the next row.
        if (index.data(AddressRole).toString() == address) {
            return index;
        }
        const QModelIndex child = findAddress(model, address, index);
        if (child.isValid()) {
            return child;
        }
    }
    // No match gives an invalid index, which onChipClicked ignores, so setUsers silently skips an
    // address that is not listed.
    return {};
}
} // namespace

ContactPickerWidget::ContactPickerWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_ContactPickerWidget)
    , m_delegate(new UserCheckableDelegate(this))
{
    ui->setupUi(this);
    QFont placeholderFont(QStringLiteral("Open Sans"));
    placeholderFont.setPixelSize(14);
    ui->listView->setPlaceholderFont(placeholderFont);
    ui->listView->setPlaceholderColor(ThemeManager::instance()->color(ColorName::TxtAlt));
    ui->listView->setMaxRowCountEnabled(false);
    ui->listView->setItemDelegate(m_delegate);
    ui->listView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Picks are marked by the delegate from its own set of addresses, so the view's selection is
    // not used.
    ui->listView->setSelectionMode(QAbstractItemView::NoSelection);
    // The view then measures one row and takes that size for the rest, so the delegate has to keep
    // the rows equally high.
    ui->listView->setUniformItemSizes(true);
    ui->listView->setResizeMode(QListView::Adjust);
    ui->scrollArea->setMaximumHeight(86);

    // Clicks and setUsers go through the same slot, so preset contacts are added exactly as
    // clicked ones are.
    connect(ui->listView, &QListView::clicked, this, &ContactPickerWidget::onChipClicked);
    ui->searchWidget->setPlaceholderText(tr("Enter name or E-mail"));
    connect(ui->searchWidget, &SearchWidgetBase::enterClicked, this, &ContactPickerWidget::onEnterClicked);
}

ContactPickerWidget::~ContactPickerWidget()
{
    delete ui;
}

// Starts over with another source: the chips and picks go first, since they were made from the old
// one. Null leaves the list without a model.
void ContactPickerWidget::setModel(ContactsPeerModelCompleter* completer)
{
    for (QWidget* chip : qAsConst(m_chips)) {
        ui->scrollArea->removeWidget(chip);
        chip->deleteLater();
    }
    m_chips.clear();
    m_users.clear();
    m_delegate->setSelectedUsers({});

    if (m_completer) {
        // Cuts every connection from the old completer to this picker, including one that setUsers
        // may have left waiting for a load.
        disconnect(m_completer, nullptr, this, nullptr);
    }
    m_completer = completer;
    if (!completer) {
        ui->listView->setModel(nullptr);
        return;
    }
    auto* distinct = new DistinctContactsPeerProxyModel(this);
    distinct->setSourceModel(completer);
    // One row a person: the same address from two books (two names) is listed once.
    auto* proxy = new OnePerAddressProxyModel(AddressRole, this);
    proxy->setSourceModel(distinct);
    distinct->sort(0, Qt::AscendingOrder);
    ui->listView->setModel(proxy);
    connect(completer, &ContactsPeerModelCompleter::selectFinished, this, &ContactPickerWidget::onSelectFinished);
    // The line edit outlives a completer, so a second setModel would connect it again and each
    // keystroke would then run the query twice; the unique connection prevents that.
    connect(ui->searchWidget->getLineEdit(), &QLineEdit::textChanged, this, &ContactPickerWidget::onSearchTextChanged,
        Qt::UniqueConnection);
    // Last, so that the slots are connected and the view has its model even if the load finishes
    // at once.
    completer->select();
}

void ContactPickerWidget::setPlaceholder(const QString& text)
{
    ui->listView->setPlaceholder(text);
}

// Waits for one load and then picks the addresses found in it. Without a model or completer the
// call is dropped, not kept for later.
void ContactPickerWidget::setUsers(const QStringList& addresses)
{
    QAbstractItemModel* model = ui->listView->model();
    if (!model || !m_completer) {
        return;
    }
    // The contact sources insert their rows rather than reset the list: the end of the next
    // load is the completer's selectFinished. Queued, so that the rows of that load are in.
    auto* own = new QMetaObject::Connection;
    QPointer<ContactPickerWidget> self(this);
    QPointer<QAbstractItemModel> list(model);
    const QMetaObject::Connection guarded = connect(
        m_completer, &ContactsPeerModelCompleter::selectFinished, this,
        [self, list, addresses]() {
            // The call arrives through the event loop, and by then the picker may be gone or may
            // show another model, to which these addresses do not belong.
            if (!self || !list || self->ui->listView->model() != list) {
                return;
            }
            for (const QString& address : addresses) {
                // This toggles: an address that is already picked, or that stands twice in the
                // list, would be taken out again. Each should be passed once.
                self->onChipClicked(findAddress(list, address));
            }
        },
        Qt::QueuedConnection);
    // Connected after the picking slot on purpose. Slots run in the order of connection, so the
    // pick is already queued when the cleanup runs, and a queued call is still delivered after its
    // connection is cut.
    ConnectJanitor* janitor = ConnectJanitor::make(guarded, own);
    *own = connect(m_completer, &ContactsPeerModelCompleter::selectFinished, janitor, &ConnectJanitor::cleanup);
}

QList<Peer> ContactPickerWidget::users() const
{
    // A QMap iterates in ascending key order: the addresses' plain string order.
    return m_users.values();
}

// Puts the cursor in the search field, so that the user can type a name as soon as the picker
// appears.
void ContactPickerWidget::showEvent(QShowEvent* event)
{
    ui->searchWidget->getLineEdit()->setFocus();
    QWidget::showEvent(event);
}

void ContactPickerWidget::onSearchTextChanged(const QString& text)
{
    if (!m_completer) {
        return;
    }
    // An empty field asks for the full list again instead of searching for an empty string.
    if (text.isEmpty()) {
        m_completer->select();
    } else {
        m_completer->selectFindString(text);
    }
}

// The number of rows may have changed, so the layout is told to ask for the list's size again.
void ContactPickerWidget::onSelectFinished()
{
    ui->listView->updateGeometry();
}

// Toggles the contact of a row: clicking a, b and then a again leaves only b picked. Rows without
// a Peer record are ignored.
void ContactPickerWidget::onChipClicked(const QModelIndex& index)
{
    if (!index.isValid() || !index.model()) {
        return;
    }
    const auto record = index.data(PeerRole).value<QSharedPointer<Peer>>();
    if (!record) {
        return;
    }
    Peer contact(*record);
    // The row's address replaces the one in the copy, because the maps, the chips and the
    // delegate's marks all go by the row's address.
    contact.setPeer(index.data(AddressRole).toString());
    if (m_users.contains(contact.getPeer())) {
        removeChip(contact);
    } else {
        addChip(contact);
    }
    Q_EMIT selectionChanged();
    // Makes the field ready for the next name; the focus had gone to the list with the click.
    ui->searchWidget->clear();
    ui->searchWidget->getLineEdit()->setFocus();
}

void ContactPickerWidget::onEnterClicked(const QString& text)
{
    // Unlike a click on a row, Enter does not unpick: text that is already a key is only cleared
    // from the field. The text serves as both arguments of the Peer, as no contact record stands
    // behind it.
    if (!text.isEmpty() && !m_chips.contains(text)) {
        addChip(Peer(text, text));
    }
    ui->searchWidget->clear();
}

// Adds the contact to both maps under its address; a second one with the same address is refused,
// so there is one chip for each key.
void ContactPickerWidget::addChip(const Peer& contact)
{
    const QString address = contact.getPeer();
    if (m_chips.contains(address)) {
        return;
    }
    // May stand before the chip exists, because the scrolling itself is put off until this handler
    // has returned.
    scrollToEnd();
    auto* chip = new UserChipWidget(contact, this);
    m_chips.insert(address, chip);
    m_users.insert(address, contact);
    m_delegate->setSelectedUsers(QSet<QString>(m_chips.keyBegin(), m_chips.keyEnd()));
    ui->scrollArea->addWidget(chip);
    // The model has not changed, so the view would not redraw the row's mark by itself.
    ui->listView->viewport()->update();
    // The handler keeps its own copy of the contact, so it stays valid while removeChip erases the
    // map's entry.
    connect(chip, &UserChipWidget::clicked, this, [this, contact]() {
        scrollToEnd();
        if (m_users.contains(contact.getPeer())) {
            removeChip(contact);
        }
        Q_EMIT selectionChanged();
    });
    Q_EMIT selectionChanged();
}

// Undoes addChip, but leaves selectionChanged to the callers. An address without a chip changes
// nothing.
void ContactPickerWidget::removeChip(const Peer& contact)
{
    const QString address = contact.getPeer();
    QWidget* chip = m_chips.take(address);
    if (!chip) {
        return;
    }
    scrollToEnd();
    m_users.remove(address);
    m_delegate->setSelectedUsers(QSet<QString>(m_chips.keyBegin(), m_chips.keyEnd()));
    ui->scrollArea->removeWidget(chip);
    ui->listView->viewport()->update();
    // The removal can come from this chip's own clicked signal, so the chip must outlive the
    // handler.
    chip->deleteLater();
}

// A zero timer runs once control is back in the event loop, when the chips added or removed
// meanwhile are in place. The scroll area is the receiver, so the call is dropped if it is
// destroyed first.
void ContactPickerWidget::scrollToEnd()
{
    QTimer::singleShot(0, ui->scrollArea, &FlowLayoutScrollable::resizeAreaAndScrollToBottom);
}
