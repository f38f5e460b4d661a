/*
 * Lays out a search bar and keeps its look in step with focus, text and width. Focus changes,
 * filter clicks and the flag setters end in forceRedraw(), which works out the active state once
 * and then shows or hides the filters; text and size changes take a shorter path and only refit a
 * row that is already shown. fitFilterButtons() moves checkable buttons between the row and
 * m_overflow, and the size hints read that list, so it has to match what is shown. Subclasses add
 * their buttons by id and listen to filterButtonClicked().
 */
#include "Forms/UtilityClasses/SearchWidgetBase.h"

#include "Forms/UtilityClasses/ButtonOverflow.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/ToolBarButton.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <LibUi/ContextMenuWrappers.h>
#include <LibUi/TranslatedTexts.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyleOption>

#include <algorithm>

// Holds plain pointers only: the widgets belong to the bar passed to setupUi(), so deleting this
// object deletes none of them.
class Ui_SearchWidgetBase
{
public:
    QHBoxLayout* horizontalLayout_2;
    QFontIconButton* buttonFind;
    QLineEdit* lineEditSearch;
    QHBoxLayout* layoutFilters;
    ToolBarButton* buttonClear;

    void setupUi(QWidget* bar)
    {
        if (bar->objectName().isEmpty())
            bar->setObjectName(QStringLiteral("SearchWidgetBase"));
        bar->resize(492, 32);
        bar->setMaximumSize(16777215, 32);
        horizontalLayout_2 = new QHBoxLayout(bar);
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        horizontalLayout_2->setSpacing(4);
        horizontalLayout_2->setContentsMargins(4, 4, 6, 4);
        buttonFind = new QFontIconButton(bar);
        buttonFind->setObjectName(QStringLiteral("buttonFind"));
        buttonFind->setMaximumSize(30, 30);
        buttonFind->setIconSize(QSize(24, 24));
        horizontalLayout_2->addWidget(buttonFind);
        lineEditSearch = new QLineEdit(bar);
        lineEditSearch->setObjectName(QStringLiteral("lineEditSearch"));
        // Tab skips the field; it takes focus from a mouse click or from setFocus(), which the
        // magnifier and the clear button call.
        lineEditSearch->setFocusPolicy(Qt::ClickFocus);
        lineEditSearch->setFrame(false);
        horizontalLayout_2->addWidget(lineEditSearch);
        // This nested layout starts empty. addButton() appends to it, and its item order is the
        // row order that filterButtonsInOrder() reports.
        layoutFilters = new QHBoxLayout();
        layoutFilters->setObjectName(QStringLiteral("layoutFilters"));
        layoutFilters->setSpacing(2);
        horizontalLayout_2->addLayout(layoutFilters);
        buttonClear = new ToolBarButton(bar);
        buttonClear->setObjectName(QStringLiteral("buttonClear"));
        buttonClear->setEnabled(true);
        buttonClear->setMaximumSize(30, 30);
        buttonClear->setIconSize(QSize(24, 24));
        horizontalLayout_2->addWidget(buttonClear);
        retranslateUi(bar);
    }

    void retranslateUi(QWidget* bar)
    {
        bar->setWindowTitle(SearchWidgetBase::tr("Form"));
        lineEditSearch->setText(QString());
        lineEditSearch->setPlaceholderText(SearchWidgetBase::tr("Find / Ctrl+F"));
        buttonClear->setText(QString());
    }
};

