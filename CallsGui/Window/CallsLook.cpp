/*
 * Builds the style sheets of the call widgets in the colours of the current theme and registers
 * the resources they share. The sheets are written with var(--name) placeholders, which Qt's style
 * sheets do not understand, so each passes through themed() before it is returned. The result is
 * plain text with the colours fixed in it: after a change of theme a widget keeps its old look
 * until it is given a newly fetched sheet. Only the incoming dialog's sheet is cached; the others
 * are built again on each call.
 */
#include "CallsGui/Window/CallsLook.h"

#include "Utils/Gui/ColorName.h"
#include "Utils/Gui/ColorScheme.h"
#include "Utils/Gui/ThemeManager.h"

#include <QHash>
#include <QRegularExpression>

// Q_INIT_RESOURCE must stand outside any namespace.
static void initCallsResourcesOnce()
{
    Q_INIT_RESOURCE(Calls);
}

// Callers may repeat this freely: the static's initialiser runs on the first call only. It has to
// come before the first use of a path in the collection, which is why CallSoundPlayer calls it in
// its constructor.
void CallsLook::initResources()
{
    static const bool done = [] {
        initCallsResourcesOnce();
        return true;
    }();
    Q_UNUSED(done)
}

namespace {

// Shared by the call form and the incoming dialog. It still holds a placeholder, so it is joined
// to the other rules before themed() runs, not after.
const char* const RejectButton = R"(
QToolButton#buttonCallReject, QPushButton#buttonCallReject { background: #ED2630; color: var(--fg-selected);
    font-family: "Open Sans"; font-size: 12px; font-weight: 500; border-radius: 3px; border: none; }
QToolButton#buttonCallReject:hover, QPushButton#buttonCallReject:hover { background: #E2131D; }
QToolButton#buttonCallReject:pressed, QPushButton#buttonCallReject:pressed { background: #CF111B; }
)";

} // namespace

QString CallsLook::themed(const QString& sheet)
{
    // Captures the bare name, "accent-20" from "var(--accent-20)". Only lower-case letters, digits
    // and hyphens match; a placeholder with a capital or a blank inside would stay in the sheet as
    // it is.
    static const QRegularExpression variable(QStringLiteral("var\\(--([a-z0-9-]+)\\)"));
    ThemeManager* theme = ThemeManager::instance();
    QString result;
    int last = 0;
    auto it = variable.globalMatch(sheet);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // Copies the text between the previous placeholder and this one. In "color:
        // var(--accent);" the match spans 7 to 20, so "color: " is copied here, the colour
        // follows, and the ";" is left for the tail.
        result += sheet.midRef(last, match.capturedStart() - last);
        // Stays in force when no role has the captured name, so a misspelt name shows as a missing
        // colour, with no warning.
        QString colour = QStringLiteral("transparent");
        // Walks the enum by number, which relies on its values running without gaps from 0 to
        // BgHint. A role added after BgHint would not be found and would come out transparent.
        for (int role = 0; role <= int(ColorName::BgHint); ++role) {
            if (ColorScheme::enumToText(ColorName(role)) == match.captured(1)) {
                colour = theme->colorString(ColorName(role), false);
                break;
            }
        }
        result += colour;
        last = match.capturedEnd();
    }
    // With no placeholder in the sheet, last is still 0 and the whole text is copied unchanged.
    result += sheet.midRef(last);
    return result;
}

QString CallsLook::callFormStyleSheet()
{
    // The selectors go by object name, so they must match the names set on the widgets letter for
    // letter, "frameControlls" included; a rule that matches nothing is ignored silently. The
    // form's own buttonCallReject rule overrides the shared one's 3px radius and weight 500 with
    // 18px and 700, because its extra ancestor selector makes it more specific.
    return themed(QLatin1String(RejectButton) + QStringLiteral(R"(
CallProcessForm, QFrame#callVideo, QFrame#callAudio { background: var(--bg-call); }
QFrame#line { color: var(--fg-selected-20); }
QListView#tabsView, QFrame#frameTabs, CallAdditionalTabs QListView { background: var(--bg-fill); border: none; }
CallProcessForm QToolButton#buttonCallReject { font-weight: 700; border-radius: 18px; padding-left: 5px; padding-right: 5px; }
QToolButton#btnHold { font-family: "Open Sans"; font-size: 12px; font-weight: 700; padding-left: 5px; padding-right: 5px;
    border-radius: 18px; border: none; background: var(--fg-selected-20); color: var(--fg-selected); }
QToolButton#btnHold:checked { background: var(--accent); }
QToolButton#btnUndock { color: var(--fg-selected); }
QToolButton#btnUndock:checked, QToolButton#btnUndock:hover { color: var(--accent); }
QLabel#lblCallerName { font-family: "Open Sans"; font-size: 16px; font-weight: 600; color: var(--fg-selected); }
FrameDisplayer#mainVideo { border-radius: 15px; }
QToolButton#btnAdditionalCalls, QFrame#frameControlls QToolButton { color: var(--fg-selected); background: transparent; border: none; }
QFrame#frameControlls QToolButton:disabled { color: var(--fg-selected-75); }
QLabel#labelPeer { font-family: "Open Sans"; font-size: 20px; font-weight: 600; color: var(--fg-selected); }
QLabel#lblCallTime { font-family: "Open Sans"; font-size: 12px; font-weight: 600; color: var(--fg-selected-75); }
QLabel#labelTime { font-family: "Open Sans"; font-size: 14px; font-weight: 400; color: var(--fg-selected-75); }
QLabel#lblOnHold, QLabel#lblCallerHolding { font-family: "Open Sans"; font-size: 14px; font-weight: 600; color: var(--fg-selected); }
QLabel#lblMediaNotice { font-family: "Open Sans"; font-size: 14px; font-weight: 600; color: var(--fg-selected);
    background: var(--fg-selected-20); }
QFrame#frameControlls { border: none; border-top: 1px solid var(--fg-selected-20); }
QFrame#frameTop, QFrame#frameTabs { border: none; border-bottom: 1px solid var(--fg-selected-20); }
)"));
}

