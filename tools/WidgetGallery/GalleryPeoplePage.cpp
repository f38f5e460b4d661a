/*
 * Lays out address chips, attendee chips, a scrollable flow, a warning banner and an attachment
 * error line as five cards in a two-column grid. The constructor sets the page background, then
 * calls one make function per card. Each of these returns a widget without a parent, and
 * MakeGalleryCard() takes it into its card. The page keeps no pointers to them, so the make
 * functions do not depend on one another or on their order.
 */
#include "GalleryPeoplePage.h"

#include "GalleryPage.h"

#include "Forms/UtilityClasses/BaseAttachmentWidget.h"
#include "Forms/UtilityClasses/FlowLayout.h"
#include "Forms/UtilityClasses/ParticipantButton.h"
#include "Forms/UtilityClasses/WarningOutsideAddressDomainWidget.h"

#include <LibUi/ColorPalette.h>
#include <LibUi/Font.h>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

using Kestrune::Calendars::Attendee;
using Kestrune::Mail::Address;

GalleryPeoplePage::GalleryPeoplePage(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("People widgets"));
    setObjectName(QStringLiteral("GalleryPeoplePage"));
    // A QWidget subclass paints a style sheet background only with this attribute; without it the
    // colour set next would not show.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#GalleryPeoplePage { background-color: %1; }").arg(LibUi::GetPalette().bgLight.name()));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 16, 20, 20);
    grid->setSpacing(12);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Address chips in a flow layout"), makeAddressChips()), 0, 0);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Attendee chips"), makeAttendeeChips()), 0, 1);
    grid->addWidget(
        MakeGalleryCard(this, QStringLiteral("Scrollable flow (maximum 60 px)"), makeScrollableFlow()), 1, 0);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Outside-domain warning"), makeWarning()), 1, 1);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Failed attachments"), makeErrorLine()), 2, 0);
    // Row 3 holds no card. It takes the spare height, so the cards are not pulled apart when the
    // page is taller than they need.
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

// Seven chips in four button variants. Besides plain name and address pairs they include an
// address without a name, a text that is not an address and a checked chip.
QWidget* GalleryPeoplePage::makeAddressChips()
{
    auto* box = new QWidget;
    auto* flow = new FlowLayout(box, 0, 6, 8);
    flow->addWidget(
        new ParticipantButtonBlue(Address(QStringLiteral("ann@example.com"), QStringLiteral("Ann Lee")), box));
    flow->addWidget(new ParticipantButtonDefault(Address(QStringLiteral("bo@example.com"), QString()), box));
    flow->addWidget(new ParticipantButtonWarningOutsideAddressDomain(
        Address(QStringLiteral("carl@elsewhere.org"), QStringLiteral("Carl Ode")), box));
    flow->addWidget(new ParticipantButtonRed(Address(QStringLiteral("not an address"), QString()), box));
    auto* checked
        = new ParticipantButtonBlue(Address(QStringLiteral("dee@example.com"), QStringLiteral("Dee (checked)")), box);
    // This has to come before setChecked(), which has no effect on a button that is not checkable.
    checked->setCheckable(true);
    checked->setChecked(true);
    flow->addWidget(checked);
    flow->addWidget(
        new ParticipantButtonDefault(Address(QStringLiteral("eve@example.com"), QStringLiteral("Eve Park")), box));
    flow->addWidget(
        new ParticipantButtonBlue(Address(QStringLiteral("finn@example.com"), QStringLiteral("Finn Moor")), box));
    return box;
}

// Four of the five chips use the same address, so the differences between them come from the role
// and the reply status alone. The remaining chip has no display name, which shows the bare address
// case together with NeedsAction.
QWidget* GalleryPeoplePage::makeAttendeeChips()
{
    auto* box = new QWidget;
    auto* flow = new FlowLayout(box, 0, 6, 8);
    const Address address(QStringLiteral("ann@example.com"), QStringLiteral("Ann Lee"));
    flow->addWidget(new AttendeeButtonDefault(
        Attendee(address, Kestrune::Calendars::ReqParticipant, Kestrune::Calendars::Accepted), box));
    flow->addWidget(new AttendeeButtonDefault(
        Attendee(address, Kestrune::Calendars::ReqParticipant, Kestrune::Calendars::Declined), box));
    flow->addWidget(new AttendeeButtonDefault(
        Attendee(address, Kestrune::Calendars::OptParticipant, Kestrune::Calendars::Tentative), box));
    flow->addWidget(
        new AttendeeButtonDefault(Attendee(Address(QStringLiteral("bo@example.com"), QString()),
                                      Kestrune::Calendars::ReqParticipant, Kestrune::Calendars::NeedsAction),
            box));
    flow->addWidget(new AttendeeButtonDefault(
        Attendee(address, Kestrune::Calendars::ReqParticipant, Kestrune::Calendars::Completed), box));
    return box;
}

QWidget* GalleryPeoplePage::makeScrollableFlow()
{
    // The scrollable flow is returned itself, without the box widget that the other two flows are
    // laid out in.
    auto* flow = new FlowLayoutScrollable;
    flow->setMaximumHeight(60);
    // The owner chooses what lies behind the chips; here, the card.
    flow->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    for (int i = 1; i <= 14; ++i)
        flow->addWidget(new ParticipantButtonDefault(
            Address(QStringLiteral("person%1@example.com").arg(i), QStringLiteral("Person %1").arg(i)), nullptr));
    return flow;
}

QWidget* GalleryPeoplePage::makeWarning()
{
    auto* banner = new WarningOutsideAddressDomainWidget;
    // Closing hides the banner rather than deleting it, so its card stays on the page with only
    // the title. The banner is also the receiver, so the connection ends with it.
    connect(banner, &WarningOutsideAddressDomainWidget::closed, banner, &QWidget::hide);
    return banner;
}

QWidget* GalleryPeoplePage::makeErrorLine()
{
    auto* line = new AttachmentsErrorDescription;
    // The count is set separately from the names, so it has to be changed together with the list
    // below, which holds three.
    line->setCount(3);
    line->setDescription({ QStringLiteral("holiday.iso"), QStringLiteral("missing.pdf"), QStringLiteral("empty.txt") });
    return line;
}
