/*
 * Shows two access-rights dialogs side by side, one for a shared mail folder and one for a stored
 * file without grantees. The access list is filled first because the dialog takes it in its
 * constructor. Both dialogs are then made plain child widgets, so they sit in their cards instead
 * of being windows.
 */
#include "GalleryRightsPage.h"

#include "GalleryPage.h"

#include "ACL/ACLData.h"
#include "AccessRights/ACLDialog.h"

#include <LibUi/ColorPalette.h>
#include <QtWidgets/QHBoxLayout>

using namespace Kestrune::Environment;

GalleryRightsPage::GalleryRightsPage(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Access rights"));
    setObjectName(QStringLiteral("GalleryRightsPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#GalleryRightsPage { background-color: %1; }").arg(LibUi::GetPalette().bgLight.name()));

    ACLData shared;
    // The three records differ in their rights: Lookup and Read here, seven rights for the second
    // grantee, and Read with Write but no Lookup for the third.
    shared.addData(QStringLiteral("anna.berg@example.com"), ACLRecord(ACLType::Lookup | ACLType::Read));
    shared.addData(QStringLiteral("carl@partner.org"),
        ACLRecord(ACLType::Lookup | ACLType::Read | ACLType::Seen | ACLType::Write | ACLType::Delete | ACLType::Insert
            | ACLType::Create));
    shared.addData(QStringLiteral("team-leads@example.com"), ACLRecord(ACLType::Read | ACLType::Write));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(12);

    auto* withGrantees = new ACLDialog(DomainType::Mail, QStringLiteral("Projects/Budget 2027"), shared);
    withGrantees->setWindowFlags(Qt::Widget);
    layout->addWidget(MakeGalleryCard(this, QStringLiteral("Mail folder shared with three grantees"), withGrantees));

    // A default ACLData has had no entries added, so this dialog starts with an empty list.
    auto* empty = new ACLDialog(DomainType::File, QStringLiteral("/Documents/plan.odt"), ACLData());
    empty->setWindowFlags(Qt::Widget);
    layout->addWidget(MakeGalleryCard(this, QStringLiteral("Stored file, not shared"), empty));
}
