/*
 * Builds modal message boxes, runs them and returns which button was clicked. The static functions
 * per kind come from one macro and lead to two helpers, one for Qt's standard buttons and one for
 * up to three button texts. Each helper creates a box on the stack, fills it and blocks in exec().
 * Styling works through object names that the style sheet can select, so stylingButtons() has to
 * run again whenever the set of buttons changes.
 */
#include "Forms/UtilityClasses/StyledMessageBox.h"

#include <LibFontAwesome/FontAwesome.h>
#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyleOption>

using LibFontAwesome::Glyph;

StyledMessageBox::StyledMessageBox(QWidget* parent)
    : QMessageBox(parent)
{
    const QString primary = QStringLiteral("buttonPrimary");
    const QString secondary = QStringLiteral("buttonSecondary");
    // Must be filled before the setStandardButtons() call below, which already looks the names up.
    m_roleNames = {
        { QMessageBox::AcceptRole, primary },
        { QMessageBox::RejectRole, secondary },
        { QMessageBox::DestructiveRole, secondary },
        { QMessageBox::ActionRole, secondary },
        { QMessageBox::HelpRole, secondary },
        { QMessageBox::YesRole, primary },
        { QMessageBox::NoRole, secondary },
        { QMessageBox::ResetRole, secondary },
        { QMessageBox::ApplyRole, primary },
    };
    // Texts often quote a subject, a name or a server message: never read them as markup.
    setTextFormat(Qt::PlainText);
    // This is the class's own version, so the initial OK button is styled as well.
    setStandardButtons(QMessageBox::Ok);
    setModal(true);
}

void StyledMessageBox::setStandardButtons(QMessageBox::StandardButtons buttons)
{
    // The base function is not virtual: only calls made through StyledMessageBox get the styling.
    QMessageBox::setStandardButtons(buttons);
    stylingButtons();
}

void StyledMessageBox::stylingButtons()
{
    // Action buttons all share one role, so they are told apart by position: the first becomes the
    // primary one and the next two secondary.
    int actionIndex = 0;
    for (QAbstractButton* button : buttons()) {
        const QMessageBox::ButtonRole role = buttonRole(button);
        if (role == QMessageBox::ActionRole) {
            // A fourth action button, should a box ever hold one, is a secondary one.
            button->setObjectName(m_actionNames.value(actionIndex, QStringLiteral("buttonSecondary")));
            ++actionIndex;
        } else {
            button->setObjectName(m_roleNames.value(role));
        }
        // The buttons are the kit's text pills: the platform's stock icons (which some desktops'
        // styles give the standard buttons) do not belong on them.
        button->setIcon(QIcon());
        // Selectors by object name are matched when a widget is polished, so this has to follow
        // the naming above.
        button->style()->polish(button);
        button->setMinimumHeight(28);
        // The natural width is measured first and only raised if too small: a button of 80 pixels
        // gets 96, one of 120 keeps its width.
        button->adjustSize();
        if (button->width() < 96)
            button->setMinimumWidth(96);
    }
}

int StyledMessageBox::showMessageBox(QWidget* parent, QPixmap icon, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    StyledMessageBox box(parent);
    box.setIconPixmap(icon);
    box.setWindowTitle(title);
    box.setText(text);
    // Has to come before the default button is chosen, because that is looked up among the buttons
    // already in the box.
    box.setStandardButtons(buttons);
    box.setDefaultButton(defaultButton);
    return box.exec();
}

int StyledMessageBox::showOldMessageBox(QWidget* parent, QPixmap icon, const QString& title, const QString& text,
    const QString& button0Text, const QString& button1Text, const QString& button2Text, int defaultButtonNumber,
    int escapeButtonNumber)
{
    // The constructor has put an OK button into the box. It is removed first, as it would
    // otherwise stand beside the caller's buttons and shift their positions.
    StyledMessageBox box(parent);
    box.setStandardButtons(QMessageBox::NoButton);
    box.setIconPixmap(icon);
    box.setWindowTitle(title);
    box.setText(text);
    // The first button is added even without a text, so the box has at least one way to be
    // answered.
    box.addButton(button0Text.isEmpty() ? tr("OK") : button0Text, QMessageBox::ActionRole);
    // An empty text adds no button, and positions count only those added: with button1Text empty,
    // button2Text gets position 1, not 2.
    if (!button1Text.isEmpty())
        box.addButton(button1Text, QMessageBox::ActionRole);
    if (!button2Text.isEmpty())
        box.addButton(button2Text, QMessageBox::ActionRole);
    // All buttons have the same role, so this list keeps the order in which they were added, and
    // the numbers passed by the caller can index it.
    const QList<QAbstractButton*> buttons = box.buttons();
    // A number outside the list is ignored; the escape number's default of -1 thus sets no escape
    // button explicitly.
    if (defaultButtonNumber >= 0 && defaultButtonNumber < buttons.size())
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons.at(defaultButtonNumber)));
    if (escapeButtonNumber >= 0 && escapeButtonNumber < buttons.size())
        box.setEscapeButton(buttons.at(escapeButtonNumber));
    // addButton() does not pass through setStandardButtons(), so the new buttons are named and
    // sized here, before the box is shown.
    box.stylingButtons();
    return box.exec();
}

QPixmap StyledMessageBox::kindIcon(Kind kind)
{
    switch (kind) {
    case Kind::Question:
        return LibFontAwesome::Rasterize(
            LibFontAwesome::Style::Solid, Glyph(0xF059), QColor(QStringLiteral("#009FE9")), 48);
    case Kind::Information:
        return LibFontAwesome::Rasterize(
            LibFontAwesome::Style::Solid, Glyph(0xF05A), QColor(QStringLiteral("#009FE9")), 48);
    case Kind::Warning:
        return LibFontAwesome::Rasterize(
            LibFontAwesome::Style::Solid, Glyph(0xF06A), QColor(QStringLiteral("#F5B000")), 48);
    // Leaves the switch for the return below it, so that every path through the function returns a
    // pixmap.
    case Kind::Critical:
        break;
    }
    return LibFontAwesome::Rasterize(
        LibFontAwesome::Style::Solid, Glyph(0xF057), QColor(QStringLiteral("#ED2630")), 48);
}

// Defines both overloads of one kind. The type of the fourth argument selects between them:
// standard buttons go to showMessageBox(), a text goes to showOldMessageBox(). The default
// arguments stand in the class declaration, so a new kind needs its two declarations there, a
// value in Kind and an icon in kindIcon().
#define STYLED_MESSAGE_BOX_KIND(function, kind)                                                                        \
    int StyledMessageBox::function(QWidget* parent, const QString& title, const QString& text,                         \
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)                               \
    {                                                                                                                  \
        return showMessageBox(parent, kindIcon(kind), title, text, buttons, defaultButton);                            \
    }                                                                                                                  \
    int StyledMessageBox::function(QWidget* parent, const QString& title, const QString& text,                         \
        const QString& button0Text, const QString& button1Text, const QString& button2Text, int defaultButtonNumber,   \
        int escapeButtonNumber)                                                                                        \
    {                                                                                                                  \
        return showOldMessageBox(parent, kindIcon(kind), title, text, button0Text, button1Text, button2Text,           \
            defaultButtonNumber, escapeButtonNumber);                                                                  \
    }

STYLED_MESSAGE_BOX_KIND(question, Kind::Question)
STYLED_MESSAGE_BOX_KIND(information, Kind::Information)
STYLED_MESSAGE_BOX_KIND(warning, Kind::Warning)
STYLED_MESSAGE_BOX_KIND(critical, Kind::Critical)
