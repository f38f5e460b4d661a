#pragma once

#include "Mail/MessageTag.h"

#include <QtWidgets/QLabel>

class ThemeManager;

/// One chip of the tag filter: the tag's title (cut when long) on a rounded
/// background. A left press toggles it; the selected chip is filled with the
/// tag's colour.
class MessageTagLabel : public QLabel
{
    Q_OBJECT

public:
    MessageTagLabel(const Kestrune::Mail::MessageTag& tag, QWidget* parent = nullptr);

    Kestrune::Mail::MessageTag messageTag() const { return _tag; }
    bool isClicked() const { return _clicked; }
    /// True applies the selected look and emits clicked(); false only applies the unselected look.
    void setClicked(bool clicked);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    /// A built-in tag's title follows the interface language.
    void changeEvent(QEvent* event) override;

private:
    void applyLook();

    Kestrune::Mail::MessageTag _tag;
    ThemeManager* _theme;
    bool _clicked = false;
};
