#pragma once

// The members page of a group's information panel: a search line over the group's members,
// 20 rows at first and 20 more per "Show More", animated placeholder rows while the members
// are read, and a "Delete" context action on a member the own user may remove.

#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatMemberItem.h"
#include <QtCore/QList>
#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class ChatMemberItemProxyModel;
class QFontIconButton;
class QLabel;
class QListViewExt;
class QStackedWidgetExt;
class SearchWidgetBase;
class UserMemberDelegate;
class ViewPlaceholderController;

class MemberView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int InitialCount = 20;

    explicit MemberView(QWidget* parent = nullptr);
    ~MemberView() override;

    void setChat(ChatItem& chat);

    QListViewExt* listView() const { return m_list; }
    bool isLoading() const { return m_placeholder != nullptr; }

Q_SIGNALS:
    void showMemberInfo(ChatMemberItem* member);
    void kickUser(const QString& userName);

public Q_SLOTS:
    void onTextChanged(const QString& value);
    void onMoreMembersClicked();
    /// The menu of the member under @p position (in the list's viewport).
    void onContextMenuRequested(const QPoint& position);
    void onMembersChanged();

private:
    void showPlaceHolder();
    void makeConnections();
    void clearConnections();
    void updateButton();

    QPointer<ChatItem> m_chat;
    ChatMemberItemProxyModel* m_proxy = nullptr;
    UserMemberDelegate* m_delegate = nullptr;
    QList<QMetaObject::Connection> m_connections;
    ViewPlaceholderController* m_placeholder = nullptr;

    QWidget* m_searchContainer = nullptr;
    SearchWidgetBase* m_search = nullptr;
    QStackedWidgetExt* m_stack = nullptr;
    QWidget* m_pageContent = nullptr;
    QWidget* m_pagePlaceholder = nullptr;
    QListViewExt* m_list = nullptr;
    QWidget* m_buttonContainer = nullptr;
    QFontIconButton* m_showMore = nullptr;
    QLabel* m_label = nullptr;
};
