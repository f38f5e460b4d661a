#pragma once

#include <QtWidgets/QComboBox>

/// A combo box whose list offers the texts entered before in the same field,
/// newest first, at most ten, kept in the GUI settings under a key the owner
/// chooses. The owner decides when an entry counts as used (saveItems()); the
/// combo box also saves when destroyed.
class SavingComboBox : public QComboBox
{
    Q_OBJECT

public:
    static constexpr int LimitCountSaveItems = 10;

    explicit SavingComboBox(QWidget* parent = nullptr);
    ~SavingComboBox() override;

    /// Stores the key and loads its texts.
    void setSettingsKey(const QString& key);
    /// Replaces the items by the stored texts (at most ten).
    void loadItems();
    /// Puts the current text at the front of the stored list (nothing for an empty
    /// text); the items themselves change at the next loadItems().
    void saveItems();
    /// The line edit's placeholder when the combo box is editable; otherwise nothing.
    void setPlaceholderText(const QString& text);

private:
    QString m_settingsKey;
};
