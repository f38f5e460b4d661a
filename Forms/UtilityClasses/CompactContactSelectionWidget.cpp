/*
 * Builds a two-pane picker in which a folder tree and a search line both steer one contact model.
 * setAgent() creates the source models and their proxies and puts them into the views; before it,
 * and after a null agent, the trees have no model. A folder click or a search edit sets its own
 * filter on the contact model and then calls select(). A click on a contact row is turned into a
 * list of addresses that leaves through selected(). The delegate draws rows from model roles and
 * the view's state flags.
 */
#include "Forms/UtilityClasses/CompactContactSelectionWidget.h"

#include "Contacts/Models/ConcatenateContactsPeerModel.h"
#include "Contacts/Models/ContactsFolderModel.h"
#include "Folders/BaseMailboxItem.h"
#include "Forms/UtilityClasses/VisibleRowsWatcher.h"
#include "Types/Contacts/AddressGroupPeer.h"
#include "Types/Contacts/ExtendedEMail.h"

#include <LibAssertion/Assert.h>
#include <LibCore/EventFilter.h>
#include <LibUi/ColorPalette.h>
#include <LibUi/PlatformIntegration.h>
#include <LibUi/Separator.h>

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

namespace {

// Starts from the application font, so the family follows the program; sizes are in pixels to fit
// the fixed row heights of the delegate.
QFont appFont(int pixelSize, int weight)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// Applied to both trees. With NoContextMenu a scroll bar shows no menu of its own and leaves the
// event to its parent.
void setUpTree(QTreeView* tree)
{
    tree->setHeaderHidden(true);
    tree->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    tree->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    tree->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    tree->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    tree->setFrameShape(QFrame::NoFrame);
}

// Takes over @p content, created without a parent, and returns the frame that now owns it; the
// caller still has to put that frame into a layout.
LibUi::Frame* header(QWidget* parent, QWidget* content)
{
    auto* frame = new LibUi::Frame(parent);
    frame->setFixedHeight(28);
    auto* layout = new QVBoxLayout(frame);
    layout->setSpacing(0);
    layout->setContentsMargins(16, 0, 16, 0);
    content->setParent(frame);
    layout->addWidget(content, 0, Qt::AlignLeft | Qt::AlignVCenter);
    return frame;
}

} // namespace

// The widgets belong to @p owner through Qt's parent chain. Ui keeps plain pointers only, so
// destroying it deletes no widget.
CompactContactSelectionWidget::Ui::Ui(QWidget& owner)
{
    auto* root = new QHBoxLayout(&owner);
    root->setSpacing(0);
    // One pixel at the left and right keeps the panes off the border line that paintEvent() draws.
    root->setContentsMargins(1, 0, 1, 0);

    auto* folders = new QFrame(&owner);
    folders->setFrameShape(QFrame::NoFrame);
    // Extra width goes to the contact pane. At the hinted 542 px, 2 go to the margins and 208
    // here, which leaves 332 for the separator and the contacts.
    folders->setFixedWidth(208);
    folderPane = folders;
    auto* folderLayout = new QVBoxLayout(folders);
    folderLayout->setContentsMargins(0, 8, 0, 8);
    folderLayout->setSpacing(16);
    title = new QLabel;
    title->setFont(appFont(14, QFont::Medium));
    QPalette palette = title->palette();
    // Set for all colour groups, so the title looks the same in an inactive or disabled window.
    palette.setColor(QPalette::All, QPalette::WindowText, LibUi::GetPalette().txtMain);
    title->setPalette(palette);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    folderHeader = header(folders, title);
    folderLayout->addWidget(folderHeader);
    folderTree = new QTreeView(folders);
    setUpTree(folderTree);
    folderTree->setSelectionMode(QAbstractItemView::SingleSelection);
    folderLayout->addWidget(folderTree);

    auto* contacts = new QFrame(&owner);
    contacts->setFrameShape(QFrame::NoFrame);
    contactPane = contacts;
    auto* contactLayout = new QVBoxLayout(contacts);
    contactLayout->setSpacing(0);
    contactLayout->setContentsMargins(0, 8, 0, 8);
    search = new QLineEdit;
    search->setObjectName(QStringLiteral("lineEditWithoutBorder"));
    search->setFont(appFont(14, QFont::Normal));
    search->setAttribute(Qt::WA_MacShowFocusRect, false);
    searchHeader = header(contacts, search);
    // The line fills its header; the header's alignment keeps it vertically centred.
    search->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Replaces the AlignLeft given by header(). With a horizontal flag the layout would hold the
    // field at its hinted width in spite of the expanding policy.
    searchHeader->layout()->setAlignment(search, Qt::AlignVCenter);
    contactLayout->addWidget(searchHeader);
    contactLayout->addWidget(new LibUi::Separator(LibUi::Separator::Thickness::Thin, contacts));
    contactTree = new QTreeView(contacts);
    setUpTree(contactTree);
    // A double click only returns the focus to the search line; it must not fold or unfold the row
    // under it.
    contactTree->setExpandsOnDoubleClick(false);
    // Rows still emit clicked() without being selectable.
    contactTree->setSelectionMode(QAbstractItemView::NoSelection);
    contactTree->setMouseTracking(true);
    contactLayout->addWidget(contactTree);

    root->addWidget(folders);
    root->addWidget(
        new LibUi::Separator(LibUi::Separator::Thickness::Thin, LibUi::Separator::Orientation::Vertical, &owner));
    root->addWidget(contacts);
}

