/*
 * Ties a toolbar button to a side pane: the button opens and closes the pane, and its menu chooses
 * the module shown there. Button and menu drive each other, since choosing an entry switches the
 * button on and switching it on triggers an entry. The menu is rebuilt whenever the registry
 * announces a provider.
 */
#include "EmbeddedModuleTargetMixin.h"

#include <LibAssertion/Assert.h>
#include <LibUi/ContextMenuIcon.h>
#include <LibUi/PopupMenu.h>
#include <LibUi/ToolbarButton.h>
#include <QtWidgets/QAction>
#include <QtWidgets/QActionGroup>
#include <QtWidgets/QSplitter>

void EmbeddedModuleTargetMixin::initEmbeddedModule(
    EmbeddedModuleMainWidget& pane, LibUi::ToolbarButton& button, EmbeddedModule ownModule)
{
    m_pane = &pane;
    pane.setFixedWidth(320);
    pane.setExcludedModule(ownModule);
    // The fixed width is also the pane's minimum; a splitter would raise a size of 0 to it if the
    // pane were not collapsible.
    if (auto* splitter = qobject_cast<QSplitter*>(pane.parentWidget()))
        splitter->setCollapsible(splitter->indexOf(&pane), true);

    m_button = &button;
    button.setFontAwesomeIcon(LibFontAwesome::Glyph(0xE24F));
    button.setCheckable(true);
    QObject::connect(
        &button, &LibUi::AbstractButton::toggled, &button, [this](bool on) { onEmbeddedWidgetToggled(on); },
        Qt::DirectConnection);
    initEmbeddedModuleButtonMenu();
    // Applies the button's present state, which no toggled signal has reported. The width and the
    // menu have to be set up before this.
    onEmbeddedWidgetToggled(button.isChecked());
    EmbeddedModuleRegistry* registry = EmbeddedModuleRegistry::Instance();
    QObject::connect(
        registry, &EmbeddedModuleRegistry::added, &button,
        [this](QSharedPointer<EmbeddedModuleProvider>) { initEmbeddedModuleButtonMenu(); }, Qt::DirectConnection);
}

void EmbeddedModuleTargetMixin::initEmbeddedModuleButtonMenu()
{
    if (!m_button)
        return;
    auto providers = EmbeddedModuleRegistry::Instance()->providers();
    if (m_pane && m_pane->excludedModule()) {
        for (int i = 0; i < providers.size(); ++i) {
            if (providers.at(i)->module() == *m_pane->excludedModule()) {
                providers.removeAt(i);
                break;
            }
        }
    }
    // With one module left there is nothing to choose, and the pane picks it when shown. On the
    // Mail page, Calendar and Mail leave one entry and no menu; adding Tasks leaves two.
    if (providers.size() <= 1)
        return;
    LibUi::PopupMenu* menu = m_button->menu();
    if (!menu)
        return;
    menu->removeAllActions();
    auto* group = new QActionGroup(menu);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const auto& provider : qAsConst(providers)) {
        QAction* entry = menu->createAction(provider->localizedName());
        entry->setIcon(LibUi::MakeContextMenuIcon(provider->glyph()));
        entry->setData(int(provider->module()));
        entry->setCheckable(true);
        group->addAction(entry);
        QObject::connect(
            entry, &QAction::triggered, entry,
            [this, entry](bool checked) {
                if (!checked) {
                    // An open pane cannot be emptied from the menu.
                    const bool blocked = entry->blockSignals(true);
                    entry->setChecked(true);
                    entry->blockSignals(blocked);
                    return;
                }
                if (m_pane)
                    m_pane->setCurrentModule(EmbeddedModule(entry->data().toInt()));
                // When this switches the button on, onEmbeddedWidgetToggled() triggers this same
                // entry again. Being checked already, it arrives as unchecked and ends in the
                // branch above, which stops the recursion.
                if (m_button)
                    m_button->setChecked(true);
            },
            Qt::DirectConnection);
    }
}

void EmbeddedModuleTargetMixin::onEmbeddedWidgetToggled(bool on)
{
    const bool hasMenu = m_button && m_button->hasMenu();
    if (hasMenu) {
        const QList<QAction*> entries = m_button->menu()->actions();
        if (on && !entries.isEmpty()) {
            // The first entry is the fallback. With Calendar (0) and Tasks (2) in the menu and
            // Tasks current in the pane, the loop selects Tasks.
            QAction* target = entries.first();
            if (m_pane && m_pane->currentModule()) {
                for (QAction* entry : entries) {
                    if (entry->data().toInt() == int(*m_pane->currentModule()))
                        target = entry;
                }
            }
            // Triggered before the pane is shown, so the pane has its module by then and does not
            // pick one itself.
            target->trigger();
        } else if (!on) {
            for (QAction* entry : entries) {
                const bool blocked = entry->blockSignals(true);
                // A trigger flips the check mark, so an entry left checked would come back as
                // unchecked at the next opening and load nothing.
                entry->setChecked(false);
                entry->blockSignals(blocked);
            }
        }
    }
    if (!m_pane)
        return;
    if (auto* splitter = qobject_cast<QSplitter*>(m_pane->parentWidget())) {
        // Taken before the size drops to 0, so that reopening can restore it: 320 is saved, 0 is
        // set, and 320 returns.
        if (!on)
            m_paneWidth = m_pane->width();
        // A closed pane is hidden as well: it makes no module widget while nobody can see it.
        if (on)
            m_pane->show();
        QList<int> sizes = splitter->sizes();
        const int index = splitter->indexOf(m_pane);
        LIB_ASSERT(index >= 0, "index >= 0");
        LIB_ASSERT(index < sizes.size(), "index < sizes.size()");
        if (index < 0 || index >= sizes.size())
            return;
        sizes[index] = on ? m_paneWidth : 0;
        splitter->setSizes(sizes);
        if (!on)
            m_pane->hide();
    } else {
        m_pane->setVisible(on);
    }
}
