#pragma once

// Stand-in of the Talks page until the chat module (first generation) provides it: the module's name, undockable.

#include "ModulePageStandIn.h"

class TalkWidget : public ModulePageStandIn
{
    Q_OBJECT

public:
    explicit TalkWidget(QWidget* parent = nullptr)
        : ModulePageStandIn(tr("Talks"), MainSidebar::WidgetType::Chats, parent)
    {
        setObjectName(QStringLiteral("TalkWidget"));
    }

    /// Shows the dialog of @p peer; the stand-in only remembers it.
    void ActivateDialog(const QString& peer) { m_selected = peer; }
    void DetachAll() { m_selected.clear(); }
    QString getSelectedDialogPeer() const { return m_selected; }

private:
    QString m_selected;
};
