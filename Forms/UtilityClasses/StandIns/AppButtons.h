#pragma once

// Stand-in of the application buttons (the controls group provides AppButton and
// its style classes): a plain tool button whose class name the style sheet sees.

#include <QtWidgets/QToolButton>

/// The main-look push button of dialogs and panels.
class MainButton : public QToolButton
{
    Q_OBJECT

public:
    explicit MainButton(QWidget* parent = nullptr)
        : QToolButton(parent)
    {
        setMinimumHeight(28);
    }
};
