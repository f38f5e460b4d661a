/*
 * Lists a room's members in a pop-up with a search field and lets an owner or moderator kick one
 * of them. Members pass from the model through the filtering and sorting proxy to the delegate,
 * whose rowLayout() supplies the geometry for painting, tooltip, click and hover alike. The user's
 * own membership gives the kick right, read again whenever rows come or go and copied into the
 * delegate. A click on a kick glyph becomes a signal to the pop-up, which checks the right again,
 * removes the row and starts the transaction. Kicking needs both setModel() and setMultichat(),
 * since the room's address comes from the latter.
 */
#include "Forms/TalkTab/ParticipantsWidget.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Chat/Multichat.h"
#include "Chat/Requests/MessengerRequests.h"
#include "Contacts/Avatars/AvatarStorage.h"

#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/TranslatedTexts.h>

#include <QDebug>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QToolTip>
#include <QVBoxLayout>

using Kestrune::Environment::MultichatAffiliation;
using Kestrune::Environment::MultichatRole;

namespace {

// The pointer is used unchecked: callers test it first or take members from the model, where
// addParticipant() refuses null.
bool isOwner(const MultichatPeerPointer& member)
{
    return member->affiliation() == MultichatAffiliation(2);
}

// Role and affiliation are separate values, so one member can be owner and moderator at once and
// then shows both marks. The pointer must not be null.
bool isModerator(const MultichatPeerPointer& member)
{
    return member->role() == MultichatRole(2);
}

/// A user with a slash: the kick of one member.
constexpr auto KickGlyph = LibFontAwesome::Glyph(0xF503);

// Null without an agent or contacts plugin. Callers compare this pointer with a member's
// realPeer() to recognise the user, so it is the same object that counts, not an equal address.
QSharedPointer<Peer> ownProfile()
{
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    auto* contacts = agent ? agent->getPlugin<ContactsManager>() : nullptr;
    return contacts ? QSharedPointer<Peer>(contacts->getProfile()) : QSharedPointer<Peer>();
}

} // namespace

// The model

int ChatParticipantsModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a member row and has no children.
    return parent.isValid() ? 0 : m_members.size();
}

QVariant ChatParticipantsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_members.size()) {
        return {};
    }
    const MultichatPeerPointer& member = m_members.at(index.row());
    switch (role) {
    case Qt::DisplayRole: {
        // An owner who also moderates reads "Ann", a line break, then "ann@host · Owner ·
        // Moderator".
        QString text = member->getDisplayName() + QStringLiteral("\n") + member->peerString();
        if (isOwner(member)) {
            text += QStringLiteral(" · ") + tr("Owner");
        }
        if (isModerator(member)) {
            text += QStringLiteral(" · ") + tr("Moderator");
        }
        return text;
    }
    case Qt::DecorationRole:
    case AvatarRole: {
        // Pictures are fetched once per address and kept, even after the member's row is removed;
        // updateAvatar() is what drops an entry.
        const QString address = member->peerString();
        auto found = m_avatars.constFind(address);
        if (found == m_avatars.constEnd()) {
            // The empty picture of a member without a real peer is stored as well, so it is not
            // asked for again at each repaint.
            found = m_avatars.insert(address,
                member->realPeer() ? AvatarStorage::instance()->avatarOf(member->realPeer(), QSize(32, 32))
                                   : QPixmap());
        }
        return found.value();
    }
    // The nickname here is the client id, the same value a member's kick is sent with.
    case NicknameRole:
        return member->clientId();
    case AddressRole:
        return member->peerString();
    case NameRole:
        return member->getDisplayName();
    // Hands out the shared pointer itself, so a receiver keeps the member alive even if the row
    // goes away.
    case MemberRole:
        return QVariant::fromValue(member);
    default:
        return {};
    }
}

// Null is ignored, but an address already present is not looked for: adding it again gives a
// second row. The begin and end calls must enclose the append, as the proxy and the pop-up's count
// follow their signals.
void ChatParticipantsModel::addParticipant(const MultichatPeerPointer& member)
{
    if (!member) {
        return;
    }
    beginInsertRows(QModelIndex(), m_members.size(), m_members.size());
    m_members.append(member);
    endInsertRows();
}

