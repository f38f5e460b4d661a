#pragma once

#include "Types/Contacts/Peer.h"

#include <QtCore/QMap>
#include <QtCore/QModelIndex>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class ContactsPeerModelCompleter;
class UserCheckableDelegate;
class Ui_ContactPickerWidget;

/// Picks several contacts: the picked ones stand as removable chips above a search field,
/// the completion list below marks each picked contact. A click on a row toggles its
/// contact; Enter picks the typed address as it is, so that people outside the address
/// books can be added. GUI thread only.
class ContactPickerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ContactPickerWidget(QWidget* parent = nullptr);
    ~ContactPickerWidget() override;

    /// Attaches the contact source (once, before anything else) and loads the list.
    void setModel(ContactsPeerModelCompleter* completer);
    /// The text the completion list shows while it has no rows.
    void setPlaceholder(const QString& text);
    /// Picks these addresses once the list's model has been reset next (the first load).
    void setUsers(const QStringList& addresses);
    /// The picked contacts in ascending order of their addresses.
    QList<Peer> users() const;

Q_SIGNALS:
    void selectionChanged();

protected:
    void showEvent(QShowEvent* event) override;

private Q_SLOTS:
    void onSearchTextChanged(const QString& text);
    void onSelectFinished();
    void onChipClicked(const QModelIndex& index);
    void onEnterClicked(const QString& text);

private:
    void addChip(const Peer& contact);
    void removeChip(const Peer& contact);
    void scrollToEnd();

    Ui_ContactPickerWidget* ui;
    QPointer<ContactsPeerModelCompleter> m_completer;
    UserCheckableDelegate* m_delegate = nullptr;
    QMap<QString, QWidget*> m_chips;
    QMap<QString, Peer> m_users;
};
