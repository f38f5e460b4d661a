/*
 * Shows the address in full on a single label and keeps its bare peer for later queries.
 */
#include "MailWidget/StandIns/ContactPreviewWidget.h"

#include "Mail/Address.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

ContactPreviewWidget::ContactPreviewWidget(
    Kestrune::Environment::XIMSSAgent*, const Kestrune::Mail::Address& address, QWidget* parent)
    : QWidget(parent)
    , m_peer(address.getPeer())
{
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(this);
    // Left to guess, QLabel could render tags in the text as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(address.toString());
    layout->addWidget(label);
}