QString CallsLook::dialerStyleSheet()
{
    // The hover and pressed rules of DialerButton test dynamic properties, not Qt's pseudo-states:
    // a changed property shows only once the button's style is evaluated again. With both set,
    // pressed wins, as the later of two equally specific rules. The buttons listed with no right
    // border would otherwise draw a second line beside the frame's.
    return themed(QStringLiteral(R"(
QFrame#frameKeyboard { background: var(--bg-light); border: 1px solid var(--fg-line); border-radius: 5px; }
QFrame#frameKeyboard QToolButton { border: none; border-right: 1px solid var(--fg-line); color: var(--txt-main); background: transparent; }
QFrame#frameKeyboard QToolButton#tbRemove { border: none; }
QFrame#frameKeyboard QToolButton:hover { background: var(--accent-20); }
QFrame#frameKeyboard QToolButton:pressed { background: var(--accent); }
QLineEdit#lineEditDialer { background: var(--bg-light); border: none; color: var(--txt-main); }
QLabel#topDialerLabel { font-family: "Open Sans"; font-size: 20px; color: var(--txt-main); }
QLabel#bottomDialerLabel { font-family: "Open Sans"; font-size: 10px; font-weight: 500; color: var(--txt-alt-secondary); }
QFrame#frameEditLine { border: none; border-bottom: 1px solid var(--fg-line); }
DialerButton { border: none; border-bottom: 1px solid var(--fg-line); border-right: 1px solid var(--fg-line); }
DialerButton#btn3, DialerButton#btn6, DialerButton#btn9, DialerButton#btnSharp { border-right: none; }
DialerButton[hover="true"] { background: var(--accent-20); }
DialerButton[pressed="true"] { background: var(--accent); }
)"));
}

QString CallsLook::historyStyleSheet()
{
    // The order of the filter buttons' rules matters: a checked button under the mouse matches
    // both hover and checked, and the later one keeps it at accent-10.
    return themed(QStringLiteral(R"(
HistoryWidget, QFrame#toolbar, QFrame#frameFilters, QStackedWidget#stackedWidget { background: var(--bg-light); }
QFrame#toolbar { border: none; border-bottom: 1px solid var(--fg-line); }
QFrame#frameFilters { border: none; border-right: 1px solid var(--fg-line); }
QFrame#frameFilters QToolButton { background: transparent; border: none; color: var(--txt-main); text-align: left;
    padding-left: 16px; font-family: "Open Sans"; font-size: 13px; }
QFrame#frameFilters QToolButton:hover { background: var(--accent-05); }
QFrame#frameFilters QToolButton:checked { background: var(--accent-10); font-weight: 600; }
QTableView#tableViewHistory { background: var(--bg-light); color: var(--txt-main); border: none;
    selection-background-color: var(--accent-10); selection-color: var(--txt-main); }
QTableView#tableViewHistory QHeaderView::section { background: var(--bg-light); color: var(--txt-alt-secondary);
    border: none; border-bottom: 1px solid var(--fg-line); padding-left: 6px; }
QLabel#lblNotFound { color: var(--txt-alt-secondary); }
)"));
}

QString CallsLook::incomingDialogStyleSheet()
{
    // Asked at every ring: made once per theme (a theme keeps the colours read at start-up).
    static QHash<int, QString> made;
    // The theme's index is the key, so switching back to an earlier theme finds its sheet again.
    // CallRing compares this text with the dialog's own to see whether the look has changed, and
    // an unchanged theme gives an equal string.
    const int theme = ThemeManager::instance()->currentIndex();
    const auto found = made.constFind(theme);
    if (found != made.constEnd())
        return *found;
    // Reached once per theme; insert() returns an iterator to the stored sheet, which is returned
    // from there. The gradient and the label colours are literal, so they look the same in each
    // theme, while the accept button follows the theme.
    return *made.insert(theme, themed(QLatin1String(RejectButton) + QStringLiteral(R"(
QToolButton#buttonCallAccept { background: var(--accent); color: var(--fg-selected); font-family: "Open Sans";
    font-size: 12px; font-weight: 500; border-radius: 3px; border: none; }
QToolButton#buttonCallAccept:hover { background: var(--link-85); }
QToolButton#buttonCallAccept:pressed { background: var(--link); }
ElidedLabel#title { font-family: "Open Sans"; font-size: 18px; font-weight: 500; }
ElidedLabel#subtitle { font-family: "Open Sans"; font-size: 14px; color: #C8C8E0; }
QDialog {background: qlineargradient( x1:0 y1:0, x2:1 y2:1, stop:0 #18264d, stop:0.5 #2a2c75, stop:1 #762781);}
ElidedLabel#title { color: #FFFFFF}
)")));
}
