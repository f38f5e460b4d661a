/*
 * Supplies the contacts module's style sheet, filled with the current theme's colours, and the
 * Cancel and Save row of its editor dialogs. The sheet is plain text without a link to the theme,
 * so it has to be fetched and set again after each theme change. Its selectors address widgets by
 * object name; renaming a widget silently drops its rule.
 */
#include "Forms/ContactsWidget/ContactsStyle.h"

#include "Utils/Gui/ThemeManager.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ContactsStyle {

QString styleSheet()
{
    ThemeManager* theme = ThemeManager::instance();
    // The arguments fill %1 to %7 in their order: %1 main text, %2 light background, %3 accent, %4
    // selected text, %5 secondary text, %6 lines, %7 medium background. One arg() call replaces
    // them together, and a marker may occur many times. The frameShape rule with 5 matches
    // QFrame::VLine, the shape of the toolbar's separators.
    return QStringLiteral("QTreeView, QTableView, QListView { font-size: 13px; color: %1; background-color: %2;"
                          " selection-background-color: %3; selection-color: %4; border: none; }"
                          "QHeaderView::section { font-size: 12px; color: %5; background-color: %2; border: none;"
                          " border-bottom: 1px solid %6; padding-left: 8px; height: 28px; }"
                          "#toolbar { background-color: %2; border-bottom: 1px solid %6; }"
                          "#frameFolders { background-color: %2; border-right: 1px solid %6; }"
                          "#frameViewContacts, #labelLoadedContacts, #lblNotFound { color: %5; background-color: %2; }"
                          "#swViewport, #swViewport > QWidget, #cardView, #cardEdit, #directoryPeerEdit,"
                          " #scrollAreaWidgetContents { background-color: %7; }"
                          "#swViewport QLabel { color: %1; }"
                          "#swViewport QLabel#subtitle, #swViewport QLabel#fieldLabel, #lblPlaceholder { color: %5; }"
                          "#title { font-size: 20px; font-weight: bold; }"
                          "QToolButton { color: %1; border: none; padding: 4px 8px; border-radius: 4px; }"
                          "QToolButton:checked, QToolButton:hover { background-color: %6; }"
                          "QToolButton:disabled { color: %5; }"
                          "QPushButton { color: %3; background: transparent; border: 1px solid %3; border-radius: 4px;"
                          " padding: 4px 12px; }"
                          "QFrame[frameShape=\"5\"] { color: %6; }"
                          "QToolButton::menu-button { border: none; background: transparent; }"
                          "QSplitter::handle { background-color: %2; }")
        .arg(theme->colorString(ColorName::TxtMain), theme->colorString(ColorName::BgLight),
            theme->colorString(ColorName::Accent), theme->colorString(ColorName::FgSelected),
            theme->colorString(ColorName::TxtAlt), theme->colorString(ColorName::FgLine),
            theme->colorString(ColorName::BgMedium));
}

QPushButton* addSaveCancelRow(QDialog* dialog, QVBoxLayout* layout)
{
    // The layout gets its parent only through addLayout() below, while the buttons belong to the
    // dialog from the start.
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 0, 16, 0);
    buttons->addStretch();
    auto* cancel = new QPushButton(QDialog::tr("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* save = new QPushButton(QDialog::tr("Save"), dialog);
    save->setObjectName(QStringLiteral("btnSave"));
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    layout->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Save is left unconnected, so that an editor can check its input before it accepts the
    // dialog; Cancel needs no such step.
    return save;
}

} // namespace ContactsStyle
