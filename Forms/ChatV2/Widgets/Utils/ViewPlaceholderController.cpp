#include "Forms/ChatV2/Widgets/Utils/ViewPlaceholderController.h"

#include <LibAssertion/Assert.h>

#include <QListView>
#include <QScrollBar>
#include <QStyledItemDelegate>

EmptyChatListModel::EmptyChatListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

QModelIndex EmptyChatListModel::parent(const QModelIndex& child) const
{
    Q_UNUSED(child)
    return QModelIndex();
}

int EmptyChatListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

QVariant EmptyChatListModel::data(const QModelIndex& index, int role) const
{
    Q_UNUSED(index)
    Q_UNUSED(role)
    return QVariant();
}

ViewPlaceholderController::ViewPlaceholderController(QListView* view, QStyledItemDelegate* delegate, QObject* parent)
    : QObject(parent)
    , m_view(view)
    , m_delegate(delegate)
    , m_model(new EmptyChatListModel)
{
    LIB_ASSERT(view != nullptr, "View must be valid!");
    if (!m_view) {
        return;
    }
    // A controller that is a child of the view (or of its viewport) goes with the view's
    // children, after the view's own parts are gone but before the pointer to it is cleared:
    // the view tells of its end before it deletes its children, and is not touched again.
    connect(m_view, &QObject::destroyed, this, [this] { m_view = nullptr; });
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    m_verticalEnabled = m_view->verticalScrollBar()->isEnabled();
    m_view->verticalScrollBar()->setEnabled(false);
    m_horizontalEnabled = m_view->horizontalScrollBar()->isEnabled();
    m_view->horizontalScrollBar()->setEnabled(false);
    m_verticalPolicy = m_view->verticalScrollBarPolicy();
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_horizontalPolicy = m_view->horizontalScrollBarPolicy();
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

ViewPlaceholderController::~ViewPlaceholderController()
{
    if (m_view) {
        m_view->verticalScrollBar()->setEnabled(m_verticalEnabled);
        m_view->horizontalScrollBar()->setEnabled(m_horizontalEnabled);
        m_view->setVerticalScrollBarPolicy(m_verticalPolicy);
        m_view->setHorizontalScrollBarPolicy(m_horizontalPolicy);
        if (m_view->model() == m_model) {
            m_view->setModel(nullptr);
        }
        if (m_view->itemDelegate() == m_delegate) {
            m_view->setItemDelegate(nullptr);
        }
    }
    delete m_model;
    delete m_delegate;
}

void ViewPlaceholderController::setRowCount(int count)
{
    m_model->setRowCount(count);
}
