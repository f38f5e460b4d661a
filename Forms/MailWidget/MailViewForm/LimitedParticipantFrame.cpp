/*
 * Fills a line-limited flow layout with a heading and one clickable widget per address for each
 * non-empty recipient list of a message. Each fill starts by emptying the layout, then adds the
 * link that ends a cut-off list, then To, CC and BCC in that order. The layout reports how many
 * items did not fit, and a handler turns that into the number of people shown in the link. That
 * handler depends on the fill order.
 */
#include "MailViewForm/LimitedParticipantFrame.h"

#include "MailViewForm/EmailParticipant.h"
#include "MailViewForm/LimitedFlowLayout.h"

#include "Forms/UtilityClasses/QLabelClickable.h"
#include "Mail/EMail.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>

#include <QtCore/QPointer>

LimitedParticipantFrame::LimitedParticipantFrame(QWidget* parent)
    : LimitedParticipantFrame(2, parent)
{
}

LimitedParticipantFrame::LimitedParticipantFrame(int lineLimit, QWidget* parent)
    : QFrame(parent)
    , m_layout(new LimitedFlowLayout(lineLimit, 6, 4, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void LimitedParticipantFrame::setLineLimit(int lineLimit)
{
    m_layout->setLineLimit(lineLimit);
}

int LimitedParticipantFrame::lineLimit() const
{
    return m_layout->lineLimit();
}

bool LimitedParticipantFrame::hasSpoiler() const
{
    return m_layout->hasSpoiler();
}

void LimitedParticipantFrame::clear()
{
    // Nulled before the layout deletes the label, so the pointer never dangles while items are
    // being removed.
    m_spoiler = nullptr;
    m_layout->clear();
}

void LimitedParticipantFrame::setParticipants(QSharedPointer<Kestrune::Mail::EMail> email)
{
    // Drops the previous fill's handler, which holds the old CC and BCC counts; otherwise handlers
    // would pile up with each fill.
    disconnect(m_layout, &LimitedFlowLayout::hiddenCountChanged, nullptr, nullptr);
    clear();
    if (!email) {
        return;
    }
    const ThemeManager* theme = ThemeManager::instance();

    m_spoiler = new QLabelClickable(this);
    m_spoiler->setText(tr("Show"));
    m_spoiler->setAcceptClicks(true);
    m_spoiler->setUnderlineOnHover(false);
    m_spoiler->setStyleSheet(QStringLiteral("color: %1").arg(theme->colorString(ColorName::Link)));
    m_spoiler->setCursor(Qt::PointingHandCursor);
    m_spoiler->hide();
    m_layout->setSpoilerWidget(m_spoiler);

    const QString headingStyle = QStringLiteral("color: %1").arg(theme->colorString(ColorName::TxtMain));
    const std::pair<QString, Kestrune::Mail::AddressCollection> sections[] = {
        { tr("To:"), email->getTo() },
        { tr("CC:"), email->getCc() },
        { tr("BCC:"), email->getBcc() },
    };
    for (const auto& section : sections) {
        if (section.second.isEmpty()) {
            continue;
        }
        auto* heading = new QLabel(section.first, this);
        heading->setStyleSheet(headingStyle);
        m_layout->addWidget(heading);
        addParticipants(section.second);
    }

    connect(m_spoiler, &QLabelClickable::clicked, this, &LimitedParticipantFrame::showMoreClicked);
    const int bcc = email->getBcc().size();
    const int cc = email->getCc().size();
    // Items are taken to disappear from the end, and headings are items too, so hidden ones are
    // subtracted. With 3 CC, 2 BCC and 7 hidden, 7 > 2 and 7 > 6 take off both headings, leaving
    // "and 5 more...".
    connect(m_layout, &LimitedFlowLayout::hiddenCountChanged, this, [this, bcc, cc](int hidden) {
        if (!m_spoiler) {
            return;
        }
        const int bccHeading = bcc > 0 && hidden > bcc ? 1 : 0;
        const int ccHeading = cc > 0 && hidden > bcc + cc + bccHeading ? 1 : 0;
        const int more = hidden - bccHeading - ccHeading;
        m_spoiler->setVisible(more != 0);
        m_spoiler->setText(tr("and %1 more...").arg(more));
    });
}

void LimitedParticipantFrame::addParticipants(const QVector<Kestrune::Mail::Address>& addresses)
{
    for (int i = 0; i < addresses.size(); ++i) {
        auto* participant = new EmailParticipant(this);
        // The flag is true for all but the last address: three addresses get true, true, false.
        participant->setAddress(addresses.at(i), i < addresses.size() - 1);
        m_layout->addWidget(participant);
        connect(participant, &QLabelClickable::clicked, this, &LimitedParticipantFrame::onParticipantClicked);
    }
}

void LimitedParticipantFrame::onParticipantClicked()
{
    // Works only as a slot, since sender() identifies the clicked participant.
    auto* ep = qobject_cast<EmailParticipant*>(sender());
    LIB_ASSERT(ep, "This method must not be called directly!");
    if (ep) {
        Q_EMIT addressClicked(ep->address());
    }
}
