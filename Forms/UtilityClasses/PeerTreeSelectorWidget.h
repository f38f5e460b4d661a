#pragma once

#include "Types/Contacts/Peer.h"

#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QWidget>
#include <memory>

class ContactsPeerModelCompleter;
class DistinctContactsPeerProxyModel;
class PrimaryButton;
class QFrame;
class QHBoxLayout;
class QItemSelectionModel;
class QLineEdit;
class QListView;
class QTreeView;
class QVBoxLayout;
namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The form of PeerTreeSelectorWidget.
class Ui_PeerTreeSelectorWidget
{
public:
    void setupUi(QWidget* widget);

    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frameSearch = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLineEdit* editSearch = nullptr;
    PrimaryButton* btnDone = nullptr;
    QListView* listViewContacts = nullptr;
};

/// A frameless pop-up for picking one or several contacts: a search field with "Done" over
/// the contacts that match it. It deletes itself when it closes.
class PeerTreeSelectorWidget : public QWidget
{
    Q_OBJECT

public:
    /// Picks from the contacts of the current account.
    explicit PeerTreeSelectorWidget(QWidget* parent = nullptr);
    /// Picks from the contacts of @p agent's account.
    PeerTreeSelectorWidget(Kestrune::Environment::XIMSSAgent* agent, QWidget* parent);
    ~PeerTreeSelectorWidget() override;

    void setSingleSelectionMode(bool single);
    void showAt(QPoint position);
    void setFocusAtEdit();
    QString userInput() const;
    void selectPeers();
    const Ui_PeerTreeSelectorWidget& form() const { return *ui; }

Q_SIGNALS:
    void peerSelected(QSharedPointer<Peer> peer);
    void peerSelectedText(QStringList peers);
    void peersSelected(QList<QSharedPointer<Peer>> peers);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void onPeerClicked(const QModelIndex& index);
    void onDoneClicked();

private:
    void init(Kestrune::Environment::XIMSSAgent* agent);
    bool isMultiSelection() const;

    std::unique_ptr<Ui_PeerTreeSelectorWidget> ui;
    std::unique_ptr<ContactsPeerModelCompleter> m_model;
    DistinctContactsPeerProxyModel* m_proxy = nullptr;
    QItemSelectionModel* m_selection = nullptr;
    QMap<QSharedPointer<Peer>, QString> m_picked;
};

/// A combo box whose drop-down is a tree: any item of a tree model can be chosen.
class TreeComboBox : public QComboBox
{
public:
    explicit TreeComboBox(QWidget* parent = nullptr);

    void expandAll();
    void hideColumn(int column);
    void selectIndex(const QModelIndex& index);
    QModelIndex selectedIndex() const;
    QVariant selectedData(int role) const;
    QTreeView* treeView() const { return m_view; }

    void showPopup() override;
    void hidePopup() override;

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    QTreeView* m_view;
};
