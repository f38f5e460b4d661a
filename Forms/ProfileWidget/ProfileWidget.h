#pragma once

#include "Transactions/PeerStatus.h"

#include <QtCore/QMetaObject>
#include <QtCore/QVector>
#include <QtWidgets/QListView>
#include <QtWidgets/QWidget>

class AccountListModel;
class ProfileWidgetButton;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QFontIconButton;
class QVBoxLayout;

/// The account list of the profile panel: as high as its rows, at most three.
class AccountListView : public QListView
{
    Q_OBJECT

public:
    using QListView::QListView;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

/// The small presence chooser of the profile panel: four exclusive check boxes.
class StatusSelectorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit StatusSelectorWidget(QWidget* parent = nullptr);
    void setCurrentStatus(XIMSS::PeerStatus status);
    void init();
    QButtonGroup* group() const { return m_group; }

Q_SIGNALS:
    void clicked(XIMSS::PeerStatus status);

protected:
    void paintEvent(QPaintEvent* event) override;

private Q_SLOTS:
    void onStatusChanged(QAbstractButton* button);

private:
    QButtonGroup* m_group;
    QCheckBox* m_boxes[4];
};

/// The form of the profile panel.
struct Ui_ProfileWidget
{
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* horizontalFrame = nullptr;
    QLabel* lblAccounts = nullptr;
    QFontIconButton* btnAddAccount = nullptr;
    AccountListView* accountsListView = nullptr;
    QFrame* frameActions = nullptr;
    ProfileWidgetButton* btnStatus = nullptr;
    ProfileWidgetButton* btnEditProfile = nullptr;
    ProfileWidgetButton* btnExit = nullptr;

    void setupUi(QWidget* panel);
    void retranslateUi(QWidget* panel);
};

/// The pop-up panel of the sidebar's profile button: the accounts (a click makes
/// one current), "Add Account", the user's presence, the own card's editor and "Exit".
class ProfileWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ProfileWidget(QWidget* parent = nullptr);
    ~ProfileWidget() override;

    /// Opens the panel with the current presence.
    void show();
    void handleMouseMove(const QPoint& point);
    void clearHoveredButtonState();

    StatusSelectorWidget* statusSelector() const { return m_selector; }
    AccountListModel* accountsModel() const { return m_model; }
    const Ui_ProfileWidget* form() const { return ui; }

Q_SIGNALS:
    void quit();

public Q_SLOTS:
    void onAgentChanged(const QString& textPeer);
    void onStatusClicked();
    void onStatusChanged();

private Q_SLOTS:
    void onAccountClicked(const QModelIndex& idx);
    void onAddAccountClicked();
    void onEditProfileClicked();
    void resizeAccountList();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void initButtonIcons();
    void initAccountMenu();
    void setStatusIcon(const QString& text, const QString& colorName);
    void connectStatus();
    void onStatusChosen(XIMSS::PeerStatus status);

    Ui_ProfileWidget* ui;
    StatusSelectorWidget* m_selector;
    AccountListModel* m_model;
    ProfileWidgetButton* m_hovered = nullptr;
    QList<QAbstractButton*> m_actionButtons;
    QVector<QMetaObject::Connection> m_statusConnections;
};