// Removes all rows with this address, not just the first.
void ChatParticipantsModel::removeParticipant(const QString& address)
{
    // Runs from the end because removeAt() moves later rows down. With matches in rows 1 and 2,
    // row 2 goes first and row 1 keeps its number; going forward, the second match would slip into
    // row 1 and be skipped.
    for (int row = m_members.size() - 1; row >= 0; --row) {
        if (m_members.at(row)->peerString() == address) {
            beginRemoveRows(QModelIndex(), row, row);
            m_members.removeAt(row);
            endRemoveRows();
        }
    }
}

void ChatParticipantsModel::updateAvatar(const QString& address)
{
    // The stored picture must be gone before dataChanged is sent, or a view reading it at once
    // would get the old one.
    m_avatars.remove(address);
    for (int row = 0; row < m_members.size(); ++row) {
        if (m_members.at(row)->peerString() == address) {
            Q_EMIT dataChanged(index(row), index(row));
        }
    }
}

// The filter

void ChatParticipantProxyModel::setFilter(const QString& text)
{
    // Stored before the filter is run again, because filterAcceptsRow() reads it from the member.
    m_filter = text;
    invalidateFilter();
}

// A row stays when its client id, display name or address contains the text, whatever the case:
// "AN" finds "Joanna". An empty text accepts rows without looking at the source model.
bool ChatParticipantProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (m_filter.isEmpty()) {
        return true;
    }
    // The roles asked for below belong to ChatParticipantsModel, so another kind of source model
    // is rejected and its rows are hidden while a filter is set.
    auto* model = qobject_cast<ChatParticipantsModel*>(sourceModel());
    LibAssertion::Assert(model != nullptr, "cpSourceModel", LIBASSERTION_LOCATION);
    if (!model) {
        return false;
    }
    const QModelIndex index = model->index(sourceRow, 0, sourceParent);
    for (int role :
        { ChatParticipantsModel::NicknameRole, ChatParticipantsModel::NameRole, ChatParticipantsModel::AddressRole }) {
        if (index.data(role).toString().contains(m_filter, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

// Orders by address, not by the name shown above it. QString's "<" compares character codes, so
// capitals come before small letters: "Zoe@host" stands before "ann@host".
bool ChatParticipantProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    return left.data(ChatParticipantsModel::AddressRole).toString()
        < right.data(ChatParticipantsModel::AddressRole).toString();
}

// The rows

namespace {

// Measuring and painting must both take their fonts from here, otherwise texts cut to fit one font
// would be drawn in another. Sizes are in pixels because the row's geometry is too.
QFont rowFont(const QFont& base, int pixels)
{
    QFont font(base);
    font.setFamily(QStringLiteral("Open Sans"));
    font.setPixelSize(pixels);
    return font;
}

} // namespace

// All rectangles are in the coordinates of option.rect, which are the viewport's for the list, so
// mouse positions can be tested against them directly. A null kick rectangle means that the member
// gets no glyph.
ChatParticipantDelegate::RowLayout ChatParticipantDelegate::rowLayout(
    const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // An index without a member gives a null pointer here; the row then has no marks and no glyph.
    const MultichatPeerPointer member = index.data(ChatParticipantsModel::MemberRole).value<MultichatPeerPointer>();
    const QFontMetrics mainMetrics(rowFont(option.font, 12));
    const QFontMetrics secondaryMetrics(rowFont(option.font, 10));
    const QRect inner = option.rect.adjusted(4, 4, -4, -4);
    RowLayout row;
    row.avatar = QRect(inner.left(), option.rect.top() + (option.rect.height() - 32) / 2, 32, 32);
    if (member && isOwner(member)) {
        row.affiliationText = tr("Owner");
    }
    if (member && isModerator(member)) {
        row.roleText = tr("Moderator");
    }
    // The kick glyph, when shown, stands at the right edge over both lines; the marks take at
    // most 68 pixels left of it; the name and the address the rest (up to 268), each on one
    // line, cut with an ellipsis when longer.
    int right = inner.right();
    if (member && showsKick(member)) {
        // QRect counts its right edge as inside, hence the "+ 1": with the edge at 315, a 20-pixel
        // square would cover 296 to 315.
        row.kick = QRect(
            right - KickSize + 1, option.rect.top() + (option.rect.height() - KickSize) / 2, KickSize, KickSize);
        right -= KickSize + 4;
    }
    // Both marks share one column as wide as the longer text. A text of 80 pixels gets 68 and is
    // cut with an ellipsis below.
    const int marks = qMin(68,
        qMax(row.affiliationText.isEmpty() ? 0 : mainMetrics.horizontalAdvance(row.affiliationText),
            row.roleText.isEmpty() ? 0 : mainMetrics.horizontalAdvance(row.roleText)));
    // An odd pixel goes to the lower line: a height of 33 splits into 16 and 17.
    const int half = inner.height() / 2;
    // Without marks both rectangles stay null, and the name may use their space.
    if (marks > 0) {
        row.affiliation = QRect(right - marks + 1, inner.top(), marks, half);
        row.role = QRect(right - marks + 1, inner.top() + half, marks, inner.height() - half);
        right -= marks + 4;
        row.affiliationText = mainMetrics.elidedText(row.affiliationText, Qt::ElideRight, marks);
        row.roleText = mainMetrics.elidedText(row.roleText, Qt::ElideRight, marks);
    }
    const int left = row.avatar.right() + 1 + 4;
    // In a row from 0 to 319 without glyph or marks, the text starts at 40 and could run to 315,
    // which is 276 pixels, so the limit of 268 applies. Marks of 40 pixels move the end to 271 and
    // leave 232. The lower bound keeps a very narrow row from getting a negative width.
    const int width = qBound(0, right - left + 1, 268);
    row.name = QRect(left, inner.top(), width, half);
    row.address = QRect(left, inner.top() + half, width, inner.height() - half);
    // simplified() turns line breaks within a name into blanks, so it cannot run over the address
    // line.
    row.nameText = mainMetrics.elidedText(
        index.data(ChatParticipantsModel::NameRole).toString().simplified(), Qt::ElideRight, width);
    row.addressText = secondaryMetrics.elidedText(
        index.data(ChatParticipantsModel::AddressRole).toString().simplified(), Qt::ElideRight, width);
    return row;
}

void ChatParticipantDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const RowLayout row = rowLayout(option, index);
    ThemeManager* themes = ThemeManager::instance();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QColor main = themes->color(selected ? ColorName::FgSelected : ColorName::TxtMain);
    const QColor secondary = themes->color(selected ? ColorName::FgSelected75 : ColorName::TxtAlt);
    // The view uses one painter for its rows, so pen and font changes must be undone at the end.
    painter->save();
    if (selected) {
        // Painted first, since it covers the whole row and would hide anything drawn earlier.
        painter->fillRect(option.rect, themes->color(ColorName::Accent));
    }
    painter->setPen(themes->color(ColorName::FgLine));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    const QPixmap avatar = index.data(ChatParticipantsModel::AvatarRole).value<QPixmap>();
    // A missing picture leaves its place empty; the texts do not move left.
    if (!avatar.isNull()) {
        painter->drawPixmap(row.avatar, avatar);
    }
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    painter->setFont(rowFont(option.font, 12));
    painter->setPen(main);
    painter->drawText(row.name, flags | Qt::AlignLeft, row.nameText);
    painter->drawText(row.affiliation, flags | Qt::AlignRight, row.affiliationText);
    painter->drawText(row.role, flags | Qt::AlignRight, row.roleText);
    painter->setFont(rowFont(option.font, 10));
    painter->setPen(secondary);
    painter->drawText(row.address, flags | Qt::AlignLeft, row.addressText);
    if (!row.kick.isNull()) {
        const bool hovered = m_hoveredKick.isValid() && m_hoveredKick == index;
        // The centre of an even-sized square is rounded down, which the "- 1" makes up for. A
        // 16-pixel glyph in a square from 0 to 19 would start at 9 - 7 = 2 and end at 17, leaving
        // 2 pixels on both sides.
        const QRect glyph(row.kick.center() - QPoint(KickGlyphSize / 2 - 1, KickGlyphSize / 2 - 1),
            QSize(KickGlyphSize, KickGlyphSize));
        LibFontAwesome::Paint(*painter, hovered ? QColor(QStringLiteral("#FF0000")) : main, glyph,
            LibFontAwesome::Style::Light, KickGlyph, glyph.size());
    }
    painter->restore();
}

// Moderators and the user's own row get no glyph, and without the right no row does. An owner who
// is not a moderator does get one. The user is recognised by the same Peer object, a test that is
// skipped while no own profile is set.
bool ChatParticipantDelegate::showsKick(const MultichatPeerPointer& member) const
{
    return m_ownerOrModerator && member && !isModerator(member)
        && !(m_ownProfile && member->realPeer().data() == m_ownProfile.data());
}

bool ChatParticipantDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // A null rectangle contains no point, so rows without a glyph fall through to the usual
    // tooltip handling.
    if (event && event->type() == QEvent::ToolTip && rowLayout(option, index).kick.contains(event->pos())) {
        QToolTip::showText(event->globalPos(), ParticipantsWidget::tr("Kick"), view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

// Kicks on the release of the left button over the glyph. Returning false elsewhere leaves the
// event to the view, so selecting rows works as usual.
bool ChatParticipantDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    Q_UNUSED(model)
    if (event->type() != QEvent::MouseButtonRelease) {
        return false;
    }
    auto* release = static_cast<QMouseEvent*>(event);
    if (release->button() != Qt::LeftButton || !m_ownerOrModerator) {
        return false;
    }
    const MultichatPeerPointer member = index.data(ChatParticipantsModel::MemberRole).value<MultichatPeerPointer>();
    if (!member) {
        qCritical() << "Current 'MultichatPeer' is null!";
        return false;
    }
    const QRect kick = rowLayout(option, index).kick;
    if (kick.isNull() || !kick.contains(release->pos())) {
        return false;
    }
    // The receiver may remove the row during this call, so the index must not be used after it.
    // The local shared pointer keeps the member alive meanwhile.
    Q_EMIT participantKicked(member);
    return true;
}

QSize ChatParticipantDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // As wide as the list gives (the row elides its texts), never wider: no sideways scrolling.
    return QSize(1, RowHeight);
}

// The pop-up

ParticipantsWidget::ParticipantsWidget(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("ParticipantsWidget"));
    auto* column = new QVBoxLayout(this);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("lblParticipantsCount"));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("lineEditUnderlined"));
    (new LibUi::TranslatedTexts(this, "ParticipantsWidget"))->set(m_search, "placeholderText", QT_TR_NOOP("Search"));
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("listViewParticipants"));
    m_list->setIconSize(QSize(32, 32));
    m_list->setFrameShape(QFrame::NoFrame);
    // Holds because sizeHint() gives the same size for all rows; a height that varied by member
    // would break the layout.
    m_list->setUniformItemSizes(true);
    // Without tracking, moves arrive only while a button is held, and the glyph would not react to
    // the pointer.
    m_list->setMouseTracking(true);
    // The list does not take ownership in setItemDelegate(), so the parent given here is what
    // deletes the delegate.
    m_delegate = new ChatParticipantDelegate(m_list);
    m_list->setItemDelegate(m_delegate);
    // Mouse events of an item view go to its viewport, so a filter on the list itself would miss
    // them.
    m_list->viewport()->installEventFilter(this);
    column->addWidget(m_count);
    column->addWidget(m_search);
    column->addWidget(m_list, 1);
    m_proxy = new ChatParticipantProxyModel(this);
    connect(m_search, &QLineEdit::textChanged, m_proxy, &ChatParticipantProxyModel::setFilter);
    connect(m_delegate, &ChatParticipantDelegate::participantKicked, this, &ParticipantsWidget::onUserKicked);
    resize(320, 360);
    // The pop-up's own surface in the theme's colours (it is drawn on a translucent window).
    ThemeManager* themes = ThemeManager::instance();
    setStyleSheet(
        QStringLiteral("QWidget#%1 { background-color: %2; border: 1px solid %3; }\n"
                       "QTreeView, QListView { background-color: %2; color: %4; border: none; }")
            .arg(objectName(), themes->colorString(ColorName::BgMedium, false),
                themes->colorString(ColorName::FgLine, false), themes->colorString(ColorName::TxtMain, false)));
}