CompactContactSelectionWidget::CompactContactSelectionWidget(QWidget* parent)
    : LibUi::Frame(parent)
    , m_ui(std::make_unique<Ui>(*this))
    , m_transparency(LibUi::PlatformIntegration::Instance()->doesSupportTransparency())
{
    setBackgroundColor(LibUi::GetPalette().bgMedium);
    m_ui->title->setText(tr("Contacts"));
    m_ui->search->setPlaceholderText(tr("Search..."));
    // setItemDelegate() takes no ownership, so the tree is made the delegate's parent.
    m_ui->contactTree->setItemDelegate(new Delegate(m_ui->contactTree));

    // Each showing starts with an empty search. clear() emits textChanged only if there was text,
    // so showing an untouched picker before setAgent() does not reach onSearchTextChanged() and
    // its assertion.
    LibCore::EventFilter::ConstructObserver(*this, QEvent::Show, [this](const QEvent&) {
        m_ui->search->clear();
        m_ui->search->setFocus(Qt::OtherFocusReason);
    });

    connect(m_ui->folderTree, &QTreeView::clicked, this, &CompactContactSelectionWidget::onFolderClicked);
    connect(m_ui->contactTree, &QTreeView::clicked, this, &CompactContactSelectionWidget::onContactClicked);
    // Clicking a row moves the keyboard focus into the tree; this gives it back so that typing can
    // go on. Slots run in the order they were connected, so selected() goes out first.
    const auto focusSearch = [this] { m_ui->search->setFocus(Qt::OtherFocusReason); };
    connect(m_ui->contactTree, &QTreeView::clicked, this, focusSearch);
    connect(m_ui->contactTree, &QTreeView::doubleClicked, this, focusSearch);
    connect(m_ui->search, &QLineEdit::textChanged, this, &CompactContactSelectionWidget::onSearchTextChanged);
}

// m_contactModel dies with the members, while the trees are child widgets and live until the base
// destructor. Detaching here keeps them from outliving a model they still use.
CompactContactSelectionWidget::~CompactContactSelectionWidget()
{
    // The views go before the models they show.
    m_ui->contactTree->setModel(nullptr);
    m_ui->folderTree->setModel(nullptr);
}