SearchWidgetBase::SearchWidgetBase(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_SearchWidgetBase)
{
    // Registering the alias by name lets filterButtonClicked() carry its argument through a queued
    // connection.
    qRegisterMetaType<SearchWidgetBase::ButtonId>("SearchWidgetBase::ButtonId");
    ui->setupUi(this);
    ui->buttonFind->setIcon(LibFontAwesome::Glyph(0xF002), ThemeManager::instance()->color(ColorName::TxtAltTretiary),
        LibFontAwesome::Style::Light);
    connect(
        ui->buttonFind, &QToolButton::clicked, this, [this] { ui->lineEditSearch->setFocus(Qt::OtherFocusReason); });
    ui->buttonClear->hide();
    ui->buttonClear->setIcon(LibFontAwesome::Glyph(0xF057));
    connect(ui->buttonClear, &QToolButton::clicked, this, &SearchWidgetBase::onClearClicked);
    // This button is a child of the bar but is in neither m_buttons nor layoutFilters, so
    // processButtons() and filterButtonsInOrder() pass it over and its visibility has to be set
    // separately.
    m_buttonMoreFilters = new QFontIconButton(this);
    m_buttonMoreFilters->setObjectName(QStringLiteral("buttonMoreFilters"));
    m_buttonMoreFilters->setIcon(LibFontAwesome::Glyph(0xF141));
    m_buttonMoreFilters->setMaximumSize(30, 30);
    m_buttonMoreFilters->setToolTip(tr("More filters"));
    m_buttonMoreFilters->hide();
    // The clear button is at index 3, after magnifier, field and filter layout, so the menu button
    // takes index 3 and the clear button moves to 4.
    ui->horizontalLayout_2->insertWidget(ui->horizontalLayout_2->indexOf(ui->buttonClear), m_buttonMoreFilters);
    connect(m_buttonMoreFilters, &QToolButton::clicked, this, &SearchWidgetBase::onMoreFiltersClicked);
    connect(ui->lineEditSearch, &QLineEdit::textChanged, this, &SearchWidgetBase::onTextChanged);
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this, &SearchWidgetBase::onFocusChanged);
    LibUi::WrapAsPopupMenu(*ui->lineEditSearch);
}

SearchWidgetBase::~SearchWidgetBase()
{
    // Deleting a focused child can make the application report a focus change. The connection is
    // cut first because onFocusChanged() would then use buttons and a ui that are already gone.
    disconnect(m_focusConnection);
    m_buttonsById.clear();
    qDeleteAll(m_buttons);
    m_buttons.clear();
    delete ui;
}

void SearchWidgetBase::setPlaceholderText(const QString& text)
{
    // Kept because retranslateUi() overwrites the field's placeholder. A null text counts as none,
    // so the form's own placeholder returns at the next language change; an empty text that is not
    // null stays in force.
    m_placeholder = text;
    ui->lineEditSearch->setPlaceholderText(text);
}

QLineEdit* SearchWidgetBase::getLineEdit() const
{
    return ui->lineEditSearch;
}

bool SearchWidgetBase::isSearchTextEmpty() const
{
    return ui->lineEditSearch->text().isEmpty();
}

void SearchWidgetBase::setClearButtonAlwaysVisible(bool visible)
{
    m_clearAlwaysVisible = visible;
}

QToolButton* SearchWidgetBase::buttonClear() const
{
    return ui->buttonClear;
}

void SearchWidgetBase::setHighlightOnActive(bool highlight)
{
    m_highlightOnActive = highlight;
    forceRedraw();
}

void SearchWidgetBase::setAlwaysActive(bool active)
{
    m_alwaysActive = active;
    forceRedraw();
}

bool SearchWidgetBase::isActive() const
{
    return m_alwaysActive
        || (m_highlightOnActive && (ui->lineEditSearch->hasFocus() || !ui->lineEditSearch->text().isEmpty()));
}

void SearchWidgetBase::clear()
{
    ui->lineEditSearch->clear();
    forceRedraw();
}

// The new button stays hidden until a redraw finds the bar active. A caller may make it
// non-checkable afterwards; it then counts as a button that always stays in the row and is not
// offered to the overflow menu.
SearchWidgetBase::ButtonId SearchWidgetBase::addButton()
{
    auto* button = new QFontIconButton(this);
    button->setObjectName(QStringLiteral("button"));
    button->setCheckable(true);
    button->hide();
    ui->layoutFilters->addWidget(button);
    connect(button, &QToolButton::clicked, this, &SearchWidgetBase::onFilterButtonClicked);
    const ButtonId id = nextButtonId();
    setIdProperty(button, id);
    m_buttons.insert(button);
    m_buttonsById.insert(id, button);
    return id;
}

QFontIconButton* SearchWidgetBase::buttonInstance(ButtonId id) const
{
    QFontIconButton* button = m_buttonsById.value(id);
    if (!button)
        qWarning().noquote() << QStringLiteral("No button has found with ButtonId %1!").arg(id);
    return button;
}

