#pragma once

// The floating list of a chat's members above the composer, filtered by what follows the
// typed "@". Its bottom edge sits on the composer's top edge.

#include <QPoint>
#include <QWidget>

class ChatHintItemDelegate;
class ChatMemberItemProxyModel;
class QAbstractItemModel;
class QFrame;
class QListView;
class QModelIndex;

class MentionHintWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int RowHeight = 52;
    static constexpr int ManyRowsHeight = 234; ///< four and a half rows

    explicit MentionHintWidget(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model);
    void clear();
    /// @p anchor is the composer's top-left corner in this widget's parent.
    void setHintGeometry(QPoint anchor, int width);
    void resize();
    void onActivateHint(const QString& query);
    void onKeyUp();
    void onKeyDown();
    void selectNextItem(bool forward);
    void selectCurrent();
    void onHintClicked(const QModelIndex& index);

    QListView* listView() const { return m_list; }
    ChatMemberItemProxyModel* filter() const { return m_filter; }

Q_SIGNALS:
    void hintClicked(const QString& userName, const QString& realName);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFrame* m_frame = nullptr;
    QListView* m_list = nullptr;
    QPoint m_anchor;
    ChatMemberItemProxyModel* m_filter = nullptr;
    ChatHintItemDelegate* m_delegate = nullptr;
};
