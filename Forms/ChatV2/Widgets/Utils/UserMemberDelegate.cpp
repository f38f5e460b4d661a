/*
 * Paints a member row by hand, tells whether its texts are cut, shows them in full as a tooltip
 * and turns clicks into signals. Painting, the tooltip test and click handling each work out
 * afresh which controls the row has, from the edit mode and the user's own role, and build the
 * same RowGeometry from that, so what is drawn and what reacts to the mouse agree. The delegate
 * changes no data: it emits the wish to remove a member, change a role or show details, and leaves
 * the work to the receiver.
 */
#include "Forms/ChatV2/Widgets/Utils/UserMemberDelegate.h"

#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatMemberItem.h"
#include "Forms/ChatV2/ChatMemberItemModel.h"
#include "Forms/ChatV2/Widgets/Utils/Utils.h"
#include "Utils/DateUtils.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/PopupMenu.h>

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QAction>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// These numbers must match the roles under which the member model answers; a wrong one does not
// fail but gives an empty value.
enum MemberRoles {
    ItemRole = Qt::UserRole + 1,
    UserNameRole = Qt::UserRole + 2,
    DisplayNameRole = Qt::UserRole + 3,
    RoleRole = Qt::UserRole + 4,
    OnlineRole = Qt::UserRole + 5,
    LastOnlineRole = Qt::UserRole + 6,
    PhotoRole = Qt::UserRole + 7,
};

// The size is in pixels because the row's geometry is fixed in pixels. Measuring and painting both
// take their fonts from here, which keeps the computed widths true to the drawn text.
QFont textFont(int pixelSize, int weight = QFont::Normal)
{
    QFont font(QStringLiteral("Open Sans"));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

/// The member model behind the index, through any proxies.
const ChatMemberItemModel* sourceModel(const QModelIndex& index)
{
    const QAbstractItemModel* model = index.model();
    // Proxies may be stacked, so they are peeled off one by one. The result is null for an invalid
    // index or for another kind of model, and both callers test for that.
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model)) {
        model = proxy->sourceModel();
    }
    return qobject_cast<const ChatMemberItemModel*>(model);
}

/// The user's own role in the list; Member when the user is not one of its members (the
/// list of a group being created).
ChatV2::MemberRole ownRole(const QModelIndex& index)
{
    auto* model = const_cast<ChatMemberItemModel*>(sourceModel(index));
    if (!model || !model->context()) {
        return ChatV2::MemberRole::Member;
    }
    const QString self = model->context()->session().userName();
    // Membership is tested before self() is called, so self() is asked for only when the user has
    // an entry in the list.
    if (self.isEmpty() || !model->hasMember(self)) {
        return ChatV2::MemberRole::Member;
    }
    return model->self().role();
}

// Empty without a member model or context; no row with a user name then counts as the user's own.
QString ownUserName(const QModelIndex& index)
{
    const ChatMemberItemModel* model = sourceModel(index);
    return model && model->context() ? model->context()->session().userName() : QString();
}

// "bob@host" gives "bob"; a text without the sign comes back whole.
QString beforeAt(const QString& address)
{
    const int at = address.indexOf(QLatin1Char('@'));
    return at < 0 ? address : address.left(at);
}

// Both corner points belong to the rectangle: corners(60, 5, 100, 25) is 41 wide and 21 high.
QRect corners(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

/// The geometry of a row's right-hand controls.
struct RowGeometry
{
    // Lays the controls out from the right. For a 300 by 52 row at 0, 0 (W = 299, H = 51) with
    // both controls, remove spans x 272 to 291, the chevron 248 to 263, and a role text 40 pixels
    // wide 204 to 243. Without the remove button the chevron and role move 20 pixels to the right.
    // The x positions count from 0, not from the rectangle's left.
    RowGeometry(const QRect& rect, bool kick, bool chevron, const QString& roleText)
    {
        const int T = rect.top();
        const int H = rect.bottom() - rect.top();
        const int W = rect.right() - rect.left();
        const int k = (H - 19) / 2;
        // Set even when the row has no such button, as is the chevron below, so callers must test
        // their own flags before they draw or hit-test it.
        remove = corners(W - 27, T + k + 2, W - 8, T + k + 21);
        const int c = kick ? W - 27 : W - 7;
        const int v = (H - 15) / 2;
        // The parameter hides the field of the same name, hence this->.
        this->chevron = corners(c - 24, T + v + 2, c - 9, T + v + 17);
        roleEnd = chevron ? c - 28 : c - 8;
        const int w = QFontMetrics(textFont(12)).horizontalAdvance(roleText);
        const int t = (H - 13) / 2;
        role = corners(roleEnd - w, T + t, roleEnd - 1, T + t + 15);
        // One click target from the start of the role text to the end of the chevron, gap
        // included.
        roleArea = corners(roleEnd - w, T + k + 2, this->chevron.right(), T + k + 17);
    }

    QRect remove;
    QRect chevron;
    int roleEnd = 0;
    QRect role;
    QRect roleArea;
};

/// Where the row's two text lines end: before its controls (role, chevron, remove), else 8
/// pixels before the row's right edge, so that a long name or address is cut with an ellipsis
/// instead of running past the row (and the view) with its end out of sight.
int textEndOf(const RowGeometry& geometry, int W, bool labelled, bool chevron, bool kick)
{
    // The tests go from the leftmost control to the rightmost, so the first one present sets the
    // limit. In the 300 pixel row with a role text of 40 that is 204 - 8 = 196; with just the
    // remove button it is 264, and with no control 291.
    if (labelled) {
        return geometry.role.left() - 8;
    }
    if (chevron) {
        return geometry.chevron.left() - 8;
    }
    if (kick) {
        return geometry.remove.left() - 8;
    }
    return W - 8;
}

} // namespace

