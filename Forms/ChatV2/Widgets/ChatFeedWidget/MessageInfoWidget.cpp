/*
 * Shows message records in two filtered lists, with a delegate that paints each row. The
 * constructor splits the records by state, drops from the delivered ones the users who also have a
 * read record, and passes each group through its own model and proxy to a view. Typing in the
 * search field runs setFilter(), which updates both proxies and then decides whether each list or
 * its placeholder is visible. The hidden flag of the "Delivered" title records whether that
 * section exists at all, so it has to be settled before the first setFilter() call. The query
 * methods read the proxies and hidden flags, so they report the filtered state.
 */
#include "MessageInfoWidget.h"

#include "Contacts/Avatars/AvatarStorage.h"
#include "Forms/ChatV2/MessageInfoModel.h"
#include "Forms/ChatV2/MessageInfoProxyModel.h"
#include "Forms/ChatV2/MessageStatus.h"
#include "Forms/ChatV2/Widgets/Utils/ImageHelpers.h"
#include "Forms/ChatV2/Widgets/Utils/Utils.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"
#include "Utils/DateUtils.h"
#include "Utils/Gui/ThemeManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScrollArea>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// An index whose data holds no atom yields a default-constructed one, so callers can read its
// fields without a check of their own.
ChatV2::MessageInfoAtom atomOf(const QModelIndex& index)
{
    const QVariant value = index.data(Qt::DisplayRole);
    return value.canConvert<ChatV2::MessageInfoAtom>() ? value.value<ChatV2::MessageInfoAtom>()
                                                       : ChatV2::MessageInfoAtom();
}

/// A list that is exactly as tall as its rows, so that the scroll area scrolls both together.
class GrowingListView : public QListView
{
public:
    using QListView::QListView;

    // The height is computed from the row count instead of asking the delegate: 3 rows give 3 * 52
    // = 156 pixels plus the frame, which is 0 with QFrame::NoFrame. Without a model the row count
    // is taken as 0.
    QSize sizeHint() const override
    {
        const int rows = model() ? model()->rowCount() : 0;
        return QSize(QListView::sizeHint().width(), rows * MessageInfoAtomDelegate::RowHeight + 2 * frameWidth());
    }
    // The minimum equals the hint so that a layout cannot squeeze the list and cut off rows; its
    // own scroll bar is switched off, so they would be out of easy reach.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

} // namespace

MessageInfoAtomDelegate::MessageInfoAtomDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

// Works from the left and right edges inwards: the avatar and the time take fixed space, and the
// two text lines share what remains. The painter is saved and restored because the view uses the
// same one for the following rows.
void MessageInfoAtomDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid()) {
        return;
    }
    const ChatV2::MessageInfoAtom atom = atomOf(index);
    ThemeManager* theme = ThemeManager::instance();
    const QRect row = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Centres the 40 pixel avatar vertically; in a 52 pixel row that leaves (52 - 40) / 2 = 6
    // pixels above it.
    const QRect avatarRect(row.left() + 8, row.top() + (row.height() - 40) / 2, 40, 40);
    painter->drawPixmap(avatarRect,
        AvatarStorage::instance()->userAvatar(atom.user.userName(), atom.user.displayName(), QSize(40, 40)));
    const int textLeft = avatarRect.right() + 12;
    // A record without a valid time gives an empty string, which reserves no width below and skips
    // the drawing of the time.
    const QString time = atom.time.isValid()
        ? Utils::DateToStringAlwaysTime(AppUtils::Date::ConvertToLocalTimeZone(atom.time))
        : QString();
    QFont timeFont = option.font;
    timeFont.setPixelSize(12);
    timeFont.setWeight(QFont::Medium);
    // Measured with the same font the time is drawn in; the extra 8 pixels keep the elided name
    // from touching it.
    const int timeWidth = time.isEmpty() ? 0 : QFontMetrics(timeFont).horizontalAdvance(time) + 8;
    const QRect textRect(textLeft, row.top() + 4, row.right() - textLeft - timeWidth, row.height() - 8);
    // Names and addresses come from other users: drawn as plain text, elided.
    QFont title = option.font;
    title.setPixelSize(14);
    title.setWeight(QFont::Medium);
    painter->setFont(title);
    painter->setPen(theme->color(ColorName::TxtMain));
    // A 52 pixel row leaves 44 for text, so each line gets 22. The name sits at the bottom of the
    // upper half and the address at the top of the lower half, which keeps the pair together
    // around the middle.
    const QRect titleRect(textRect.left(), textRect.top(), textRect.width(), textRect.height() / 2);
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignBottom,
        QFontMetrics(title).elidedText(atom.user.displayName(), Qt::ElideRight, titleRect.width()));
    QFont subtitle(QStringLiteral("Open Sans"));
    subtitle.setPixelSize(12);
    painter->setFont(subtitle);
    painter->setPen(theme->color(ColorName::TxtAlt));
    // QRect::bottom() is top + height - 1, hence the + 1 to start directly below the title.
    const QRect subtitleRect(textRect.left(), titleRect.bottom() + 1, textRect.width(), textRect.height() / 2);
    painter->drawText(subtitleRect, Qt::AlignLeft | Qt::AlignTop,
        QFontMetrics(subtitle).elidedText(atom.user.userName(), Qt::ElideRight, subtitleRect.width()));
    if (!time.isEmpty()) {
        painter->setFont(timeFont);
        painter->drawText(QRect(row.right() - timeWidth, row.top(), timeWidth, row.height()),
            Qt::AlignRight | Qt::AlignVCenter, time);
    }
    // A separator under every row but the last.
    if (index.row() + 1 < index.model()->rowCount()) {
        painter->setPen(theme->color(ColorName::FgLine));
        painter->drawLine(textLeft, row.bottom(), row.right(), row.bottom());
    }
    painter->restore();
}

