/*
 * Derives a task's shown status from its data and maps that status to a reply, colour, glyph and
 * translated name. AssignedToOther() is the shared test: GetStatusForTask() uses it to choose
 * between the assignee's reply and the completion, and CanChangeStatus() uses it to refuse tasks
 * that follow somebody else's reply. Nothing is stored, so each call reflects the task as passed.
 */
#include "Forms/Tasks/Models/TaskStatus.h"

#include "LibAssertion/Assert.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/StringUtils.h"

namespace {

bool AssignedToOther(const Tasks::Task& task)
{
    // Only the first participant counts. The empty check must come first, because first() needs a
    // non-empty list. Addresses that differ only in case are the same person, so an organiser
    // assigned to their own task is not "other".
    return !task.participants.isEmpty()
        && !CompareIgnoringCase(task.participants.first().getAddress().getPeer(), task.organizer.userName);
}

} // namespace

TaskStatus::Status TaskStatus::GetStatusForTask(const Tasks::Task& task)
{
    if (AssignedToOther(task)) {
        // The reply alone decides here: a task at completion 100 whose assignee has only accepted
        // still shows Accepted.
        switch (task.participants.first().getPartstat()) {
        case Kestrune::Calendars::NeedsAction:
            return New;
        case Kestrune::Calendars::Accepted:
            return Accepted;
        case Kestrune::Calendars::Declined:
            return Declined;
        case Kestrune::Calendars::Tentative:
            return Tentative;
        case Kestrune::Calendars::InProcess:
            return InProcess;
        case Kestrune::Calendars::Completed:
            return Completed;
        }
        LIB_ASSERT_NOT_REACHED("Assert not reached!");
    }
    // No completion and 0 both give New; 40 gives InProcess and 100 Completed. Accepted, Tentative
    // and Declined cannot come from this path.
    if (task.completed && *task.completed != 0) {
        return *task.completed == 100 ? Completed : InProcess;
    }
    return New;
}

Kestrune::Calendars::Partstat TaskStatus::GetPartstatFromStatus(Status status)
{
    switch (status) {
    case Accepted:
        return Kestrune::Calendars::Accepted;
    case Tentative:
        return Kestrune::Calendars::Tentative;
    case Declined:
        return Kestrune::Calendars::Declined;
    case InProcess:
        return Kestrune::Calendars::InProcess;
    case Completed:
        return Kestrune::Calendars::Completed;
    // New lands here, which makes this the inverse of the reply switch in GetStatusForTask().
    default:
        return Kestrune::Calendars::NeedsAction;
    }
}

QColor TaskStatus::StatusColor(Status status)
{
    switch (status) {
    case New:
        // Theme colours are looked up on each call, whereas the literal ones below are the same in
        // every theme.
        return ThemeManager::instance()->color(ColorName::Accent);
    case Accepted:
    case Tentative:
        return ThemeManager::instance()->color(ColorName::TxtAlt);
    case Declined:
        return QColor(QStringLiteral("#E1645B"));
    case InProcess:
        return QColor(QStringLiteral("#8281FF"));
    case Completed:
        return QColor(QStringLiteral("#009C00"));
    }
    return {};
}

// New and In-process take the dot and the hourglass: the program's icon font has no glyph at
// the code points of the other icon set.
LibFontAwesome::Glyph TaskStatus::StatusGlyph(Status status)
{
    switch (status) {
    case New:
        return LibFontAwesome::Glyph(0xF192);
    case Accepted:
        return LibFontAwesome::Glyph(0xF017);
    case Tentative:
        return LibFontAwesome::Glyph(0xF059);
    case Declined:
        return LibFontAwesome::Glyph(0xF00D);
    case InProcess:
        return LibFontAwesome::Glyph(0xF252);
    case Completed:
        return LibFontAwesome::Glyph(0xF058);
    }
    return LibFontAwesome::Glyph(0);
}

QString TaskStatus::StatusToString(Status status)
{
    switch (status) {
    case New:
        return tr("New");
    case Accepted:
        return tr("Accepted");
    case Tentative:
        return tr("Tentative");
    case Declined:
        return tr("Declined");
    case InProcess:
        return tr("In-process");
    case Completed:
        return tr("Completed");
    }
    // Reached only by a value outside the enum, for instance from a cast integer.
    LIB_ASSERT_NOT_REACHED("Assert not reached!");
    return {};
}

bool TaskStatus::CanChangeStatus(const Tasks::Task& task)
{
    return task.isOrganizer && !AssignedToOther(task);
}