// Reads the id from the button's dynamic property, not from m_buttonsById, so a button that never
// went through setIdProperty() ends in InvalidId.
SearchWidgetBase::ButtonId SearchWidgetBase::buttonId(QFontIconButton* button) const
{
    if (!button) {
        qWarning().noquote() << QStringLiteral("Invalid pointer to %1!").arg(QStringLiteral("button"));
        return InvalidId;
    }
    const QVariant value = button->property("buttonId");
    if (!value.isValid() || value.isNull()) {
        qWarning().noquote() << QStringLiteral("%1 is null!").arg(QStringLiteral("QVariant"));
        return InvalidId;
    }
    bool ok = false;
    const ButtonId id = value.toLongLong(&ok);
    if (!ok) {
        qWarning().noquote() << QStringLiteral("Failed to convert %1 to %2!")
                                    .arg(QStringLiteral("QVariant"), QStringLiteral("ButtonId"));
        return InvalidId;
    }
    return id;
}

SearchWidgetBase::ButtonId SearchWidgetBase::nextButtonId() const
{
    // Counting starts at 0, so an id from here cannot equal InvalidId, which is -1. The static is
    // shared by all bars, which is why a const method can advance it.
    static ButtonId counter = 0;
    return counter++;
}

bool SearchWidgetBase::setIdProperty(QFontIconButton* button, ButtonId id)
{
    LIB_ASSERT(button, "button");
    LIB_ASSERT(id >= 0, "id >= 0");
    if (!button)
        return false;
    button->setProperty("buttonId", QVariant::fromValue<long long>(id));
    return true;
}

// Iterates over m_buttons itself, so the function must not call addButton(): an insertion would
// invalidate the running iteration.
void SearchWidgetBase::processButtons(const std::function<void(QFontIconButton*)>& function) const
{
    for (QFontIconButton* button : m_buttons)
        function(button);
}

void SearchWidgetBase::forceRedraw()
{
    const bool active = isActive();
    // The clear button is settled first because compactWidth() counts it only when it is shown,
    // and the fit below depends on that width.
    onTextChanged(ui->lineEditSearch->text());
    // Set before the fit, since minimumSizeHint() and resizeEvent() read it and can be called as
    // soon as the fit changes the geometry.
    m_filtersShown = active;
    if (active) {
        fitFilterButtons();
    } else {
        processButtons([](QFontIconButton* button) { button->setVisible(false); });
        // sizeHint() adds the width of each button in this list, so leaving entries here would
        // make an inactive bar ask for room it does not use.
        m_overflow.clear();
        m_buttonMoreFilters->hide();
    }
    for (QWidget* widget : { static_cast<QWidget*>(this), static_cast<QWidget*>(ui->lineEditSearch) }) {
        // A style sheet can select on this property, but Qt does not evaluate its rules again when
        // a dynamic property changes; the unpolish and polish pair forces that.
        widget->setProperty("active", active);
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }
    ui->buttonFind->setIconColor(
        ThemeManager::instance()->color(active ? ColorName::TxtMain : ColorName::TxtAltTretiary));
}

void SearchWidgetBase::onTextChanged(QString text)
{
    // isVisibleTo() tells whether the button would show if the bar did. isVisible() would be false
    // for as long as the bar itself is hidden, and the change would go unnoticed.
    const bool clearShown = ui->buttonClear->isVisibleTo(this);
    ui->buttonClear->setVisible(!text.isEmpty() || m_clearAlwaysVisible);
    // The clear button takes room from the filters when it comes and gives it back when it goes.
    if (clearShown != ui->buttonClear->isVisibleTo(this) && m_filtersShown)
        fitFilterButtons();
}

// The signals go out before the redraw, so a directly connected handler that calls
// setAlwaysActive() has its effect included in the final state.
void SearchWidgetBase::onFocusChanged(QWidget* old, QWidget* now)
{
    if (now == ui->lineEditSearch)
        Q_EMIT focusReceived();
    else if (old == ui->lineEditSearch)
        Q_EMIT focusLost();
    forceRedraw();
}

void SearchWidgetBase::onFilterButtonClicked()
{
    // sender() is set only while a signal is being delivered; a direct call would give null, which
    // buttonId() turns into InvalidId.
    auto* button = qobject_cast<QFontIconButton*>(sender());
    LIB_ASSERT(button, "button");
    const ButtonId id = buttonId(button);
    if (id == InvalidId) {
        qWarning() << "Invalid ButtonId received!";
        return;
    }
    // The row is brought up to date before the signal, so receivers see the button's new checked
    // state and a settled bar.
    forceRedraw();
    Q_EMIT filterButtonClicked(id);
}

QList<QFontIconButton*> SearchWidgetBase::filterButtonsInOrder() const
{
    QList<QFontIconButton*> buttons;
    for (int i = 0; i < ui->layoutFilters->count(); ++i) {
        if (auto* button = qobject_cast<QFontIconButton*>(ui->layoutFilters->itemAt(i)->widget()))
            buttons.append(button);
    }
    return buttons;
}