// Rebinding always tears down and rebuilds, even for the same agent.
void CompactContactSelectionWidget::setAgent(Kestrune::Environment::XIMSSAgent* agent)
{
    m_ui->folderTree->setModel(nullptr);
    m_ui->contactTree->setModel(nullptr);
    // Views are detached first, then each proxy goes before its source. The QPointers turn null by
    // themselves, and on the first call these deletes do nothing.
    delete m_folderProxy;
    delete m_folderModel;
    delete m_contactProxy;
    m_contactModel.reset();
    if (!agent)
        return;

    m_folderModel = ContactsFolderModel::createContactsFolderModel(agent, false, this);
    m_folderProxy = new ContactsFolderProxyModel(this);
    m_folderProxy->setSourceModel(m_folderModel);
    m_folderProxy->sort(0, Qt::DescendingOrder);
    m_ui->folderTree->setModel(m_folderProxy);
    m_ui->folderTree->expandAll();

    // Created without a parent because the unique_ptr is the sole owner; the folder model and both
    // proxies belong to this widget instead.
    m_contactModel.reset(ConcatenateContactsPeerModel::createContactsPeerModel(agent, nullptr));
    m_contactProxy = new ContactsPeerProxyModel(this);
    m_contactProxy->setSourceModel(m_contactModel.get());
    m_ui->contactTree->setModel(m_contactProxy);
    VisibleRowsWatcher::watch(m_ui->contactTree);
    // The delegate paints the whole row into column 0, so the other columns would only take up
    // room.
    for (int column = 1; column < m_contactProxy->columnCount(); ++column)
        m_ui->contactTree->setColumnHidden(column, true);

    // Starts on the domain root, or on the first visible row if the proxy filters the root out.
    // Without a domain root the index stays invalid and no folder filter is set.
    QModelIndex initial;
    if (const auto root = m_folderModel->domainRoot()) {
        initial = m_folderProxy->mapFromSource(m_folderModel->mailboxItemIndex(root->fullName()));
        if (!initial.isValid())
            initial = m_folderProxy->index(0, 0);
    }
    m_ui->folderTree->setCurrentIndex(initial);
    // setCurrentIndex() does not emit clicked(), so the handler is called by hand.
    onFolderClicked(initial);
}

void CompactContactSelectionWidget::onFolderClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    auto* item = index.data(Qt::UserRole + 1).value<BaseMailboxItem*>();
    LIB_ASSERT(item != nullptr, "A folder row carries its item");
    LIB_ASSERT(m_contactModel != nullptr, "The picker has a contact model");
    if (!item || !m_contactModel)
        return;
    // Only the folder filter changes here; the search text set earlier is left alone. The filter
    // has to be in place before select().
    m_contactModel->setFilterFolder(item->mailbox());
    m_contactModel->select();
}

void CompactContactSelectionWidget::onSearchTextChanged(const QString& text)
{
    LIB_ASSERT(m_contactModel != nullptr, "The picker has a contact model");
    if (!m_contactModel)
        return;
    m_contactModel->setFindString(text, false);
    m_contactModel->select();
}

// A child row stands for one address, a group row for all its members, and a contact row for its
// own address. The tree is two levels deep here: a valid parent means a child row, whose data is
// read from the parent's item.
void CompactContactSelectionWidget::onContactClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const bool child = index.parent().isValid();
    const QModelIndex itemIndex = child ? index.parent() : index;
    const auto item = itemIndex.data(BaseContactsPeerModel::PeerItem).value<QSharedPointer<ContactPeerItem>>();
    if (!item)
        return;

    QList<Kestrune::Mail::Address> addresses;
    if (child) {
        // The proxy keeps a row's children in their source order.
        const QModelIndex source = m_contactProxy ? m_contactProxy->mapToSource(index) : index;
        const auto& entries = item->childEntries();
        // Covers a failed mapping too, because an invalid index has row -1.
        if (source.row() < 0 || source.row() >= entries.size())
            return;
        const ChildEntryPeerItem& entry = *entries.at(source.row());
        addresses << Kestrune::Mail::Address(entry.value(), entry.displayName());
    } else if (const auto group = item->peerObject().dynamicCast<AddressGroupPeer>()) {
        for (const QSharedPointer<Peer>& member : qAsConst(*group))
            if (member)
                addresses << Kestrune::Mail::Address(member->getPeer(), member->getDisplayName());
    } else {
        // An open contact offers its addresses as child rows, so a click on the contact itself
        // picks nothing. Closed, or without children, it gives its main address.
        if (m_ui->contactTree->isExpanded(index) && !item->childEntries().isEmpty())
            return;
        addresses << Kestrune::Mail::Address(item->peerName(), item->displayName());
    }
    // The list can be empty, for a group without members.
    Q_EMIT selected(addresses);
}

QSize CompactContactSelectionWidget::minimumSizeHint() const
{
    return QSize(542, 338);
}

QSize CompactContactSelectionWidget::sizeHint() const
{
    return QSize(542, 338);
}

// The half-pixel inset puts the one-pixel line on whole pixels: at width 542 it runs from 0.5 to
// 541.5. Rounded corners leave pixels unpainted, which needs a see-through window; otherwise a
// plain rectangle covers them.
void CompactContactSelectionWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(LibUi::GetPalette().fgLine);
    painter.setBrush(backgroundColor());
    if (m_transparency)
        painter.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), 8, 8);
    else
        painter.drawRect(rect());
}