void ParticipantsWidget::setModel(ChatParticipantsModel* model)
{
    // Set first, because readMembership() and the connected lambdas below compare against it. Null
    // is accepted: the count becomes 0 and the kick right is withdrawn.
    m_model = model;
    m_proxy->setSourceModel(model);
    m_list->setModel(m_proxy);
    // Members who join later are put in their sorted place without another call of sort().
    m_proxy->setDynamicSortFilter(true);
    m_proxy->sort(0, Qt::AscendingOrder);
    // A search text left from the previous room goes on applying to the new one.
    m_proxy->setFilter(m_search->text());
    // The remembered index belongs to the rows shown before.
    m_delegate->setHoveredKick({});
    if (model) {
        // A room is opened while it is being joined, before any member is known: the right and
        // the count follow the members as they come and go, not only the first look.
        for (auto signal : { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved }) {
            // Connections to an earlier model are not undone; the comparison makes its signals
            // count for nothing once another model is set.
            connect(model, signal, this, [this, model] {
                if (m_model == model) {
                    readMembership();
                }
            });
        }
    }
    readMembership();
}

void ParticipantsWidget::readMembership()
{
    // The user's own membership decides the kick right; without it the user may not kick
    // (never a right carried over from the previous room).
    m_canKick = false;
    const QSharedPointer<Peer> profile = ownProfile();
    if (m_model && profile) {
        // The first row holding the user's own peer decides; being moderator or owner is enough.
        for (const auto& member : m_model->participants()) {
            if (member->realPeer().data() == profile.data()) {
                m_canKick = isModerator(member) || isOwner(member);
                break;
            }
        }
    }
    // Counts the model's rows, not the proxy's: with 10 members and 3 matching the search it still
    // says 10.
    m_count->setText(tr("%n user(s)", nullptr, m_model ? m_model->rowCount() : 0));
    // Rows are repainted only if the right or the profile has changed, not for each member who
    // comes in while a room fills.
    if (m_delegate->ownerOrModerator() != m_canKick || m_delegate->ownProfile() != profile) {
        m_delegate->setOwnerOrModerator(m_canKick);
        m_delegate->setOwnProfile(profile);
        m_list->viewport()->update();
    }
}