UserMemberDelegate::UserMemberDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
    // The colours are read once; a delegate that exists already keeps them when the theme changes.
    const ThemeManager* theme = ThemeManager::instance();
    m_mainColor = theme->color(ColorName::TxtMain);
    m_altColor = theme->color(ColorName::TxtAlt);
    m_altSecondaryColor = theme->color(ColorName::TxtAltSecondary);
    m_altTretiaryColor = theme->color(ColorName::TxtAltTretiary);
    m_lineColor = theme->color(ColorName::FgLine);
    m_linkColor = theme->color(ColorName::Link);
    m_errorColor = theme->color(ColorName::Error);
}

QSize UserMemberDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(option)
    Q_UNUSED(index)
    return QSize(100, 52);
}

QString UserMemberDelegate::RoleToLocaleString(ChatV2::MemberRole role)
{
    // There is no default case, so the compiler can warn when a role is added. A value outside the
    // enum ends in the assertion and an empty text.
    switch (role) {
    case ChatV2::MemberRole::Member:
        return tr("Member");
    case ChatV2::MemberRole::Admin:
        return tr("Admin");
    case ChatV2::MemberRole::Owner:
        return tr("Owner");
    }
    LIB_ASSERT_NOT_REACHED("Unhandled role!");
    return QString();
}

LibUi::PopupMenu* UserMemberDelegate::CreateRoleMenu(ChatV2::MemberRole current)
{
    auto* menu = new LibUi::PopupMenu;
    // The menu has no parent and frees itself when it hides. deleteLater instead of a direct
    // delete keeps it alive while the signal is still being handled.
    connect(menu, &LibUi::PopupWidget::aboutToHide, menu, &QObject::deleteLater);
    for (const ChatV2::MemberRole role :
        { ChatV2::MemberRole::Owner, ChatV2::MemberRole::Admin, ChatV2::MemberRole::Member }) {
        QAction* action = menu->createAction(RoleToLocaleString(role));
        action->setCheckable(true);
        action->setChecked(role == current);
        // editorEvent reads the chosen role from here, so the result does not depend on the
        // translated caption.
        action->setData(QVariant::fromValue(role));
    }
    return menu;
}

QAction* UserMemberDelegate::execRoleMenu(LibUi::PopupMenu* menu, const QPoint& globalPos)
{
    return menu->exec(globalPos);
}

