/*
 * Turns a map of names to keys, or a list of actions and buttons, into a column of HotkeyWidget
 * lines. Both constructors call addTitle() first, because it also installs the layout that the
 * lines go into. Texts and shortcuts are read once during construction, so showing later changes
 * takes a new form.
 */
#include "Forms/UtilityClasses/Hotkeys/HotkeysListForm.h"

#include "Forms/UtilityClasses/Hotkeys/HotkeyWidget.h"

#include <LibAssertion/Assert.h>
#include <LibUi/AbstractButton.h>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

HotkeysListForm::HotkeysListForm(const QString& title, const QMap<QString, QKeySequence>& hotkeys, QWidget* parent)
    : QWidget(parent)
{
    addTitle(title);
    for (auto it = hotkeys.cbegin(); it != hotkeys.cend(); ++it)
        layout()->addWidget(new HotkeyWidget(it.key(), it.value(), this));
}

HotkeysListForm::HotkeysListForm(const QString& title, const QVector<QObject*>& objects, QWidget* parent)
    : QWidget(parent)
{
    addTitle(title);
    for (QObject* object : objects) {
        QString name;
        QKeySequence keys;
        // The three types are tried in turn, as each has its own text() and shortcut().
        // qobject_cast gives null for a null object too, so a null entry ends in the assertion
        // branch.
        if (auto* action = qobject_cast<QAction*>(object)) {
            name = action->text();
            keys = action->shortcut();
        } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
            name = button->text();
            keys = button->shortcut();
        } else if (auto* kitButton = qobject_cast<LibUi::AbstractButton*>(object)) {
            name = kitButton->text();
            keys = kitButton->shortcut();
        } else {
            LIB_ASSERT_NOT_REACHED("Hot-key source is neither an action nor a button");
        }
        layout()->addWidget(new HotkeyWidget(name, keys, this));
    }
}

HotkeysListForm::~HotkeysListForm()
{
    // Deleting the layout leaves the lines and the title alive; they are children of the form and
    // are destroyed by the QWidget base.
    delete layout();
}

void HotkeysListForm::addTitle(const QString& title)
{
    // Passing the form as parent makes this its layout(). It is created even for an empty title,
    // since the constructors use layout() without a null check.
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    if (!title.isEmpty()) {
        auto* label = new QLabel(title, this);
        label->setObjectName(QStringLiteral("category"));
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
    }
}
