/*
 * Turns a message's state into the text look of its row: colour, weight, strike-through, date
 * format and the combined style sheet. The helpers keep no state and read the current theme on
 * each call, so a theme change shows once the row is styled again. The last two functions fetch
 * the message itself from a model index.
 */
#include "Forms/MailWidget/MailRowLook.h"

#include "Mail/EMail.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtCore/QDateTime>

using Kestrune::Mail::EMail;

namespace MailRowLook {

const char* const TextTemplate = "QLabel { color: %1; font-family: Open Sans; font-weight: %2; font-size: 14px; "
                                 "font-style: %3; text-decoration: %4 }";
const char* const FontRegular = "400";
const char* const FontSemiBold = "500";
const char* const FontStyleNormal = "normal";
const char* const FontStyleItalic = "italic";

namespace {
// A null message counts as not deleted, so the look functions can be called for a row without one.
bool isDeleted(const QSharedPointer<EMail>& mail)
{
    return mail && mail->getFlags().testFlag(Kestrune::Mail::EMailFlag::Deleted);
}
} // namespace

QString textColor(const QSharedPointer<EMail>& mail, bool selected)
{
    ThemeManager* theme = ThemeManager::instance();
    // Selection wins over deletion: a selected deleted row gets the selected colour and is marked
    // by its line-through alone.
    if (selected)
        return theme->colorString(ColorName::FgSelected, false);
    return theme->colorString(isDeleted(mail) ? ColorName::TxtAltSecondary : ColorName::TxtMain, false);
}

QString weight(const QSharedPointer<EMail>& mail)
{
    return QLatin1String(mail && mail->isSeen() ? FontRegular : FontSemiBold);
}

QString decoration(const QSharedPointer<EMail>& mail)
{
    return isDeleted(mail) ? QStringLiteral("line-through") : QStringLiteral("normal");
}

QString textStyleSheet(const QSharedPointer<EMail>& mail, bool selected, bool italic)
{
    // A read, deleted message with italic false gives weight 400, style normal and decoration
    // line-through.
    return QString::fromLatin1(TextTemplate)
        .arg(textColor(mail, selected), weight(mail), QLatin1String(italic ? FontStyleItalic : FontStyleNormal),
            decoration(mail));
}

QString dateText(const QDateTime& dateTime)
{
    // An invalid date never equals today and falls through to the second format, where toString()
    // returns an empty string.
    if (dateTime.date() == QDate::currentDate())
        return dateTime.toString(QStringLiteral("hh:mm"));
    return dateTime.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace MailRowLook

#include "Forms/MailWidget/MailRowMessage.h"

namespace MailRowLook {

QSharedPointer<EMail> cellMessage(const QModelIndex& index)
{
    return index.data(Qt::UserRole + 1).value<QSharedPointer<EMail>>();
}

QSharedPointer<EMail> rowMessage(const QModelIndex& index)
{
    QSharedPointer<EMail> mail = cellMessage(index);
    // An invitation is replaced by the second role's message, which is null if the model supplies
    // none, so callers check the result.
    if (mail && mail->isCalendarMessage())
        mail = index.data(Qt::UserRole + 2).value<QSharedPointer<EMail>>();
    return mail;
}

} // namespace MailRowLook
