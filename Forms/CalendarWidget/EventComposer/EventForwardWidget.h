#pragma once

// The panel in which a person chooses to whom an event is forwarded.

#include "Types/Mail/Address.h"

#include <QWidget>

class PeerListSelectorWidget;
class QFontIconButton;
class QLabel;
namespace Kestrune::Environment {
class XIMSSAgent;
}

/// "Forward event": an address field with chips and completion, and an accept button that is
/// enabled while at least one recipient is chosen. The panel does not close itself; its owner
/// reads peers() on accepted() and closes it.
class EventForwardWidget : public QWidget
{
    Q_OBJECT

public:
    explicit EventForwardWidget(QWidget* parent = nullptr);

    /// The account whose contacts complete the addresses.
    void setAgent(Kestrune::Environment::XIMSSAgent* agent);
    /// The chosen recipients, in the field's order (a copy).
    Kestrune::Mail::AddressCollection peers() const;

    PeerListSelectorWidget* contactPicker() const { return m_picker; }
    QFontIconButton* acceptButton() const { return m_accept; }

Q_SIGNALS:
    void accepted();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateAccept();

    QLabel* m_title = nullptr;
    QFontIconButton* m_accept = nullptr;
    PeerListSelectorWidget* m_picker = nullptr;
};
