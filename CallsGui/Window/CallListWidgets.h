#pragma once

#include "Forms/UtilityClasses/WidgetItemDelegate.h"
#include "Types/Contacts/Peer.h"

#include <QSharedPointer>
#include <QTime>
#include <QWidget>

class QFontIconLabel;
class QFrame;
class QLabel;
class QListView;
class QStyleOptionViewItem;

/// The row of one call in the call lists: avatar, name, elapsed time and a hold mark on a
/// status pill (accent for an active call, faint for a held one).
class CallItemForm : public QWidget
{
    Q_OBJECT

public:
    explicit CallItemForm(QWidget* parent = nullptr);

    void setPeer(const QSharedPointer<Peer>& peer);
    /// The elapsed time; @p elapsedMs below 0 shows nothing. Past an hour it reads h:mm:ss.
    void setCallTime(qint64 elapsedMs);
    void setHoldStatus(bool hold);
    void setStyleOption(const QStyleOptionViewItem& option);

    bool holdStatus() const { return m_hold; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* timeLabel() const { return m_time; }
    QFontIconLabel* holdLabel() const { return m_holdLabel; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_avatar = nullptr;
    QLabel* m_name = nullptr;
    QFrame* m_status = nullptr;
    QLabel* m_time = nullptr;
    QFontIconLabel* m_holdLabel = nullptr;
    bool m_hold = false;
};

/// Draws every row of a call list with one shared CallItemForm.
class CallItemDelegate : public WidgetItemDelegate
{
    Q_OBJECT

public:
    explicit CallItemDelegate(QWidget* parent = nullptr);

    QWidget* createWidget(const QModelIndex& index) const override;
    void setDataIntoWidget(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

/// The pop-up side panel with the calls that do not fit into the call window's tab strip.
class CallAdditionalTabs : public QWidget
{
    Q_OBJECT

public:
    explicit CallAdditionalTabs(QWidget* parent = nullptr);

    QListView* listView() const { return m_list; }
    /// Fits the panel to its rows, at most ten.
    void resizeByContent();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QListView* m_list = nullptr;
};

/// The elapsed time of a call as its views show it: "mm:ss", "h:mm:ss" past an hour.
QString callTimeText(qint64 elapsedMs);
