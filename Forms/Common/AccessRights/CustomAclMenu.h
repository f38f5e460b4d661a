#pragma once

#include "ACL/ACLRecord.h"

#include <QtWidgets/QWidget>

class QAction;
class QLabel;
namespace LibUi {
class PopupMenu;
}

/// The control that sets one grantee's rights: it shows the name of the current
/// rights ("Read", "Write", "Admin" or "Custom") and a caret; a click opens a menu
/// with the presets of the object's kind, a "Special" submenu of single rights and,
/// unless hidden, "Delete".
class CustomAclMenu : public QWidget
{
    Q_OBJECT

public:
    enum AddDeleteAction { WithDelete = 0, WithoutDelete = 1 };

    explicit CustomAclMenu(QWidget* parent = nullptr);
    ~CustomAclMenu() override;

    /// Takes the rights and the kind of object; rights 0 of a known kind become the
    /// kind's "Read" preset.
    void initializeBy(const Kestrune::Environment::ACLRecord& record);
    Kestrune::Environment::ACLTypes currentACL() const { return m_current; }
    /// Leaves "Delete" out of every menu opened afterwards.
    void hideDelete(bool hide) { m_hideDelete = hide; }

    /// The label's text, for the owner and for tests.
    QString text() const;

Q_SIGNALS:
    void aclChanged();
    void deleted();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    LibUi::PopupMenu* createContextMenu(AddDeleteAction action);
    void onPresetTriggered(QAction* action);
    void onCustomTriggered(QAction* action);

    Kestrune::Environment::ACLTypes m_current;
    Kestrune::Environment::ACLRecord m_record;
    bool m_preset = false;
    bool m_hideDelete = false;
    QLabel* m_label = nullptr;
};
