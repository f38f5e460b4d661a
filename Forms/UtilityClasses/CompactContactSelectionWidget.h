#pragma once

#include "Types/Mail/Address.h"

#include <LibUi/Frame.h>

#include <QtCore/QPointer>
#include <QtWidgets/QStyledItemDelegate>

#include <memory>

namespace Kestrune::Environment {
class XIMSSAgent;
}
class ConcatenateContactsPeerModel;
class ContactsFolderModel;
class ContactsFolderProxyModel;
class ContactsPeerProxyModel;
class QLabel;
class QLineEdit;
class QTreeView;

/// The small address-book picker of the composer's recipient fields: the account's contact
/// folders on the left; a search line and the contacts of the chosen folder on the right,
/// with a contact's e-mail addresses and a group's members as child rows. A click on a row
/// emits selected() with the addresses the row stands for. Shows nothing until setAgent().
class CompactContactSelectionWidget : public LibUi::Frame
{
    Q_OBJECT

public:
    /// The form, built in code.
    class Ui
    {
    public:
        explicit Ui(QWidget& owner);

        QWidget* folderPane = nullptr;
        LibUi::Frame* folderHeader = nullptr;
        QLabel* title = nullptr;
        QTreeView* folderTree = nullptr;
        QWidget* contactPane = nullptr;
        LibUi::Frame* searchHeader = nullptr;
        QLineEdit* search = nullptr;
        QTreeView* contactTree = nullptr;
    };

    /// Paints a contact row: avatar, name and address; an e-mail child row as its type and address.
    class Delegate : public QStyledItemDelegate
    {
    public:
        using QStyledItemDelegate::QStyledItemDelegate;
        void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
        QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    };

    explicit CompactContactSelectionWidget(QWidget* parent = nullptr);
    ~CompactContactSelectionWidget() override;

    /// Binds the picker to @p agent's account; null unbinds it and empties both trees.
    void setAgent(Kestrune::Environment::XIMSSAgent* agent);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    const Ui& form() const { return *m_ui; }
    ConcatenateContactsPeerModel* contactModel() const { return m_contactModel.get(); }

Q_SIGNALS:
    void selected(const QList<Kestrune::Mail::Address>& addresses);

protected:
    void paintEvent(QPaintEvent* event) override;

private Q_SLOTS:
    void onFolderClicked(const QModelIndex& index);
    void onContactClicked(const QModelIndex& index);
    void onSearchTextChanged(const QString& text);

private:
    std::unique_ptr<Ui> m_ui;
    bool m_transparency = false;
    std::unique_ptr<ConcatenateContactsPeerModel> m_contactModel;
    QPointer<ContactsFolderModel> m_folderModel;
    QPointer<ContactsFolderProxyModel> m_folderProxy;
    QPointer<ContactsPeerProxyModel> m_contactProxy;
};