// Works out the controls first, since their geometry decides where the two text lines must end.
// Then it draws controls, photo and texts, with the painter's state saved around it all.
void UserMemberDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect& rect = option.rect;
    const int T = rect.top();
    const int W = rect.right() - rect.left();
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);

    const bool last = index.model() && index.row() + 1 == index.model()->rowCount(index.parent());
    if (!last) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QBrush(m_lineColor, Qt::SolidPattern));
        painter->drawRect(corners(60, rect.bottom(), W + 60, rect.bottom()));
    }

    const ChatV2::MemberRole own = ownRole(index);
    const auto role = index.data(RoleRole).value<ChatV2::MemberRole>();
    // A control needs both the edit mode and the right of the user's own role over this member's
    // role. isTextCut and editorEvent repeat these conditions; change them together, or tooltips
    // and clicks no longer fit the painted row.
    const bool kick = m_editMode.testFlag(KickMembers) && ChatV2::MemberRoleHelper::CanKick(own, role);
    const bool chevron = m_editMode.testFlag(ChangeRoles) && ChatV2::MemberRoleHelper::CanSetRole(own, role);
    // Plain members carry a label only while roles can be changed; otherwise admins and owners
    // alone stand out.
    const bool labelled = role != ChatV2::MemberRole::Member || m_editMode.testFlag(ChangeRoles);
    const QString roleText = labelled ? RoleToLocaleString(role) : QString();
    const RowGeometry geometry(rect, kick, chevron, roleText);

    if (kick) {
        LibFontAwesome::Paint(*painter, m_errorColor, geometry.remove, LibFontAwesome::Style::Solid,
            LibFontAwesome::Glyph::CircleMinus, 16);
    }
    if (chevron) {
        LibFontAwesome::Paint(
            *painter, m_altColor, geometry.chevron, LibFontAwesome::Style::Light, LibFontAwesome::Glyph::AngleDown, 12);
    }
    if (labelled) {
        painter->setFont(textFont(12));
        painter->setPen(m_altColor);
        painter->drawText(geometry.role, Qt::AlignLeft | Qt::AlignVCenter, roleText);
    }

    const QString userName = index.data(UserNameRole).toString();
    // The audio states are keyed by the part of the user name before the sign, not by the full
    // name.
    const QString audioKey = beforeAt(userName);
    const bool hasAudio = !m_audioStates.isEmpty();
    const bool audioKnown = m_audioStates.contains(audioKey);
    const QVariant photoValue = index.data(PhotoRole);
    if (photoValue.canConvert<QPixmap>()) {
        QPixmap photo = photoValue.value<QPixmap>();
        if (!photo.isNull()) {
            // The photo is scaled to device pixels: at a ratio of 2 it is fitted into 80 by 80 and
            // still fills 40 by 40 in the row, so it stays sharp.
            const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
            photo = photo.scaled(QSize(40, 40) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            photo.setDevicePixelRatio(ratio);
            // An empty map means no marks at all. With bob on and ann off in the map, bob gets no
            // mark, ann the crossed microphone, and a member who is not in it the question mark.
            const bool markIt = hasAudio && !m_audioStates.value(audioKey, false);
            if (markIt) {
                // Clears a round hole in the local copy, so the model's pixmap stays whole. The
                // ratio is set before this painter starts, which makes these coordinates logical
                // ones: 26 + 8 = 34 and 22 + 5 = 27, the corner of the mark drawn below. The
                // painter ends with this block, before the photo itself is drawn.
                QPainter cut(&photo);
                cut.setRenderHint(QPainter::Antialiasing);
                cut.setCompositionMode(QPainter::CompositionMode_Clear);
                cut.setPen(Qt::NoPen);
                cut.setBrush(Qt::black);
                cut.drawEllipse(QRectF(26, 22, 20, 20));
            }
            painter->drawPixmap(QRect(8, T + 5, 40, 40), photo);
            if (markIt) {
                const QRect mark = corners(34, T + 27, 53, T + 46);
                if (audioKnown) {
                    LibFontAwesome::Paint(*painter, m_audioOffColor, mark, LibFontAwesome::Style::Solid,
                        LibFontAwesome::Glyph::MicrophoneSlash, 12);
                } else {
                    LibFontAwesome::Paint(*painter, m_altTretiaryColor, mark, LibFontAwesome::Style::Solid,
                        LibFontAwesome::Glyph::CircleQuestion, 16);
                }
            }
        }
    }

    // The two text lines end before the row's controls or its right edge.
    const int textEnd = textEndOf(geometry, W, labelled, chevron, kick);
    // Elides with the painter's current font, so setFont must come before each call. The width is
    // held at 0 or more for rows too narrow for their controls.
    const auto drawLine = [painter](const QRect& line, const QString& text) {
        painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
            painter->fontMetrics().elidedText(text, Qt::ElideRight, qMax(0, line.width())));
    };
    painter->setFont(textFont(15, 57));
    // A member without an audio state gets a secondary colour, but only while there are states for
    // others.
    painter->setPen(hasAudio && !audioKnown ? m_altSecondaryColor : m_mainColor);
    drawLine(corners(60, T + 5, textEnd, T + 25), index.data(DisplayNameRole).toString());

    painter->setFont(textFont(13));
    const QRect second = corners(60, T + 28, textEnd, T + 43);
    if (m_viewMode == ShowPresence) {
        if (index.data(OnlineRole).toBool()) {
            painter->setPen(m_linkColor);
            painter->drawText(second, Qt::AlignLeft | Qt::AlignVCenter, tr("Online"));
        } else {
            // A null time means that the last visit is not known; other times are turned into
            // local time before they are put into words.
            const QDateTime lastOnline = index.data(LastOnlineRole).toDateTime();
            painter->setPen(m_altColor);
            painter->drawText(second, Qt::AlignLeft | Qt::AlignVCenter,
                lastOnline.isNull()
                    ? tr("Unknown")
                    : Utils::DateToLastOnlineString(AppUtils::Date::ConvertToLocalTimeZone(lastOnline)));
        }
    } else {
        painter->setPen(m_altColor);
        drawLine(second, userName);
    }
    painter->restore();
}

