/*
 * Keeps a field's input history as a string list in the GUI settings: setting the key loads it,
 * saveItems() and the destructor write it back. Loading and saving both stop without a key.
 */
#include "Forms/UtilityClasses/SavingComboBox.h"

#include "Application/Settings/GuiApplicationSettings.h"

#include <LibAssertion/Assert.h>

#include <QtWidgets/QLineEdit>

SavingComboBox::SavingComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setAcceptDrops(false);
}

SavingComboBox::~SavingComboBox()
{
    // Without a key there is nothing to keep (and nothing to report: the owner never chose one).
    if (!m_settingsKey.isEmpty())
        saveItems();
}

void SavingComboBox::setSettingsKey(const QString& key)
{
    m_settingsKey = key;
    loadItems();
}

void SavingComboBox::loadItems()
{
    LIB_ASSERT(!m_settingsKey.isEmpty(), "The history key is not set");
    if (m_settingsKey.isEmpty())
        return;
    clear();
    const QStringList stored = GuiApplicationSettings::instance()->value(m_settingsKey).toStringList();
    addItems(stored.mid(0, LimitCountSaveItems));
}

void SavingComboBox::saveItems()
{
    LIB_ASSERT(!m_settingsKey.isEmpty(), "The history key is not set");
    if (m_settingsKey.isEmpty())
        return;
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts.append(itemText(i));
    const QString current = currentText();
    if (current.isEmpty())
        return;
    // Taking the text out first avoids a duplicate: with a, b, c listed and b current, the stored
    // list becomes b, a, c.
    texts.removeOne(current);
    texts.prepend(current);
    // The cut follows the prepend, so ten items and a new text lose the last item.
    GuiApplicationSettings::instance()->setValue(m_settingsKey, QVariant(texts.mid(0, LimitCountSaveItems)));
}

void SavingComboBox::setPlaceholderText(const QString& text)
{
    if (isEditable() && lineEdit())
        lineEdit()->setPlaceholderText(text);
}
