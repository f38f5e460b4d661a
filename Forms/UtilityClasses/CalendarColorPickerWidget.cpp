/*
 * Builds a grid of exclusive colour check boxes and wraps it as a menu action. A box's number
 * lives only in its object name: the constructor writes it, setIndex() searches by it and
 * indexByWidget() parses it back. User clicks travel from the button group through the picker's
 * colorChanged() to the action's signal of the same name, while setting an index in code stays
 * silent. The action keeps its own index to prepare pickers that are created later.
 */
#include "Forms/UtilityClasses/CalendarColorPickerWidget.h"

#include "Calendar/CalendarsManager.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QtCore/QEvent>

namespace {

// Naming, lookup and parsing all depend on this prefix, so it must stay the same for all three.
const QLatin1String kBoxPrefix("calendarColor");
constexpr int kColourCount = 15;

} // namespace

CalendarColorPickerWidget::CalendarColorPickerWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CalendarColorPickerWidget"));
    setWindowTitle(tr("Calendar Color Picker"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(tr("Select calendar color"), this);
    m_label->setObjectName(QStringLiteral("label"));
    layout->addWidget(m_label);
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("frame"));
    auto* row = new QHBoxLayout(frame);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("frameCheckColors"));
    grid->setSpacing(8);
    grid->setContentsMargins(24, 24, 24, 24);
    row->addLayout(grid);
    row->addStretch(1);
    layout->addWidget(frame);

    setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 30px; height: 30px; border-radius: 4px; }"
                                 "QCheckBox::indicator:checked  {    image: "
                                 "url(:/Resources/Images/CheckBox/ColorCheckbox.svg); }"));
    m_group = new QButtonGroup(this);
    // Exclusive makes the check boxes act like radio buttons: checking one unchecks the previous
    // one, and clicking the checked box cannot clear it.
    m_group->setExclusive(true);
    for (int n = 0; n < kColourCount; ++n) {
        auto* box = new QCheckBox(frame);
        // The name must be set before the style sheet below is built, because the colour is looked
        // up through the number in the name.
        box->setObjectName(kBoxPrefix + QString::number(n));
        box->setFixedSize(30, 30);
        box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        box->setStyleSheet(QStringLiteral("QCheckBox::indicator {background-color:%1}")
                               .arg(CalendarsManager::GetCalendarStrColor(indexByWidget(box))));
        // Five to a row: box 7 goes to row 1, column 2, counted from zero.
        grid->addWidget(box, n / 5, n % 5);
        m_group->addButton(box);
    }
    setIndex(0);
    connect(m_group, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), this,
        &CalendarColorPickerWidget::checkboxClicked);
}

void CalendarColorPickerWidget::setIndex(int index)
{
    m_index = index;
    // setChecked() does not raise buttonClicked, which is why no colorChanged() follows. If no box
    // has this number, the checked box stays as it was.
    if (auto* box = findChild<QCheckBox*>(kBoxPrefix + QString::number(index))) {
        box->setChecked(true);
    }
}

void CalendarColorPickerWidget::setTitleVisible(bool visible)
{
    m_label->setVisible(visible);
}

int CalendarColorPickerWidget::indexByWidget(const QWidget* widget)
{
    // "calendarColor12" gives 12. toInt() returns 0 for text that is not a number, so a foreign
    // name gives the same result as a null widget.
    return widget ? widget->objectName().mid(kBoxPrefix.size()).toInt() : 0;
}

void CalendarColorPickerWidget::checkboxClicked(QAbstractButton* button)
{
    m_index = indexByWidget(button);
    Q_EMIT colorChanged(m_index);
}

ColorPickerWidgetAction::ColorPickerWidgetAction(QWidget* parent)
    : QWidgetAction(parent)
{
}

void ColorPickerWidgetAction::setIndex(int index)
{
    // Stored first for pickers yet to be created; the loop then updates those that already exist.
    m_index = index;
    for (QWidget* widget : createdWidgets()) {
        if (auto* picker = qobject_cast<CalendarColorPickerWidget*>(widget)) {
            picker->setIndex(index);
        }
    }
}

QWidget* ColorPickerWidgetAction::createWidget(QWidget* parent)
{
    // Qt calls this for each menu or toolbar the action is placed in, so several pickers can exist
    // at once, each starting from the stored index.
    auto* picker = new CalendarColorPickerWidget(parent);
    picker->setTitleVisible(false);
    picker->setIndex(m_index);
    connect(picker, &CalendarColorPickerWidget::colorChanged, this, &ColorPickerWidgetAction::colorChanged);
    return picker;
}

void ColorPickerWidgetAction::deleteWidget(QWidget* widget)
{
    if (widget) {
        // Deferred, because the picker may still be handling the event that led to its removal.
        widget->deleteLater();
    }
}

void CalendarColorPickerWidget::changeEvent(QEvent* event)
{
    // Change events can arrive while the constructor is still running, when the label is null.
    if (event->type() == QEvent::LanguageChange && m_label)
        m_label->setText(tr("Select calendar color"));
    QWidget::changeEvent(event);
}