// Just keeps the room for the address a kick is sent to; the members shown come from setModel().
void ParticipantsWidget::setMultichat(QSharedPointer<Kestrune::Messenger::Multichat> room)
{
    m_room = std::move(room);
}

// Uses the delegate's own rule, so a kick is carried out for exactly those members whose row
// offers it.
bool ParticipantsWidget::mayKick(const MultichatPeerPointer& member) const
{
    return m_canKick && m_delegate->showsKick(member);
}

bool ParticipantsWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            updateHoveredKick(static_cast<QMouseEvent*>(event)->pos());
        } else if (event->type() == QEvent::Leave) {
            // A point outside all rows, so that leaving the list clears the hovered glyph.
            updateHoveredKick(QPoint(-1, -1));
        }
    }
    // The event is only watched here; the list still has to receive it for its selection and
    // clicks.
    return QWidget::eventFilter(watched, event);
}

void ParticipantsWidget::updateHoveredKick(const QPoint& position)
{
    QModelIndex hovered = m_list->indexAt(position);
    if (hovered.isValid()) {
        // The view's own option is not at hand, so one is built with the row's rectangle, which is
        // what fixes the place of the glyph.
        QStyleOptionViewItem option;
        option.initFrom(m_list);
        option.rect = m_list->visualRect(hovered);
        if (!m_delegate->rowLayout(option, hovered).kick.contains(position)) {
            hovered = QModelIndex();
        }
    }
    // Most moves stay on the same glyph or off all of them; returning here saves repainting on
    // each one.
    if (QModelIndex(m_delegate->hoveredKick()) == hovered) {
        return;
    }
    // The old row must lose its red glyph and the new one gain it. update() only schedules the
    // painting, so it happens after the new index is set below.
    for (const QModelIndex& changed : { m_delegate->hoveredKick(), hovered }) {
        if (changed.isValid()) {
            m_list->viewport()->update(m_list->visualRect(changed));
        }
    }
    m_delegate->setHoveredKick(hovered);
    m_list->viewport()->setCursor(hovered.isValid() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Takes the member by value, so it outlives its removal from the model. The right is checked
// before that removal, as the removed row makes readMembership() run again.
void ParticipantsWidget::onUserKicked(MultichatPeerPointer member)
{
    LibAssertion::Assert(!member.isNull(), "peer", LIBASSERTION_LOCATION);
    LibAssertion::Assert(!m_room.isNull(), "_multichat", LIBASSERTION_LOCATION);
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!member || !m_room || !agent || !mayKick(member)) {
        return;
    }
    if (m_model) {
        // The row goes at once, without waiting for an answer to the transaction.
        m_model->removeParticipant(member->peerString());
    }
    // A member with an affiliation is kicked by client id; with affiliation 0 the real peer's
    // address is used instead, which needs a known real peer.
    if (member->affiliation() != MultichatAffiliation(0)) {
        agent->startTransaction(new tran_KickMember(m_room->getPeerName(), member->clientId()));
    } else if (member->realPeer()) {
        agent->startTransaction(
            new tran_KickNotMember(m_room->getPeerName(), member->realPeer()->getPeer(), nullptr, {}));
    }
}

// Draws the style sheet's background and border, which a QWidget subclass does not do by itself.
void ParticipantsWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
