#include "Forms/CalendarWidget/CalendarEventMenu.h"

#include "Forms/CalendarWidget/CommonEventActions.h"

#include "Calendar/CalendarEventItem.h"
#include "Calendar/Models/CalendarAggregateModel.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/Glyph.h>
#include <LibUi/ContextMenuIcon.h>
#include <LibUi/PopupMenu.h>

#include <QAction>
#include <QCursor>
#include <QTimer>

CalendarEventMenu::CalendarEventMenu(QWidget& parent, CommonEventActions& actions, CalendarAggregateModel& model)
    : QObject(&parent)
    , m_actions(actions)
    , m_model(model)
    , m_menu(new LibUi::PopupMenu(&parent))
{
    const struct
    {
        const char* text;
        const char* keys;
        int glyph;
        QColor colour;
        Action action;
    } entries[] = {
        { QT_TR_NOOP("Open"), "Ctrl+O", 0, QColor(), &CommonEventActions::showEvent },
        { QT_TR_NOOP("Edit"), "Ctrl+E", 0xF304, QColor(), &CommonEventActions::editEvent },
        { QT_TR_NOOP("Duplicate"), "Ctrl+C", 0xF0C5, QColor(), &CommonEventActions::duplicateEvent },
        { nullptr, nullptr, 0, QColor(), nullptr },
        { QT_TR_NOOP("Convert to E-mail..."), nullptr, 0xE170, QColor(), &CommonEventActions::convertEventToEmail },
        { QT_TR_NOOP("Convert to Task..."), nullptr, 0xE0D7, QColor(), &CommonEventActions::convertEventToTask },
        { nullptr, nullptr, 0, QColor(), nullptr },
        { QT_TR_NOOP("Accept"), "Ctrl+A", 0xF00C, QColor(0x15, 0x99, 0x21), &CommonEventActions::acceptEvent },
        { QT_TR_NOOP("Tentative"), "Ctrl+T", 0xF059, QColor(0x00, 0x7A, 0xFF), &CommonEventActions::tentativeEvent },
        { QT_TR_NOOP("Decline"), "Ctrl+R", 0xF00D, QColor(0xFB, 0x3A, 0x3A), &CommonEventActions::declineEvent },
        { nullptr, nullptr, 0, QColor(), nullptr },
        { QT_TR_NOOP("Delete"), "Delete", 0xF2ED, QColor(), &CommonEventActions::deleteEvent },
    };
    for (const auto& entry : entries) {
        if (!entry.text) {
            m_menu->addSeparator();
            continue;
        }
        const auto glyph = static_cast<LibFontAwesome::Glyph>(entry.glyph);
        const QIcon icon = !entry.glyph ? QIcon()
            : entry.colour.isValid()    ? LibUi::MakeContextMenuIcon(glyph, entry.colour)
                                        : LibUi::MakeContextMenuIcon(glyph);
        // The keys are only shown here; the calendar page binds them.
        QAction* action = entry.keys
            ? m_menu->createActionWithKeySequence(tr(entry.text), QKeySequence(QString::fromLatin1(entry.keys)), icon)
            : m_menu->createAction(tr(entry.text), icon);
        const Action run = entry.action;
        connect(action, &QAction::triggered, this, [this, run] { runOnSelected(run); });
        m_entries << action;
    }
}

void CalendarEventMenu::runOnSelected(Action action)
{
    CalendarEventItem* item = m_model.selectedEventItem();
    if (item && CalendarAggregateModel::isEventItemValid(item)) {
        (m_actions.*action)(item);
    }
}

void CalendarEventMenu::popup()
{
    CalendarEventItem* item = m_model.selectedEventItem();
    if (!item || !CalendarAggregateModel::isEventItemValid(item)) {
        return;
    }
    const bool organizer = item->event()->isOrganizer();
    // Open, Edit, Duplicate, E-mail, Task, Accept, Tentative, Decline, Delete.
    const bool enabled[] = { true, organizer, organizer, true, true, !organizer, !organizer, !organizer, organizer };
    for (int i = 0; i < m_entries.size(); ++i) {
        m_entries[i]->setEnabled(enabled[i]);
    }
    // Out of the view's click handler first: the menu's actions may open boxes of their own.
    QTimer::singleShot(0, m_menu, [menu = m_menu] { menu->popup(QCursor::pos()); });
}

QVariantMap CalendarEventMenu::viewColours()
{
    ThemeManager* theme = ThemeManager::instance();
    const auto colour = [theme](ColorName name) { return theme->color(name).name(QColor::HexArgb); };
    return {
        { QStringLiteral("background"), colour(ColorName::BgLight) },
        { QStringLiteral("backgroundAlt"), colour(ColorName::BgMedium) },
        { QStringLiteral("text"), colour(ColorName::TxtMain) },
        { QStringLiteral("textSecondary"), colour(ColorName::TxtMain50) },
        { QStringLiteral("textFaint"), colour(ColorName::TxtMain30) },
        { QStringLiteral("line"), colour(ColorName::FgLine) },
        { QStringLiteral("accent"), colour(ColorName::Accent) },
        { QStringLiteral("accentFaint"), colour(ColorName::Accent10) },
        { QStringLiteral("selected"), colour(ColorName::FgSelected20) },
        { QStringLiteral("error"), colour(ColorName::Error) },
    };
}
