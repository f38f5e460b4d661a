/*
 * Asks the user whether to confirm that a message was read and carries out the answer through
 * commands of the MailManager. The caller can test with isWanted() whether the question applies.
 * "Yes" starts a confirm command and a mark command, "No" the mark command alone. The block
 * reports notifyFinished() only when the command tied to it succeeds, so after a failure it stays
 * in place.
 */
#include "Forms/MailWidget/MailViewForm/EmailNotify/ReadRequestNotifyBlock.h"

#include "Mail/EMail.h"

#include "Agent/XIMSSAgent.h"
#include "Mail/EmailCommandMark.h"
#include "Mail/EmailFolderCommands.h"
#include "Mail/MailManager.h"

#include <LibUi/ButtonAcceptance.h>
#include <LibUi/ButtonRejection.h>
#include <LibUi/TranslatedTexts.h>

#include <QtCore/QDebug>

using namespace Kestrune::Mail;

ReadRequestNotifyBlock::ReadRequestNotifyBlock(
    Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<EMail> email, QWidget* parent)
    : BaseEmailNotifyBlock(parent)
    , _email(std::move(email))
    , _agent(agent)
{
    setObjectName(QStringLiteral("ReadRequestNotifyBlock"));
    setIcon(static_cast<LibFontAwesome::Glyph>(0xF0F3));
    // The texts follow a change of the language while the block is shown.
    auto* texts = new LibUi::TranslatedTexts(this, "ReadRequestNotifyBlock");
    const auto makeTexts
        = [this] { setText(tr("Sender has requested you to confirm message read."), tr("Send a confirmation?")); };
    makeTexts();
    texts->follow(makeTexts);
    auto* yes = new LibUi::ButtonAcceptance(this);
    yes->setObjectName(QStringLiteral("buttonConfirmRead"));
    // QT_TR_NOOP only marks the literal for translation; the untranslated text is handed over so
    // that it can be looked up again for another language.
    texts->set(yes, "text", QT_TR_NOOP("Yes"));
    auto* no = new LibUi::ButtonRejection(this);
    no->setObjectName(QStringLiteral("buttonRejectRead"));
    texts->set(no, "text", QT_TR_NOOP("No"));
    addButton(yes);
    addButton(no);
    connect(yes, &LibUi::AbstractButton::clicked, this, &ReadRequestNotifyBlock::onConfirmClicked);
    connect(no, &LibUi::AbstractButton::clicked, this, &ReadRequestNotifyBlock::onRejectClicked);
}

bool ReadRequestNotifyBlock::isWanted(const EMail& email, const QString& userName)
{
    return email.hasReadNotification() && !email.getFlags().testFlag(EMailFlag::MDNSent)
        && email.getFrom().getPeer().compare(userName, Qt::CaseInsensitive) != 0;
}

void ReadRequestNotifyBlock::onConfirmClicked()
{
    // Without an agent or manager nothing is sent or flagged, and the block stays open.
    if (!_agent) {
        qCritical().noquote() << QStringLiteral("Internal private field '%1': nullptr!").arg(QStringLiteral("_agent"));
        return;
    }
    auto* manager = _agent->getPlugin<MailManager>();
    if (!manager) {
        qCritical().noquote() << QStringLiteral("Scope variable '%1': nullptr!").arg(QStringLiteral("manager"));
        return;
    }
    // Connected before exec(), so that a success reported during the call is not missed. This
    // command alone closes the block; the mark command below is not connected.
    if (auto* confirm = manager->createEmailCommandT<EmailCommandConfirmRead>(_email)) {
        connect(confirm, &AbstractCommand::succeeded, this, &BaseEmailNotifyBlock::notifyFinished);
        confirm->exec();
    }
    if (auto* mark = manager->createEmailCommandT<EmailCommandMark>(_email)) {
        mark->addFlag(EMailFlag::MDNSent);
        mark->exec();
    }
}

void ReadRequestNotifyBlock::onRejectClicked()
{
    if (!_agent) {
        qCritical().noquote() << QStringLiteral("Internal private field '%1': nullptr!").arg(QStringLiteral("_agent"));
        return;
    }
    auto* manager = _agent->getPlugin<MailManager>();
    if (!manager) {
        qCritical().noquote() << QStringLiteral("Scope variable '%1': nullptr!").arg(QStringLiteral("manager"));
        return;
    }
    auto* mark = manager->createEmailCommandT<EmailCommandMark>(_email);
    if (!mark) {
        return;
    }
    // Setting MDNSent is what makes isWanted() return false for this message from then on.
    mark->addFlag(EMailFlag::MDNSent);
    // No confirmation is sent here, so the success of the flagging itself closes the block.
    connect(mark, &AbstractCommand::succeeded, this, &BaseEmailNotifyBlock::notifyFinished);
    mark->exec();
}
