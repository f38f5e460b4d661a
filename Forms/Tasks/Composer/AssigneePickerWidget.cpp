/*
 * Offers the account's contacts as a searchable list and reports the chosen one as a calendar
 * attendee. A completer reads the contacts, a proxy model reduces them to distinct rows, and the
 * picker base shows those rows through the delegate. Typed text goes to the completer, whose
 * finish signal tells the base that the search is over. The widget action embeds the same picker
 * in a menu and passes its selection on.
 */
#include "Forms/Tasks/Composer/AssigneePickerWidget.h"

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Avatars/AvatarStorage.h"
#include "Contacts/Models/ContactsPeerModelCompleter.h"
#include "Forms/Tasks/Bridge/TaskManagerBridge.h"
#include "Utils/Gui/ThemeManager.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>

namespace TasksUi {

AssigneePickerWidget::AssigneePickerWidget(const TaskManagerBridge* bridge, DisplayType type, QWidget* parent)
    : PickerWidgetBase(type, parent)
    , m_bridge(bridge)
{
    // A null bridge, a null agent or an agent without the contacts plugin all end in a completer
    // built on a null agent, so the picker can still be constructed.
    Kestrune::Environment::XIMSSAgent* agent = bridge ? bridge->agent() : nullptr;
    ContactsManager* contacts = agent ? agent->getPlugin<ContactsManager>() : nullptr;
    m_completer = ContactsPeerModelCompleter::createContactsPeerModelComleter(contacts ? agent : nullptr, false, this);
    m_completer->setLimit(30);
    auto* distinct = new DistinctContactsPeerProxyModel(this);
    distinct->setSourceModel(m_completer);
    // Connected before the first select(), so that a select that finishes at once is still
    // reported to the base.
    connect(
        m_completer, &ContactsPeerModelCompleter::selectFinished, this, &AssigneePickerWidget::notifySearchFinished);
    m_completer->select();
    setLineEditPlaceholderText(tr("Assignee"));
    setWidgetPlaceholderText(tr("Assignee not found"));
    setModel(distinct);
    setDelegate(new AssigneeDelegate(this));
}

void AssigneePickerWidget::startSearch(const QString& text)
{
    // The completer ignores an empty text: the rows of the last search stay.
    m_completer->selectFindString(text);
}

void AssigneePickerWidget::handleActivatedIndex(const QModelIndex& index)
{
    if (!index.isValid()) {
        return;
    }
    // The address takes the peer first and the display name second, both read from the row's roles
    // rather than from its displayed text.
    const Kestrune::Mail::Address address(index.data(PeerRole).toString(), index.data(NameRole).toString());
    Q_EMIT selected(Kestrune::Calendars::Attendee(address));
}

AssigneeWidgetAction::AssigneeWidgetAction(const TaskManagerBridge& bridge, QObject* parent)
    : QWidgetAction(parent)
    , m_bridge(&bridge)
{
}

// Every call makes a new picker, and its choice is relayed through the action, so users of the
// menu connect to the action alone.
QWidget* AssigneeWidgetAction::createWidget(QWidget* parent)
{
    auto* picker = new AssigneePickerWidget(m_bridge, PickerWidgetBase::Embedded, parent);
    connect(picker, &AssigneePickerWidget::selected, this, &AssigneeWidgetAction::selected);
    return picker;
}

void AssigneeWidgetAction::deleteWidget(QWidget* widget)
{
    if (widget) {
        // Deletion waits for the event loop, because the menu may drop the page while the picker
        // is still inside its own selected() emission.
        widget->deleteLater();
    }
}

AssigneeDelegate::AssigneeDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_background(ThemeManager::instance()->color(ColorName::BgMedium))
    , m_hover(ThemeManager::instance()->color(ColorName::Accent20))
    , m_current(ThemeManager::instance()->color(ColorName::Accent10))
    , m_text(ThemeManager::instance()->color(ColorName::TxtMain))
{
}

QSize AssigneeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return { option.rect.width(), 32 };
}

void AssigneeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    QColor fill = m_background;
    // Hover wins over the current row, so a row that is both gets the hover colour.
    if (option.state.testFlag(QStyle::State_MouseOver)) {
        fill = m_hover;
    } else if (view && view->currentIndex() == index) {
        fill = m_current;
    }
    painter->fillRect(option.rect, fill);
    const QString peer = index.data(AssigneePickerWidget::PeerRole).toString();
    const QString name = index.data(AssigneePickerWidget::NameRole).toString();
    // Centres the 20 pixel avatar and text line in the row: with a height of 32 they start 6
    // pixels below its top.
    const int y = option.rect.top() + (option.rect.height() - 20) / 2;
    painter->drawPixmap(QRect(12, y, 20, 20), AvatarStorage::instance()->userAvatar(peer, name, QSize(20, 20)));
    QFont font = QApplication::font();
    font.setPixelSize(13);
    painter->setFont(font);
    painter->setPen(m_text);
    // QRect::right() is left + width - 1, hence the + 1: a 300 pixel row starting at 0 has right()
    // 299 and leaves 260 pixels for the name after the 40 taken by margin, avatar and gap.
    const int width = option.rect.right() - 40 + 1;
    painter->drawText(QRect(40, y, width, 20), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(font).elidedText(name, Qt::ElideRight, width));
}

} // namespace TasksUi
