/*
 * Lists all recipients of a mail in three labelled rows, each a flow layout inside its own frame.
 * setupUi() builds the labels and frames, the constructor puts the layouts into them, and
 * setParticipants() empties and refills them for each mail. Clicks on the participants it creates
 * come together in onParticipantClicked(), which passes the address on as addressClicked(). The
 * "Hide" link is made anew with each fill and closes the last row in use.
 */
#include "MailViewForm/FullParticipantFrame.h"

#include "MailViewForm/EmailParticipant.h"

#include "Forms/UtilityClasses/FlowLayout.h"
#include "Forms/UtilityClasses/QLabelClickable.h"
#include "Mail/EMail.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

void Ui_FullParticipantFrame::setupUi(QFrame* form)
{
    if (form->objectName().isEmpty()) {
        form->setObjectName(QStringLiteral("FullParticipantFrame"));
    }
    form->resize(791, 492);
    gridLayout = new QGridLayout(form);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(8);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    // Label and list are references to the member pointers, so each call fills in one pair: the
    // label in column 0, the frame in column 1 of the given row.
    auto makeRow = [form, this](int row, const char* labelName, const char* frameName, QLabel*& label, QFrame*& list) {
        label = new QLabel(form);
        label->setObjectName(QLatin1String(labelName));
        gridLayout->addWidget(label, row, 0, Qt::AlignTop);
        list = new QFrame(form);
        list->setObjectName(QLatin1String(frameName));
        list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        gridLayout->addWidget(list, row, 1);
    };
    makeRow(0, "lblTo", "frameToList", lblTo, frameToList);
    makeRow(1, "lblCc", "frameCcList", lblCc, frameCcList);
    makeRow(2, "lblBcc", "frameBccList", lblBcc, frameBccList);
    // Has to follow the rows, since it writes to the three labels they create.
    retranslateUi(form);
}

void Ui_FullParticipantFrame::retranslateUi(QFrame* form)
{
    form->setWindowTitle(QCoreApplication::translate("FullParticipantFrame", "Frame"));
    lblTo->setText(QCoreApplication::translate("FullParticipantFrame", "To: "));
    lblCc->setText(QCoreApplication::translate("FullParticipantFrame", "CC:"));
    lblBcc->setText(QCoreApplication::translate("FullParticipantFrame", "BCC:"));
}

FullParticipantFrame::FullParticipantFrame(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_FullParticipantFrame)
{
    // Must come first: the layouts below are installed on frames that setupUi() creates.
    ui->setupUi(this);
    m_toLayout = new FlowLayout(ui->frameToList, 0, 6, 4);
    m_ccLayout = new FlowLayout(ui->frameCcList, 0, 6, 4);
    m_bccLayout = new FlowLayout(ui->frameBccList, 0, 6, 4);
    setHeadingColours();
}

void FullParticipantFrame::setHeadingColours()
{
    const QString style = QStringLiteral("color: %1").arg(ThemeManager::instance()->colorString(ColorName::TxtMain));
    for (QLabel* label : { ui->lblTo, ui->lblCc, ui->lblBcc }) {
        label->setStyleSheet(style);
    }
}

FullParticipantFrame::~FullParticipantFrame()
{
    // Frees only the struct of pointers; the widgets are children of this frame and go with it.
    delete ui;
}

void FullParticipantFrame::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
    }
    QFrame::changeEvent(event);
}

void FullParticipantFrame::clear()
{
    // The link sits in one of the layouts emptied below, so the pointer is dropped here and
    // hideLabel() gives null until the next fill.
    m_hide = nullptr;
    m_toLayout->clear();
    m_ccLayout->clear();
    m_bccLayout->clear();
}

void FullParticipantFrame::setParticipants(QSharedPointer<Kestrune::Mail::EMail> email)
{
    // Without this, the recipients of the mail before would stay in front of the new ones.
    clear();
    // In the theme of the moment (a theme switch sets the participants again).
    setHeadingColours();
    // No mail leaves the rows empty and without a "Hide" link.
    if (!email) {
        return;
    }
    m_hide = new QLabelClickable(this);
    m_hide->setText(tr("Hide"));
    m_hide->setAcceptClicks(true);
    m_hide->setUnderlineOnHover(false);
    m_hide->setCursor(Qt::PointingHandCursor);
    m_hide->setStyleSheet(QStringLiteral("color: %1").arg(ThemeManager::instance()->colorString(ColorName::Link)));
    connect(m_hide, &QLabelClickable::clicked, this, &FullParticipantFrame::hideClicked);

    const Kestrune::Mail::AddressCollection to = email->getTo();
    const Kestrune::Mail::AddressCollection cc = email->getCc();
    const Kestrune::Mail::AddressCollection bcc = email->getBcc();
    addParticipants(to, m_toLayout);
    addParticipants(cc, m_ccLayout);
    // An empty CC or BCC row disappears with its label, while the To row is kept even when empty.
    // Both states are set on every fill, so a row hidden for one mail comes back for the next.
    ui->lblCc->setVisible(!cc.isEmpty());
    ui->frameCcList->setVisible(!cc.isEmpty());
    addParticipants(bcc, m_bccLayout);
    ui->lblBcc->setVisible(!bcc.isEmpty());
    ui->frameBccList->setVisible(!bcc.isEmpty());

    // Picks the lowest row with entries: with three To, one CC and no BCC address the link follows
    // the CC address. It is added after all participants, so it ends the row.
    FlowLayout* last = !bcc.isEmpty() ? m_bccLayout : !cc.isEmpty() ? m_ccLayout : m_toLayout;
    last->addWidget(m_hide);
}

void FullParticipantFrame::addParticipants(const QVector<Kestrune::Mail::Address>& addresses, QLayout* layout)
{
    for (int i = 0; i < addresses.size(); ++i) {
        auto* participant = new EmailParticipant(this);
        // Every address but the last gets a comma: of three, those at 0 and 1.
        participant->setAddress(addresses.at(i), i < addresses.size() - 1);
        layout->addWidget(participant);
        connect(participant, &QLabelClickable::clicked, this, &FullParticipantFrame::onParticipantClicked);
    }
}

void FullParticipantFrame::onParticipantClicked()
{
    // The clicked label is known only through sender(), so this slot works just for signals of an
    // EmailParticipant; otherwise nothing is emitted.
    auto* ep = qobject_cast<EmailParticipant*>(sender());
    LIB_ASSERT(ep, "This method must not be called directly!");
    if (ep) {
        Q_EMIT addressClicked(ep->address());
    }
}
