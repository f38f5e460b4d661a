#pragma once

class QLineEdit;

/// Gives an input's placeholder the theme's secondary text colour, so that an example
/// ("mail.example.com", "Password") never looks like something typed.
void UsePlaceholderColour(QLineEdit* edit);