// Must stay in step with GrowingListView::sizeHint(), which multiplies the same RowHeight; a
// different height here would leave a gap or hide rows.
QSize MessageInfoAtomDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(index)
    return QSize(option.rect.width(), RowHeight);
}

MessageInfoWidget::MessageInfoWidget(const QList<ChatV2::MessageInfoAtom>& info, QWidget* parent)
    : LibUi::Widget(parent)
{
    setObjectName(QStringLiteral("MessageInfoWidget"));
    ThemeManager* theme = ThemeManager::instance();
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(12);
    layout->setContentsMargins(24, 24, 24, 24);
    m_search = new SearchWidgetBase(this);
    m_search->setObjectName(QStringLiteral("widgetSearch"));
    m_search->setFixedHeight(32);
    m_search->setPlaceholderText(tr("Search"));
    layout->addWidget(m_search);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the contents follow the viewport's width and grow with the height of the two lists.
    scroll->setWidgetResizable(true);
    auto* contents = new QWidget(scroll);
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* sections = new QVBoxLayout(contents);
    sections->setObjectName(QStringLiteral("verticalLayout_2"));
    sections->setSpacing(24);
    sections->setContentsMargins(0, 0, 0, 0);
    // Builds one section, a title with an icon above a list and its placeholder, and hands the
    // widgets back through the pointer arguments. Both calls must come before anything that uses
    // those members.
    const auto section = [&](const QString& title, QLabel** titleLabel, QLabel** icon, QListView** list,
                             QLabel** placeholder, const char* name) {
        auto* box = new QVBoxLayout;
        box->setSpacing(4);
        auto* head = new QHBoxLayout;
        head->setContentsMargins(0, 0, 4, 0);
        *titleLabel = new QLabel(title, contents);
        (*titleLabel)->setObjectName(QLatin1String(name));
        (*titleLabel)->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        head->addWidget(*titleLabel);
        *icon = new QLabel(contents);
        (*icon)->setFixedSize(18, 18);
        head->addWidget(*icon);
        box->addLayout(head);
        *list = new GrowingListView(contents);
        (*list)->setFrameShape(QFrame::NoFrame);
        (*list)->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
        (*list)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        (*list)->setSelectionMode(QAbstractItemView::NoSelection);
        box->addWidget(*list);
        *placeholder = new QLabel(contents);
        (*placeholder)->setStyleSheet(QStringLiteral("color: %1").arg(theme->color(ColorName::TxtAlt).name()));
        box->addWidget(*placeholder);
        sections->addLayout(box);
    };
    section(tr("Seen"), &m_lblRead, &m_iconRead, &m_listRead, &m_placeholderRead, "lblRead");
    section(
        tr("Delivered"), &m_lblDelivered, &m_iconDelivered, &m_listDelivered, &m_placeholderDelivered, "lblDelivered");
    m_listRead->setObjectName(QStringLiteral("listViewRead"));
    m_listDelivered->setObjectName(QStringLiteral("listViewDelivered"));
    // Takes up the spare height, so short lists stay at the top instead of being spread over the
    // area.
    sections->addStretch();
    scroll->setWidget(contents);
    layout->addWidget(scroll);

    m_delegateRead = new MessageInfoAtomDelegate(this);
    m_delegateDelivered = new MessageInfoAtomDelegate(this);

    QList<ChatV2::MessageInfoAtom> read;
    QList<ChatV2::MessageInfoAtom> delivered;
    // Any state other than Read counts as delivered here.
    for (const ChatV2::MessageInfoAtom& atom : info) {
        (atom.state == ChatV2::MessageInfoAtom::Read ? read : delivered) << atom;
    }
    // With ann and bob delivered and ann also read, delivered keeps just bob. The match is on the
    // user name, as display names need not be unique. The loop leaves right after removeAt(), so
    // the shifted indexes are not used.
    for (const ChatV2::MessageInfoAtom& seen : qAsConst(read)) {
        for (int i = 0; i < delivered.size(); ++i) {
            if (delivered.at(i).user.userName() == seen.user.userName()) {
                delivered.removeAt(i);
                break;
            }
        }
    }
    // Chains source model, proxy and view for one section. The view owns neither its model nor its
    // delegate, so these objects are parented to the widget. The proxy has to be stored in its
    // member here because setFilter() and the query methods go through it.
    const auto list = [this](const QList<ChatV2::MessageInfoAtom>& atoms, MessageInfoProxyModel::Filter filter,
                          MessageInfoModel** model, MessageInfoProxyModel** proxy, QListView* view,
                          MessageInfoAtomDelegate* delegate) {
        *model = new MessageInfoModel(this);
        (*model)->addData(atoms);
        *proxy = new MessageInfoProxyModel(this);
        (*proxy)->setSourceModel(*model);
        (*proxy)->setFilter(filter);
        (*proxy)->sort(0, Qt::AscendingOrder);
        view->setModel(*proxy);
        view->setItemDelegate(delegate);
    };
    list(read, MessageInfoProxyModel::Read, &m_modelRead, &m_proxyRead, m_listRead, m_delegateRead);
    list(delivered, MessageInfoProxyModel::Delivered, &m_modelDelivered, &m_proxyDelivered, m_listDelivered,
        m_delegateDelivered);
    m_placeholderRead->setText(tr("No one has read your message yet"));
    m_iconRead->setPixmap(ImageHelpers::MessageStatusIndicator(MessageStatus::Value::Read, false, QSize(18, 18)));
    // With both groups empty the section stays and shows its own placeholder; it goes away just
    // when there are readers and nobody is left over.
    if (delivered.isEmpty() && !read.isEmpty()) {
        // Everyone who received the message has read it.
        m_listDelivered->hide();
        // This flag is what setFilter() and isDeliveredSectionShown() test later.
        m_lblDelivered->hide();
        m_iconDelivered->hide();
    } else {
        m_placeholderDelivered->setText(tr("No one has received your message yet"));
    }
    m_iconDelivered->setPixmap(
        ImageHelpers::MessageStatusIndicator(MessageStatus::Value::Delivered, false, QSize(18, 18)));
    connect(m_search->getLineEdit(), &QLineEdit::textChanged, this, &MessageInfoWidget::setFilter);
    // Sets the initial visibility of lists and placeholders. It comes last because it needs both
    // proxies and the final state of the "Delivered" title.
    setFilter(QString());
}

