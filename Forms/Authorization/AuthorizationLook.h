#pragma once

class PrimaryButton;
class QLabelClickable;
class QLineEdit;
class QString;
class QVBoxLayout;
class QWidget;
class SavingComboBox;

/// Gives an input's placeholder the theme's secondary text colour, so that an example
/// ("mail.example.com", "Password") never looks like something typed.
void UsePlaceholderColour(QLineEdit* edit);

/// The sign-in pages' layout: a column with the inputs on top and the actions at the
/// bottom, 24 pixels apart. Returns the column and, in @p inputs, the inputs' own column.
QVBoxLayout* MakeFormColumns(QWidget* form, QVBoxLayout*& inputs);

/// Makes @p box an editable history of the last five entries that never inserts on its own.
void SetUpHistoryBox(SavingComboBox* box);

/// The actions under a sign-in page's inputs: the wide primary button and, under it,
/// the centred clickable label.
struct FormActions
{
    PrimaryButton* button;
    QLabelClickable* link;
};

/// Puts a spacer and the page's actions at the bottom of @p column.
FormActions AddFormActions(QWidget* form, QVBoxLayout* column, const QString& buttonName, const QString& buttonText,
    const QString& linkName, const QString& linkText);
