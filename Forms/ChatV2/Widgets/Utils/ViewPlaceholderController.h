#pragma once

// Skeleton rows of a loading list: while a controller lives, its view shows a model of
// empty rows drawn by a placeholder delegate with the scroll bars off; deleting the
// controller hands the view back.

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>

class QListView;
class QStyledItemDelegate;

/// A list of @c rowCount() rows without data.
class EmptyChatListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit EmptyChatListModel(QObject* parent = nullptr);

    void setRowCount(int count) { m_rowCount = count; }
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    int m_rowCount = 25;
};

class ViewPlaceholderController : public QObject
{
    Q_OBJECT

public:
    /// Takes @p delegate (owned from here on) and puts the view into the placeholder state.
    ViewPlaceholderController(QListView* view, QStyledItemDelegate* delegate, QObject* parent);
    ~ViewPlaceholderController() override;

    /// Sets the number of skeleton rows; emits no model signal, so call it right away.
    void setRowCount(int count);

private:
    QPointer<QListView> m_view;
    QStyledItemDelegate* m_delegate = nullptr;
    EmptyChatListModel* m_model = nullptr;
    bool m_verticalEnabled = true;
    bool m_horizontalEnabled = true;
    Qt::ScrollBarPolicy m_verticalPolicy = Qt::ScrollBarAsNeeded;
    Qt::ScrollBarPolicy m_horizontalPolicy = Qt::ScrollBarAsNeeded;
};

/// A controller that makes its own placeholder delegate of type @p Delegate for the view.
template <typename Delegate>
class ViewPlaceholderControllerT : public ViewPlaceholderController
{
public:
    ViewPlaceholderControllerT(QListView* view, QObject* parent)
        : ViewPlaceholderController(view, new Delegate(view, nullptr), parent)
    {
    }
};