// Repeats paint's choice of controls, fonts and text end without drawing. With a text end of 196
// the room is 196 - 60 = 136 pixels, so a name 150 pixels wide counts as cut.
bool UserMemberDelegate::isTextCut(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect& rect = option.rect;
    const int W = rect.right() - rect.left();
    const ChatV2::MemberRole own = ownRole(index);
    const auto role = index.data(RoleRole).value<ChatV2::MemberRole>();
    const bool kick = m_editMode.testFlag(KickMembers) && ChatV2::MemberRoleHelper::CanKick(own, role);
    const bool chevron = m_editMode.testFlag(ChangeRoles) && ChatV2::MemberRoleHelper::CanSetRole(own, role);
    const bool labelled = role != ChatV2::MemberRole::Member || m_editMode.testFlag(ChangeRoles);
    const RowGeometry geometry(rect, kick, chevron, labelled ? RoleToLocaleString(role) : QString());
    const int room = qMax(0, textEndOf(geometry, W, labelled, chevron, kick) - 60);
    const QString name = index.data(DisplayNameRole).toString();
    const QString userName = index.data(UserNameRole).toString();
    const bool nameCut = QFontMetrics(textFont(15, 57)).horizontalAdvance(name) > room;
    // The address matters only in the mode that shows it; the presence text is not measured.
    const bool addressCut = m_viewMode == ShowAddress && QFontMetrics(textFont(13)).horizontalAdvance(userName) > room;
    return nameCut || addressCut;
}

// Shows the name, and the user name below it if it differs, for rows whose text is cut. Other
// kinds of help event and invalid indexes go to the base class.
bool UserMemberDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (!event || !view || event->type() != QEvent::ToolTip || !index.isValid()) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    const QString name = index.data(DisplayNameRole).toString();
    const QString userName = index.data(UserNameRole).toString();
    if (!isTextCut(option, index)) {
        // A tip left from another row would otherwise stay up over a row that needs none.
        QToolTip::hideText();
        event->ignore();
        return false;
    }
    // Names come from other people: plain text, never markup.
    QString tip = name.toHtmlEscaped();
    if (!userName.isEmpty() && userName != name) {
        tip += QStringLiteral("<br>") + userName.toHtmlEscaped();
    }
    // The pre style keeps a long name on one line and its spaces intact. The row's rectangle makes
    // Qt hide the tip once the cursor leaves the row.
    QToolTip::showText(event->globalPos(), QStringLiteral("<p style='white-space:pre'>%1</p>").arg(tip),
        view->viewport(), option.rect);
    return true;
}

// Acts on the release of the left button and tries the remove button first, then the role area,
// then the row as a whole. True is returned when a member is to be removed or a role was chosen;
// otherwise the view goes on with the event.
bool UserMemberDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    Q_UNUSED(model)
    if (event->type() != QEvent::MouseButtonRelease) {
        return false;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) {
        return false;
    }
    auto* member = index.data(ItemRole).value<ChatMemberItem*>();
    const ChatV2::MemberRole own = ownRole(index);
    const auto role = index.data(RoleRole).value<ChatV2::MemberRole>();
    const QPoint pos = mouse->localPos().toPoint();
    const QString userName = index.data(UserNameRole).toString();

    const bool kick = m_editMode.testFlag(KickMembers) && ChatV2::MemberRoleHelper::CanKick(own, role);
    const bool chevron = m_editMode.testFlag(ChangeRoles) && ChatV2::MemberRoleHelper::CanSetRole(own, role);
    // The role text is passed without the labelled test that paint makes. That does no harm, as
    // roleArea is used only with a chevron, and a row with a chevron is labelled.
    const RowGeometry geometry(option.rect, kick, chevron, RoleToLocaleString(role));
    if (kick && geometry.remove.contains(pos)) {
        Q_EMIT kicked(userName);
        return true;
    }
    if (chevron && geometry.roleArea.contains(pos)) {
        LibUi::PopupMenu* menu = CreateRoleMenu(role);
        // globalPos minus pos is the viewport's origin on the screen. A click at 250, 25 that is
        // 500, 300 on the screen, with the area at 204, 18, opens the menu at 454, 293.
        const QPoint global = mouse->globalPos() + geometry.roleArea.topLeft() - pos;
        if (QAction* chosen = execRoleMenu(menu, global)) {
            Q_EMIT roleChanged(userName, chosen->data().value<ChatV2::MemberRole>());
            return true;
        }
    }
    // The user's own row shows no details, nor does a row without a member object.
    if (member && userName != ownUserName(index)) {
        Q_EMIT showInfo(member);
    }
    return false;
}