// Draws from left to right with x as the cursor, which the lambdas share by reference. The base
// class is not called, so nothing but the hover colour marks a row.
void CompactContactSelectionWidget::Delegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const LibUi::ColorPalette& palette = LibUi::GetPalette();
    painter->save();
    if (option.state & QStyle::State_MouseOver) {
        QRect hover = option.rect;
        // option.rect begins after the tree's indentation; the stretch to the left colours that
        // part too.
        hover.setLeft(option.rect.left() - 100);
        painter->fillRect(hover, palette.txtAlt20);
    }
    QRect content = option.rect.adjusted(4, 0, -16, 0);
    int x = content.left();
    // QRect::right() is the last pixel inside, hence the + 1: with x at 36 and right() at 183
    // there are 148 px left.
    const auto available = [&] { return content.right() - x + 1; };
    // Draws at x but leaves moving x to the caller. The result is the width of the full value even
    // when it was elided, so a cut name of 300 px moves x from 36 to 336, past the edge, and the
    // address after it is dropped.
    const auto text = [&](const QString& value, int size, int weight, const QColor& color, bool elide) {
        const QFont font = appFont(size, weight);
        const QFontMetrics metrics(font);
        const QString shown = elide ? metrics.elidedText(value, Qt::ElideRight, available()) : value;
        const int advance = metrics.horizontalAdvance(shown);
        painter->setFont(font);
        painter->setPen(color);
        painter->drawText(QRect(x, content.top(), qMax(advance, available()), content.height()),
            Qt::AlignLeft | Qt::AlignVCenter, shown);
        return metrics.horizontalAdvance(value);
    };
    const auto avatar = [&] {
        const QPixmap pixmap = index.data(Qt::DecorationRole).value<QPixmap>();
        const QRect box(x, content.top(), 28, 28);
        if (!pixmap.isNull()) {
            // Device pixels to logical ones: a 56 px pixmap with ratio 2 takes 28 px.
            const QSize size = pixmap.size() / pixmap.devicePixelRatio();
            painter->drawPixmap(
                QRect(QPoint(box.left() + (28 - size.width()) / 2, box.top() + (28 - size.height()) / 2), size),
                pixmap);
        }
        // Moves on without a picture too, so that all names line up: 28 px of avatar and a 4 px
        // gap.
        x += 32;
    };
    const QString name = index.data(BaseContactsPeerModel::DisplayName).toString();
    const QString peer = index.data(BaseContactsPeerModel::PeerString).toString();
    const auto nameText = [&] {
        const QFont font = appFont(13, QFont::Medium);
        const bool tooWide = QFontMetrics(font).horizontalAdvance(name) > available();
        x += text(name, 13, QFont::Medium, palette.txtMain, tooWide);
    };

    const bool isChild = index.data(BaseContactsPeerModel::rIsChildEntry).toBool();
    if (isChild && index.data(BaseContactsPeerModel::rIsEmailEntry).toBool()) {
        const auto type = ExtendedEMail::Type(index.data(BaseContactsPeerModel::rEmailEntryType).toInt());
        x += text(
            ExtendedEMail::typeLocaleString(type) + QStringLiteral(": "), 12, QFont::Medium, palette.txtAlt, false);
        text(peer, 12, QFont::Normal, palette.txtAlt, true);
    } else if (isChild) {
        avatar();
        nameText();
        if (!peer.isEmpty() && peer != name)
            text(QStringLiteral(" - ") + peer, 12, QFont::Normal, palette.txtAlt, true);
    } else {
        avatar();
        nameText();
        const bool group
            = index.data(BaseContactsPeerModel::PeerObjectPeerType).toInt() == int(ContactPeerItem::AddressBookGroup);
        // An open contact lists its addresses below, so its own row leaves the address out.
        const bool openWithChildren
            = (option.state & QStyle::State_Open) && index.data(BaseContactsPeerModel::rHasChildEntries).toBool();
        if (x <= content.right() && name != peer && !group && !openWithChildren)
            text(QStringLiteral(" - ") + peer, 12, QFont::Normal, palette.txtAlt, true);
    }
    painter->restore();
}

QSize CompactContactSelectionWidget::Delegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // The width of 1 asks for no room, as paint() elides to what it gets. E-mail rows are lower
    // because they carry no avatar; group members keep 32.
    return QSize(1, index.data(BaseContactsPeerModel::rIsEmailEntry).toBool() ? 22 : 32);
}
