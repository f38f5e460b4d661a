#pragma once

// Stand-in of the shared contact card, reduced to what a clicked "mailto:" link of one
// address shows: the address and the link. The shared-widgets subsystem replaces it.

#include <QtWidgets/QWidget>

namespace Kestrune::Environment {
class XIMSSAgent;
}
namespace Kestrune::Mail {
class Address;
}
class QLabel;

class ContactPreviewWidget : public QWidget
{
    Q_OBJECT

public:
    ContactPreviewWidget(
        Kestrune::Environment::XIMSSAgent* agent, const Kestrune::Mail::Address& address, QWidget* parent = nullptr);

    /// The bare address of the card.
    QString peer() const { return m_peer; }
    void setMailtoLink(const QString& link) { m_mailtoLink = link; }
    QString mailtoLink() const { return m_mailtoLink; }

Q_SIGNALS:
    void trustedDomainAdded();

private:
    QString m_peer;
    QString m_mailtoLink;
};