int SearchWidgetBase::readableFieldWidth() const
{
    // Room for about ten characters of the field's own font besides its margins.
    const QMargins margins = ui->lineEditSearch->textMargins();
    // With an average character width of 7 and no text margins this gives 74 pixels.
    return ui->lineEditSearch->fontMetrics().averageCharWidth() * 10 + margins.left() + margins.right() + 2 * 2;
}

// Adds up what cannot leave the bar; checkable filters are not counted. With a magnifier and a
// menu button of 30 each, a field of 74, no clear button and no fixed filter, it is 10 + 30 + 4 +
// 74 + 4 + 30 = 152.
int SearchWidgetBase::compactWidth() const
{
    const QMargins margins = ui->horizontalLayout_2->contentsMargins();
    const int spacing = ui->horizontalLayout_2->spacing();
    int width = margins.left() + margins.right()
        + ui->buttonFind->sizeHint().boundedTo(ui->buttonFind->maximumSize()).width() + spacing + readableFieldWidth();
    if (ui->buttonClear->isVisibleTo(this))
        width += spacing + ui->buttonClear->sizeHint().boundedTo(ui->buttonClear->maximumSize()).width();
    int kept = 0;
    for (QFontIconButton* button : filterButtonsInOrder()) {
        if (!button->isCheckable()) {
            // The first fixed button follows the text field at the bar's spacing of 4, later ones
            // follow each other at the filter layout's 2.
            width += (kept ? ui->layoutFilters->spacing() : spacing) + button->sizeHint().width();
            ++kept;
        }
    }
    return width + spacing + m_buttonMoreFilters->sizeHint().boundedTo(m_buttonMoreFilters->maximumSize()).width();
}

void SearchWidgetBase::fitFilterButtons()
{
    const QList<QFontIconButton*> buttons = filterButtonsInOrder();
    const int filterSpacing = ui->layoutFilters->spacing();
    const int moreWidth = ui->horizontalLayout_2->spacing()
        + m_buttonMoreFilters->sizeHint().boundedTo(m_buttonMoreFilters->maximumSize()).width();
    // The checkable filters share the room beside a readable field and the buttons that always
    // stay; without the menu button they have its room too.
    QList<ButtonOverflow::Slot> places;
    for (QFontIconButton* button : buttons) {
        // Each place counts its button and one gap, so a size hint of 50 takes 52.
        if (button->isCheckable())
            places.append({ button, button->sizeHint().width() + filterSpacing, true });
    }
    QList<QFontIconButton*> overflow;
    // compactWidth() already includes the menu button, so its width is added back here and passed
    // separately. For a bar of 400, a compact width of 152 and a menu button taking 34, the
    // filters have 400 - 152 + 34 = 282.
    for (QWidget* button : ButtonOverflow::overflowing(places, width() - compactWidth() + moreWidth, moreWidth))
        overflow.append(static_cast<QFontIconButton*>(button));
    for (QFontIconButton* button : buttons)
        button->setVisible(!overflow.contains(button));
    m_buttonMoreFilters->setVisible(!overflow.isEmpty());
    // A filter that is on while out of the row shows on its menu button.
    const bool hiddenOn
        = std::any_of(overflow.cbegin(), overflow.cend(), [](QFontIconButton* button) { return button->isChecked(); });
    m_buttonMoreFilters->setIconColor(
        ThemeManager::instance()->color(hiddenOn ? ColorName::Accent : ColorName::TxtMain));
    // updateGeometry() can lead to a resize, and resizeEvent() comes back here; acting only on a
    // changed list ends that cycle. The list is stored first because sizeHint() reads it.
    if (overflow != m_overflow) {
        m_overflow = overflow;
        updateGeometry();
    }
}

// The layout's hint leaves out hidden buttons. With two filters of 50 and 60 in the menu and a
// menu button of 30, the result is 52 + 62 - 34 = 80 wider than the layout's own hint.
QSize SearchWidgetBase::sizeHint() const
{
    // What the bar would take with every filter in the row, so that a wider bar gets them back.
    QSize hint = QWidget::sizeHint();
    for (QFontIconButton* button : m_overflow)
        hint.rwidth() += button->sizeHint().width() + ui->layoutFilters->spacing();
    if (m_buttonMoreFilters->isVisibleTo(this))
        hint.rwidth() -= m_buttonMoreFilters->sizeHint().boundedTo(m_buttonMoreFilters->maximumSize()).width()
            + ui->horizontalLayout_2->spacing();
    return hint;
}

