#pragma once

// The "Group Settings" page of a group: the group's three parameters and the five rights of
// its members as switches, filled when the chat service answers, and on "Done" one command
// for every switch that differs from the group's value.

#include "ChatV2/Events/GroupEvents.h"
#include "ChatV2/GroupRights.h"
#include "Forms/ChatV2/ChatItem.h"

#include <LibFontAwesome/Glyph.h>
#include <QtCore/QFuture>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QFontIconLabel;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class Switcher;

/// A row of the page: an icon, a text and a switch.
class GroupRightsButton : public QWidget
{
    Q_OBJECT

public:
    explicit GroupRightsButton(QWidget* parent = nullptr);
    GroupRightsButton(LibFontAwesome::Glyph icon, const QString& text, QWidget* parent = nullptr);

    void setIcon(LibFontAwesome::Glyph glyph);
    void setText(const QString& text);
    QString text() const;
    Switcher* switcher() const { return m_switch; }

public Q_SLOTS:
    void setValue(bool value);
    bool getValue() const;

Q_SIGNALS:
    void valueChanged(bool value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFontIconLabel* m_icon;
    QLabel* m_title;
    Switcher* m_switch;
};

class GroupChatPermissionsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit GroupChatPermissionsWidget(QWidget* parent = nullptr);
    ~GroupChatPermissionsWidget() override;

    void setChat(ChatItem* chat);
    void setParamsFuture(QFuture<ChatV2::GroupParamsEvent> future);
    void setRightsFuture(QFuture<ChatV2::GroupRightsEvent> future);

    GroupRightsButton* rightButton(ChatV2::GroupRight right) const;
    GroupRightsButton* paramButton(ChatV2::GroupParam param) const;
    /// The rows in display order: the parameters, then the rights.
    QList<GroupRightsButton*> rows() const;

public Q_SLOTS:
    void save();

Q_SIGNALS:
    void onClose();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<ChatItem> m_chat;
    QVBoxLayout* m_layout;
    QScrollArea* m_scrollArea;
    QList<QPair<ChatV2::GroupRight, GroupRightsButton*>> m_rights;
    QList<QPair<ChatV2::GroupParam, GroupRightsButton*>> m_params;
    ChatV2::GroupParamsEvent m_currentParams;
    QFuture<ChatV2::GroupParamsEvent> m_paramsFuture;
    ChatV2::GroupRightsEvent m_currentRights;
    QFuture<ChatV2::GroupRightsEvent> m_rightsFuture;
};
