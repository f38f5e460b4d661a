#pragma once

#include "LibUi/BoxShadow.h"

#include <utility>

namespace LibUi {

/// A BoxShadow whose content is a T made from the constructor's arguments.
template <typename T>
class BoxShadowForT : public BoxShadow
{
public:
    template <typename... Args>
    explicit BoxShadowForT(QWidget* parent, Args&&... args)
        : BoxShadow(new T(std::forward<Args>(args)...), parent)
    {
    }

    T* getWidget() const { return static_cast<T*>(BoxShadow::getWidget()); }
};

} // namespace LibUi
