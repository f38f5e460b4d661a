/*
 * Builds a keypad popover that collects a number and turns it into call requests or into single
 * characters for tones. A DialerButton reports a mouse press through clicked(); DialerWidget looks
 * its character up in m_keys, appends it to the line and emits DTMFButtonClicked(). Typing into
 * the line is reported from its textEdited signal instead. Return and the call buttons meet in
 * requestCall(), which emits the peer and closes the popover, and closing empties the line.
 */
#include "CallsGui/Window/DialerWidget.h"

#include "CallsGui/Window/CallsLook.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "LibUi/ContextMenuWrappers.h"
#include "Utils/Gui/ThemeManager.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

DialerButton::DialerButton(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(50, 50);
    setMaximumSize(50, 50);
    setMouseTracking(true);
    // WA_Hover makes Qt send the HoverEnter and HoverLeave events that event() turns into the
    // "hover" property.
    setAttribute(Qt::WA_Hover, true);
    setProperty("pressed", false);
    setProperty("hover", false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignHCenter);
    m_top = new QLabel(this);
    m_top->setObjectName(QStringLiteral("topDialerLabel"));
    m_top->setAlignment(Qt::AlignCenter);
    m_bottom = new QLabel(this);
    m_bottom->setObjectName(QStringLiteral("bottomDialerLabel"));
    m_bottom->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_top);
    layout->addWidget(m_bottom);
}

void DialerButton::setText(const QString& text, const QString& subText)
{
    m_top->setText(text);
    m_bottom->setText(subText);
}

QString DialerButton::text() const
{
    return m_top->text();
}

// A style sheet rule that selects on a property is not looked up again when the property changes.
// Unpolishing and polishing makes the style do so; without it the key would keep its old look.
void DialerButton::setState(const char* name, bool on)
{
    setProperty(name, on);
    style()->unpolish(this);
    style()->polish(this);
    update();
}

bool DialerButton::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        Q_EMIT clicked(this);
        setState("pressed", true);
        break;
    case QEvent::MouseButtonRelease:
        setState("pressed", false);
        break;
    case QEvent::HoverEnter:
        setState("hover", true);
        break;
    case QEvent::HoverLeave:
        setState("hover", false);
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// A QWidget subclass does not draw its style sheet background by itself; PE_Widget asks the style
// for it.
void DialerButton::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

