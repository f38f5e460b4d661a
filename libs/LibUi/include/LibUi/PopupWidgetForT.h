#pragma once

#include "LibUi/PopupWidget.h"

#include <utility>

namespace LibUi {

/// A PopupWidget whose content is a T made from the constructor's arguments.
template <typename T>
class PopupWidgetForT : public PopupWidget
{
public:
    template <typename... Args>
    explicit PopupWidgetForT(QWidget* parent, Args&&... args)
        : PopupWidget(parent)
    {
        setWidget(new T(std::forward<Args>(args)...));
    }

    T* getWidget() const { return static_cast<T*>(PopupWidget::getWidget()); }
};

} // namespace LibUi
