/*
 * Keeps one grantee's rights as a set of flags and lets the user edit them through a popup menu
 * that is built anew for each click. The record given at initialization decides which presets and
 * single rights the menu offers. Each action carries its rights as data; the two trigger handlers
 * read them back, update the label and the current set, and emit aclChanged(). A separate flag
 * remembers whether the set came from a preset, which steers both the check marks and the next
 * edit.
 */
#include "AccessRights/CustomAclMenu.h"

#include "ACL/ACLData.h"
#include "ACL/ACLRecord.h"
#include "ACL/ACLType.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/ContextMenuIcon.h>
#include <LibUi/PopupMenu.h>

#include <QtCore/QDebug>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QActionGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

using namespace Kestrune::Environment;

namespace {
// The stored type has to match what createContextMenu() puts in: a whole set for presets, one
// right for single entries. An action without such data yields no rights.
ACLTypes presetOf(const QAction* action)
{
    const QVariant data = action->data();
    return data.canConvert<ACLTypes>() ? data.value<ACLTypes>() : ACLTypes();
}

ACLType rightOf(const QAction* action)
{
    const QVariant data = action->data();
    return data.canConvert<ACLType>() ? data.value<ACLType>() : ACLType::None;
}
} // namespace

CustomAclMenu::CustomAclMenu(QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
{
    qRegisterMetaType<ACLTypes>("Kestrune::Environment::ACLTypes");
    qRegisterMetaType<ACLType>("Kestrune::Environment::ACLType");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_label->setObjectName(QStringLiteral("aclMenuText"));
    layout->addWidget(m_label);
    auto* caret = new QLabel(this);
    caret->setPixmap(
        LibFontAwesome::RasterizeLight(LibFontAwesome::Glyph(0xF0D7), QColor(QStringLiteral("#5F6D74")), 13));
    layout->addWidget(caret);
    setCursor(Qt::PointingHandCursor);
}

CustomAclMenu::~CustomAclMenu()
{
    // The label leaves its parent's list of children as it is destroyed, so the QWidget destructor
    // does not delete it again.
    delete m_label;
}

QString CustomAclMenu::text() const
{
    return m_label->text();
}

// Sets the label and the state without emitting aclChanged(), so an owner that needs the filled-in
// "Read" rights has to ask currentACL().
void CustomAclMenu::initializeBy(const ACLRecord& record)
{
    m_current = record.acl();
    m_record = record;
    if (!m_current && record.type() != DomainType::NoType) {
        m_label->setText(tr("Read"));
        m_preset = true;
        m_current = record.defaultReadACL();
        qDebug() << "Default rights:" << toQString(m_current);
        return;
    }
    // The comparison is exact: a preset plus one more right counts as "Custom". Were two presets
    // of a kind equal, the first one tested would give the name.
    if (m_current == record.defaultReadACL()) {
        m_label->setText(tr("Read"));
        m_preset = true;
    } else if (m_current == record.defaultWriteACL()) {
        m_label->setText(tr("Write"));
        m_preset = true;
    } else if (m_current == record.defaultAdminACL()) {
        m_label->setText(tr("Admin"));
        m_preset = true;
    } else {
        m_label->setText(tr("Custom"));
    }
}

void CustomAclMenu::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing the button outside the control cancels the click.
    if (!rect().contains(event->localPos().toPoint())) {
        return;
    }
    LibUi::PopupMenu* menu = createContextMenu(m_hideDelete ? WithoutDelete : WithDelete);
    // Without this the closed menus would pile up as children of the control, one for each click.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup();
}

LibUi::PopupMenu* CustomAclMenu::createContextMenu(AddDeleteAction action)
{
    auto* menu = new LibUi::PopupMenu(this);
    menu->setObjectName(QStringLiteral("aclMenu"));

    auto* presets = new QActionGroup(menu);
    presets->setExclusive(true);
    connect(presets, &QActionGroup::triggered, this, &CustomAclMenu::onPresetTriggered);

    const ACLTypes visible = m_record.visibleACL();
    const struct
    {
        ACLType right;
        QString text;
        ACLTypes rights;
    } presetEntries[] = {
        { ACLType::Read, tr("Read"), m_record.defaultReadACL() },
        { ACLType::Write, tr("Write"), m_record.defaultWriteACL() },
        { ACLType::Admin, tr("Admin"), m_record.defaultAdminACL() },
    };
    for (const auto& entry : presetEntries) {
        if (!visible.testFlag(entry.right)) {
            continue;
        }
        QAction* preset = menu->createAction(entry.text);
        presets->addAction(preset);
        preset->setCheckable(true);
        preset->setData(QVariant::fromValue(entry.rights));
        // Equal rights alone do not earn the mark: a set put together from single rights stays
        // unmarked even when it matches a preset.
        preset->setChecked(m_preset && m_current == entry.rights);
    }

    menu->addSeparator();
    LibUi::PopupMenu* special = menu->createMenu(tr("Special"));
    special->setObjectName(QStringLiteral("aclSpecialMenu"));
    // Staying open lets the user switch several rights in one go.
    special->setCloseOnTrigger(false);
    if (QAction* opener = special->menuActionUnchecked()) {
        opener->setIcon(LibUi::MakeContextMenuIcon(LibFontAwesome::Glyph(0xF013)));
    }

    auto* singles = new QActionGroup(menu);
    singles->setExclusive(false);
    connect(singles, &QActionGroup::triggered, this, &CustomAclMenu::onCustomTriggered);
    // The menu can still be open after a single right is switched, so the presets lose their check
    // marks here instead of at the next opening.
    connect(singles, &QActionGroup::triggered, presets, [presets](QAction*) {
        for (QAction* preset : presets->actions()) {
            preset->setCheckable(false);
        }
    });
    const ACLTypes custom = m_record.customACL();
    for (ACLType right : AllACLTypes) {
        if (!custom.testFlag(right)) {
            continue;
        }
        QAction* single = special->createAction(toLocaleString(right));
        singles->addAction(single);
        single->setCheckable(true);
        // Comparing with the right itself, not with zero, demands all of its bits should it span
        // several.
        single->setChecked((m_current & right) == ACLTypes(right));
        single->setData(QVariant::fromValue(right));
    }

    if (action == WithDelete) {
        menu->addSeparator();
        QAction* remove = menu->createAction(tr("Delete"), LibUi::MakeContextMenuIcon(LibFontAwesome::Glyph(0xF2ED)));
        // Only announces the wish; removing the row is up to whoever listens to deleted().
        connect(remove, &QAction::triggered, this, &CustomAclMenu::deleted);
    }
    return menu;
}

// Replaces the whole set, so single rights chosen before are dropped, and the label takes over the
// entry's text.
void CustomAclMenu::onPresetTriggered(QAction* action)
{
    m_label->setText(action->text());
    m_current = presetOf(action);
    m_preset = true;
    Q_EMIT aclChanged();
}

void CustomAclMenu::onCustomTriggered(QAction* action)
{
    const ACLType right = rightOf(action);
    if (m_preset) {
        m_label->setText(tr("Custom"));
        m_current = right;
        m_preset = false;
    } else if (action->isChecked()) {
        // Qt flips the check mark before it emits triggered, so isChecked() is already the new
        // state: set adds the right, cleared removes it and leaves the others alone.
        m_current |= right;
    } else {
        m_current &= ~ACLTypes(right);
    }
    Q_EMIT aclChanged();
}