namespace {

struct KeyDefinition
{
    const char* name;
    int row;
    int column;
    const char* text;
    const char* subText;
    char character;
};

// One row per key: object name, grid place, the two labels and the character entered. The texts
// are only labels, so the "+" under 0 is shown while the key enters '0'.
const KeyDefinition Keys[] = {
    { "btn1", 0, 0, "1", "", '1' },
    { "btn2", 0, 1, "2", "A B C", '2' },
    { "btn3", 0, 2, "3", "D E F", '3' },
    { "btn4", 1, 0, "4", "G H I", '4' },
    { "btn5", 1, 1, "5", "J K L", '5' },
    { "btn6", 1, 2, "6", "M N O", '6' },
    { "btn7", 2, 0, "7", "P Q R S", '7' },
    { "btn8", 2, 1, "8", "T U V", '8' },
    { "btn9", 2, 2, "9", "W X Y Z", '9' },
    { "btnAsterisk", 3, 0, "*", "", '*' },
    { "btn0", 3, 1, "0", "+", '0' },
    { "btnSharp", 3, 2, "#", "", '#' },
};

QFrame* plainFrame(const char* name, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

QFontIconButton* toolButton(const char* name, int glyph, QWidget* parent)
{
    auto* button = new QFontIconButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIconSize(QSize(28, 28));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(static_cast<LibFontAwesome::Glyph>(glyph));
    return button;
}

} // namespace

DialerWidget::DialerWidget(QWidget* parent)
    : QWidget(parent)
{
    CallsLook::initResources();
    setObjectName(QStringLiteral("DialerWidget"));
    // Three keys of 80 make the width of 240, and four rows of 48 take 192 of the height, leaving
    // 112 for the number field and the action row. A change of the key size has to be carried over
    // here.
    setFixedSize(240, 304);
    setWindowIcon(QIcon(QStringLiteral(":/Resources/Images/Logos/maerlune.svg")));
    setAttribute(Qt::WA_TranslucentBackground, true);
    // Qt closes a popup when the user clicks outside it, and that goes through closeEvent(), which
    // drops the number.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    QFrame* keyboard = plainFrame("frameKeyboard", this);
    grid->addWidget(keyboard, 0, 0, 1, 2);
    auto* column = new QVBoxLayout(keyboard);
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    QFrame* editLine = plainFrame("frameEditLine", keyboard);
    auto* editLayout = new QGridLayout(editLine);
    editLayout->setObjectName(QStringLiteral("gridLayout_5"));
    m_line = new QLineEdit(editLine);
    m_line->setObjectName(QStringLiteral("lineEditDialer"));
    m_line->setMinimumSize(180, 28);
    m_line->setMaximumWidth(204);
    m_line->setMaxLength(256);
    m_line->setFrame(false);
    m_line->setClearButtonEnabled(false);
    editLayout->addWidget(m_line, 0, 0);
    column->addWidget(editLine);

    QFrame* block = plainFrame("frameKeyboardBlock", keyboard);
    auto* keys = new QGridLayout(block);
    keys->setObjectName(QStringLiteral("gridLayout_2"));
    keys->setSpacing(0);
    keys->setContentsMargins(0, 0, 0, 0);
    for (const KeyDefinition& definition : Keys) {
        auto* key = new DialerButton(block);
        key->setObjectName(QLatin1String(definition.name));
        key->setMinimumSize(80, 48);
        key->setMaximumSize(80, 48);
        key->setText(QLatin1String(definition.text), QLatin1String(definition.subText));
        keys->addWidget(key, definition.row, definition.column);
        // Read in both directions: onButtonClicked() finds the character of a key, key() the key
        // of a character.
        m_keys.insert(key, QLatin1Char(definition.character));
        connect(key, &DialerButton::clicked, this, &DialerWidget::onButtonClicked);
    }
    column->addWidget(block);

    QFrame* actions = plainFrame("frameActions", keyboard);
    auto* actionsLayout = new QVBoxLayout(actions);
    actionsLayout->setObjectName(QStringLiteral("verticalLayout"));
    actionsLayout->setSpacing(0);
    actionsLayout->setContentsMargins(0, 0, 0, 0);
    QFrame* buttons = plainFrame("frameButtons", actions);
    auto* row = new QHBoxLayout(buttons);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    // The audio button may grow to 160 so that the row can still fill 240 when the video button is
    // hidden: 80+80+80 with it, 160+80 without.
    m_audio = toolButton("tbAudioCall", 0xF879, buttons);
    m_audio->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_audio->setMinimumSize(80, 30);
    m_audio->setMaximumSize(160, 100);
    m_video = toolButton("tbVideoCall", 0xF03D, buttons);
    m_video->setMinimumSize(80, 30);
    m_video->setMaximumSize(80, 100);
    m_remove = toolButton("tbRemove", 0xF55A, buttons);
    m_remove->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_remove->setMinimumSize(80, 30);
    m_remove->setMaximumSize(80, 100);
    row->addWidget(m_audio);
    row->addWidget(m_video);
    row->addWidget(m_remove);
    actionsLayout->addWidget(buttons);
    column->addWidget(actions);

    m_backspace = m_line->addAction(
        QIcon(QStringLiteral(":/Resources/Images/Dialer/lineedit_backspace.png")), QLineEdit::TrailingPosition);
    connect(m_backspace, &QAction::triggered, this, &DialerWidget::dialer_backspace_action_triggered);
    // textEdited is emitted for the user's edits but not for setText(). Pad keys write with
    // setText(), so their character is reported once, by onButtonClicked(), and not again here.
    // The check is needed because back() must not be called on an empty string.
    connect(m_line, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!text.isEmpty())
            Q_EMIT DTMFButtonClicked(text.back());
    });
    connect(m_audio, &QToolButton::clicked, this, &DialerWidget::onAudioCallClicked);
    connect(m_video, &QToolButton::clicked, this, &DialerWidget::onVideoCallClicked);
    connect(m_remove, &QToolButton::clicked, this, &DialerWidget::removeSymbol);
    connect(m_line, &QLineEdit::returnPressed, this, &DialerWidget::onReturnPressed);
    LibUi::WrapAsPopupMenu<QLineEdit>(*m_line);
    retranslate();
    setStyleSheet(CallsLook::dialerStyleSheet());
    // The sheet holds the colours of the theme it was built for, so a theme change needs it built
    // anew.
    connect(ThemeManager::instance(), &ThemeManager::currentThemeChanged, this,
        [this]() { setStyleSheet(CallsLook::dialerStyleSheet()); });
}

