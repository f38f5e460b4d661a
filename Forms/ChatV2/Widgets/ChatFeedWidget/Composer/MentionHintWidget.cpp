/*
 * Shows the chat members that match a query in a list standing on an anchor point, and reports the
 * chosen one through hintClicked. setModel must come first: it puts the members behind the filter
 * model, and without that filter in the view, activation and sizing do nothing. onActivateHint
 * then filters, marks the first match and fits the height, or hides the widget when nothing
 * matches. The owner passes on the keys, since the list itself takes no focus.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/MentionHintWidget.h"

#include "Forms/ChatV2/ChatMemberItem.h"
#include "Forms/ChatV2/ChatMemberItemProxyModel.h"
#include "Forms/ChatV2/Widgets/Utils/UserDelegates.h"

#include <QFrame>
#include <QListView>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

MentionHintWidget::MentionHintWidget(QWidget* parent)
    : QWidget(parent)
    , m_filter(new ChatMemberItemProxyModel(this))
    , m_delegate(new ChatHintItemDelegate(this))
{
    setObjectName(QStringLiteral("MentionHintWidget"));
    // Qualified because this class's own resize() without arguments hides the base class
    // overloads.
    QWidget::resize(400, 300);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setFrameShape(QFrame::NoFrame);
    m_frame->setFrameShadow(QFrame::Plain);
    m_frame->setLineWidth(0);
    auto* inner = new QVBoxLayout(m_frame);
    inner->setObjectName(QStringLiteral("verticalLayout_2"));
    inner->setSpacing(0);
    inner->setContentsMargins(24, 8, 24, 0);
    m_list = new QListView(m_frame);
    m_list->setObjectName(QStringLiteral("listView"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setLineWidth(0);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setItemDelegate(m_delegate);
    // A click on a row must not take the keyboard away from the text box where the query is typed.
    m_list->setFocusPolicy(Qt::NoFocus);
    inner->addWidget(m_list);
    outer->addWidget(m_frame);
    connect(m_list, &QListView::clicked, this, &MentionHintWidget::onHintClicked);
}

void MentionHintWidget::setModel(QAbstractItemModel* model)
{
    m_filter->setSourceModel(model);
    m_list->setModel(m_filter);
}

void MentionHintWidget::clear()
{
    m_list->setModel(nullptr);
}

// The anchor is the widget's lower left corner, remembered so that later changes in the row count
// can place it again.
void MentionHintWidget::setHintGeometry(QPoint anchor, int width)
{
    m_anchor = anchor;
    resize();
    setFixedWidth(width);
}

void MentionHintWidget::resize()
{
    if (!qobject_cast<ChatMemberItemProxyModel*>(m_list->model())) {
        return;
    }
    const int rows = m_filter->rowCount();
    const int listHeight = rows <= 4 ? rows * RowHeight : ManyRowsHeight;
    // The 8 makes room for the inner layout's top margin. Since the height is subtracted from the
    // anchor's y, the list grows upwards and its lower edge stays put.
    const int height = listHeight + 8 + 1;
    setFixedHeight(height);
    move(m_anchor.x(), m_anchor.y() - height);
}

void MentionHintWidget::onActivateHint(const QString& query)
{
    if (!qobject_cast<ChatMemberItemProxyModel*>(m_list->model())) {
        return;
    }
    show();
    raise();
    m_filter->setFilter(query);
    // Marking the first match lets Enter or Tab choose it at once; with no match the index is
    // invalid.
    m_list->setCurrentIndex(m_filter->index(0, 0));
    if (m_filter->rowCount() > 0) {
        resize();
    } else {
        hide();
    }
}

void MentionHintWidget::onKeyUp()
{
    if (isVisible()) {
        selectNextItem(false);
    }
}

void MentionHintWidget::onKeyDown()
{
    if (isVisible()) {
        selectNextItem(true);
    }
}

void MentionHintWidget::selectNextItem(bool forward)
{
    const QAbstractItemModel* model = m_list->model();
    if (!model) {
        return;
    }
    // With no current row the value is -1, so Down selects row 0 and Up does nothing. The ends
    // don't wrap: in a list of 3, Down on row 2 gives 3 and is refused.
    const int row = m_list->currentIndex().row() + (forward ? 1 : -1);
    if (row < 0 || row >= model->rowCount()) {
        return;
    }
    m_list->setCurrentIndex(model->index(row, 0));
}

void MentionHintWidget::selectCurrent()
{
    onHintClicked(m_list->currentIndex());
}

void MentionHintWidget::onHintClicked(const QModelIndex& index)
{
    if (!index.isValid() || !index.model()) {
        return;
    }
    // A row without a member object closes the list but reports nothing.
    auto* member = index.data(Qt::UserRole + 1).value<ChatMemberItem*>();
    if (member) {
        Q_EMIT hintClicked(member->userName(), member->displayName());
    }
    hide();
}

void MentionHintWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    // A plain QWidget subclass has to draw this primitive itself for a style sheet background to
    // appear.
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
