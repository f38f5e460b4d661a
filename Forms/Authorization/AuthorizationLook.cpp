/*
 * Builds the shared parts of the sign-in pages: placeholder colouring, the column layout, the
 * history box settings and the bottom actions. A page first calls MakeFormColumns(), fills the
 * inputs' column it gets back, then passes the outer column to AddFormActions(), which appends
 * below whatever is there. Widgets and layouts are handed to Qt parents, so callers keep plain
 * pointers and delete nothing.
 */
#include "Forms/Authorization/AuthorizationLook.h"

#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/QLabelClickable.h"
#include "Forms/UtilityClasses/SavingComboBox.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtCore/QEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QVBoxLayout>

namespace {

void applyPlaceholderColour(QLineEdit* edit)
{
    QPalette palette = edit->palette();
    const QColor colour = ThemeManager::instance()->color(ColorName::TxtAltSecondary);
    // The palette is replaced only when the colour differs, so repeated show and polish events do
    // not cause a palette change each time.
    if (palette.color(QPalette::PlaceholderText) != colour) {
        palette.setColor(QPalette::PlaceholderText, colour);
        edit->setPalette(palette);
    }
}

/// The style sheet writes the text colour into the palette whenever it polishes the input
/// (placeholder included); this puts the placeholder colour back afterwards.
class PlaceholderColourKeeper : public QObject
{
public:
    explicit PlaceholderColourKeeper(QLineEdit* edit)
        : QObject(edit)
    {
        // The keeper is a child of the input it watches, so the two end together and nobody has to
        // remove the filter.
        edit->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::StyleChange || event->type() == QEvent::Polish) {
            applyPlaceholderColour(static_cast<QLineEdit*>(watched));
        }
        // The event is only observed; returning true would keep the input from being shown or
        // polished.
        return false;
    }
};

} // namespace

void UsePlaceholderColour(QLineEdit* edit)
{
    if (!edit) {
        return;
    }
    new PlaceholderColourKeeper(edit);
    // Colours the input at once, without waiting for the first watched event.
    applyPlaceholderColour(edit);
}

QVBoxLayout* MakeFormColumns(QWidget* form, QVBoxLayout*& inputs)
{
    auto* column = new QVBoxLayout(form);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(24);
    column->setContentsMargins(0, 0, 0, 0);

    inputs = new QVBoxLayout();
    inputs->setObjectName(QStringLiteral("verticalLayout_3"));
    inputs->setSpacing(8);
    column->addLayout(inputs);
    return column;
}

void SetUpHistoryBox(SavingComboBox* box)
{
    box->setEditable(true);
    box->setMaxVisibleItems(5);
    box->setInsertPolicy(QComboBox::NoInsert);
}

FormActions AddFormActions(QWidget* form, QVBoxLayout* column, const QString& buttonName, const QString& buttonText,
    const QString& linkName, const QString& linkText)
{
    // The spacer has no height of its own and takes the spare space, which pushes the actions to
    // the bottom edge when the page grows.
    column->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* actions = new QVBoxLayout();
    actions->setObjectName(QStringLiteral("verticalLayout_2"));
    actions->setSpacing(24);
    auto* button = new PrimaryButton(form);
    button->setObjectName(buttonName);
    button->setFixedHeight(32);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setText(buttonText);
    actions->addWidget(button);
    auto* link = new QLabelClickable(form);
    link->setObjectName(linkName);
    link->setFixedHeight(16);
    link->setCursor(Qt::PointingHandCursor);
    link->setAlignment(Qt::AlignCenter);
    link->setTextFormat(Qt::PlainText);
    link->setText(linkText);
    actions->addWidget(link);
    column->addLayout(actions);
    return { button, link };
}