DialerWidget::~DialerWidget()
{
    m_line->removeAction(m_backspace);
}

void DialerWidget::retranslate()
{
    setWindowTitle(tr("DialerWidget"));
    m_line->clear();
    m_line->setPlaceholderText(tr("Peer or phone number..."));
    m_audio->setText(tr("Audio call"));
    m_video->setText(tr("Video call"));
    m_remove->setText(tr("Remove"));
}

// A search by value through m_keys; a character with no key on the pad gives null.
DialerButton* DialerWidget::key(QChar character) const
{
    return m_keys.key(character, nullptr);
}

void DialerWidget::showPopover(const QPoint& globalTopLeft)
{
    move(globalTopLeft);
    show();
}

void DialerWidget::hideCallBtns()
{
    m_audio->hide();
    m_video->hide();
}

void DialerWidget::setVideoCallVisible(bool visible)
{
    m_video->setVisible(visible);
}

void DialerWidget::attachTextToDialer(const QString& text)
{
    m_line->setText(m_line->text() + text);
    m_line->setFocus();
}

// chop() leaves an empty string as it is, so no check is needed. setText() emits no textEdited, so
// removing a character this way reports none.
void DialerWidget::removeSymbol()
{
    QString text = m_line->text();
    text.chop(1);
    m_line->setText(text);
}

void DialerWidget::onButtonClicked(DialerButton* button)
{
    const QChar character = m_keys.value(button);
    // value() gives a null character for a button that is not in m_keys; nothing is added or
    // reported then.
    if (character.isNull())
        return;
    attachTextToDialer(QString(character));
    Q_EMIT DTMFButtonClicked(character);
}

void DialerWidget::dialer_backspace_action_triggered(bool)
{
    // chopped() must not be asked for more than the text holds, hence qMin(): "12" loses one
    // character and becomes "1", an empty text loses none.
    m_line->setText(m_line->text().chopped(qMin(1, m_line->text().size())));
    m_line->setFocus();
}

// Blanks around the input are dropped: " 123 " calls "123", and blanks alone request nothing but
// still close the popover. The address is taken before close(), whose closeEvent() clears the
// line.
void DialerWidget::requestCall(bool video)
{
    const QString address = m_line->text().trimmed();
    if (!address.isEmpty()) {
        auto peer = QSharedPointer<Peer>::create(address, QString());
        if (video)
            Q_EMIT videoCallRequested(peer);
        else
            Q_EMIT audioCallRequested(peer);
    }
    close();
}

void DialerWidget::onReturnPressed()
{
    requestCall(false);
}

void DialerWidget::onAudioCallClicked()
{
    requestCall(false);
}

void DialerWidget::onVideoCallClicked()
{
    requestCall(true);
}

void DialerWidget::showEvent(QShowEvent* event)
{
    m_line->setFocus();
    QWidget::showEvent(event);
}

void DialerWidget::closeEvent(QCloseEvent* event)
{
    // After a close the next opening starts with an empty field; a plain hide() sends no close
    // event and keeps the number.
    m_line->clear();
    QWidget::closeEvent(event);
}

void DialerWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// The window itself is translucent, so the background the style draws here is what stands behind
// the children.
void DialerWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