// The layout's minimum covers every filter now in the row, and a parent layout would hold the bar
// at that width. The smaller compact width lets it shrink, after which resizeEvent() moves filters
// to the menu.
QSize SearchWidgetBase::minimumSizeHint() const
{
    QSize hint = QWidget::minimumSizeHint();
    if (m_filtersShown)
        hint.setWidth(qMin(hint.width(), compactWidth()));
    return hint;
}

void SearchWidgetBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_filtersShown)
        fitFilterButtons();
}

void SearchWidgetBase::onMoreFiltersClicked()
{
    // A copy, because a redraw while the menu is open may change m_overflow.
    QList<QWidget*> buttons;
    for (QFontIconButton* button : qAsConst(m_overflow))
        buttons.append(button);
    // The bar stays active while its menu is open, as it does for a click in the row.
    const bool wasAlwaysActive = m_alwaysActive;
    // Set directly, not through setAlwaysActive(), to avoid a redraw. Without it, the field losing
    // focus to the menu could make the bar inactive and hide its filters.
    m_alwaysActive = true;
    const QPointer<SearchWidgetBase> self(this);
    QWidget* chosen = ButtonOverflow::execMenu(m_buttonMoreFilters, buttons);
    // The bar may be destroyed before execMenu() returns, and then no member may be touched.
    if (!self)
        return;
    m_alwaysActive = wasAlwaysActive;
    if (chosen) {
        // The flag is already restored here, so the redraw in onFilterButtonClicked() uses the
        // normal active rule. Without a choice no click follows, and the redraw below does that
        // work.
        ButtonOverflow::click(chosen);
        return;
    }
    forceRedraw();
}

void SearchWidgetBase::onClearClicked()
{
    clear();
    // An empty field without focus can leave the bar inactive after clear(); taking focus triggers
    // onFocusChanged() and another redraw.
    ui->lineEditSearch->setFocus(Qt::OtherFocusReason);
}

// Receives the keys the line edit leaves unhandled. Escape works in two steps: with text it clears
// the field and goes no further, with an empty field it drops the focus and passes on to the base
// class. Enter is passed on too, even after enterClicked().
void SearchWidgetBase::keyPressEvent(QKeyEvent* event)
{
    const QString text = ui->lineEditSearch->text();
    switch (event->key()) {
    case Qt::Key_Escape:
        if (!text.isEmpty()) {
            onClearClicked();
            event->accept();
            return;
        }
        if (ui->lineEditSearch->hasFocus())
            ui->lineEditSearch->clearFocus();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!text.isEmpty())
            Q_EMIT enterClicked(text);
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

// The context counts only in the first call, which creates the object; later calls get the same
// one whatever they pass, so a subclass has to use one context throughout.
LibUi::TranslatedTexts* SearchWidgetBase::translatedTexts(const char* context)
{
    if (!m_translatedTexts) {
        m_translatedTexts = new LibUi::TranslatedTexts(this, context);
        // The bar sets them again itself, after the form's own texts (changeEvent).
        removeEventFilter(m_translatedTexts);
    }
    return m_translatedTexts;
}

// Leaves m_placeholder alone. If both kinds are set, this one wins at a language change, because
// changeEvent() applies the translated texts last.
void SearchWidgetBase::setTranslatedPlaceholder(const char* context, const char* source)
{
    translatedTexts(context)->set(ui->lineEditSearch, "placeholderText", source);
}

void SearchWidgetBase::setTranslatedButtonText(ButtonId id, const char* context, const char* source)
{
    if (QFontIconButton* button = buttonInstance(id))
        translatedTexts(context)->set(button, "text", source);
}

void SearchWidgetBase::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The owner's placeholder, not the form's: an owner that sets it in the new language does
        // so in its own handler, which runs before this one.
        if (!m_placeholder.isNull())
            ui->lineEditSearch->setPlaceholderText(m_placeholder);
        if (m_translatedTexts) {
            m_translatedTexts->apply();
            // The row fits its buttons again: their widths changed with their texts.
            fitFilterButtons();
        }
    }
    QWidget::changeEvent(event);
}

// A QWidget subclass has to draw this primitive itself, or the background and border from a style
// sheet do not appear.
void SearchWidgetBase::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