MessageInfoWidget::~MessageInfoWidget() = default;

// The proxies are updated first, since the visibility below depends on their new row counts.
// Clearing the search text passes an empty filter through the same path.
void MessageInfoWidget::setFilter(const QString& value)
{
    m_proxyRead->setStringFilter(value);
    m_proxyDelivered->setStringFilter(value);
    // A list filtered down to nothing shows its placeholder.
    m_placeholderRead->setVisible(m_proxyRead->rowCount() == 0);
    m_listRead->setVisible(m_proxyRead->rowCount() > 0);
    // Without this check, an empty proxy would bring up the placeholder of a section that was
    // hidden on purpose.
    if (!m_lblDelivered->isHidden()) {
        m_placeholderDelivered->setVisible(m_proxyDelivered->rowCount() == 0);
        m_listDelivered->setVisible(m_proxyDelivered->rowCount() > 0);
    } else {
        m_placeholderDelivered->hide();
    }
    // The lists' size hints depend on the row count, which the filter may just have changed; the
    // layout has to be told to ask for them again.
    m_listRead->updateGeometry();
    m_listDelivered->updateGeometry();
}

// Reads through the proxy, so the result follows the current filter and sorting, not the records
// passed to the constructor.
QStringList MessageInfoWidget::readUsers() const
{
    QStringList users;
    for (int row = 0; row < m_proxyRead->rowCount(); ++row) {
        users << atomOf(m_proxyRead->index(row, 0)).user.userName();
    }
    return users;
}

// Readers are absent here if the constructor matched them; when the section is hidden, the result
// is empty because its model received no records.
QStringList MessageInfoWidget::deliveredUsers() const
{
    QStringList users;
    for (int row = 0; row < m_proxyDelivered->rowCount(); ++row) {
        users << atomOf(m_proxyDelivered->index(row, 0)).user.userName();
    }
    return users;
}

// isHidden() looks at the label's own flag, so the answer is right even before the widget is first
// shown, when isVisible() would be false.
bool MessageInfoWidget::isDeliveredSectionShown() const
{
    return !m_lblDelivered->isHidden();
}

// An empty string means the placeholder is not in use, that is, the list has rows under the
// current filter.
QString MessageInfoWidget::readPlaceholder() const
{
    return m_placeholderRead->isHidden() ? QString() : m_placeholderRead->text();
}

QString MessageInfoWidget::deliveredPlaceholder() const
{
    return m_placeholderDelivered->isHidden() ? QString() : m_placeholderDelivered->text();
}
