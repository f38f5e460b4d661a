#pragma once

// Stand-in of the main window's loading animation until the main-window area
// provides it: the kit's spinning loader with a square size.

#include <LibUi/Loader.h>

/// A spinning loading indicator of a given square size.
class LoadingWidget : public LibUi::Loader
{
    Q_OBJECT

public:
    explicit LoadingWidget(QWidget* parent = nullptr);

    /// A fixed square of @p size pixels.
    void setSize(int size);
};
