#include "Authorization/AuthorizationLook.h"

#include "Utils/ThemeManager.h"

#include <QtCore/QEvent>
#include <QtWidgets/QLineEdit>

namespace {

void applyPlaceholderColour(QLineEdit* edit)
{
    QPalette palette = edit->palette();
    const QColor colour = ThemeManager::instance()->color(ColorName::TxtAltSecondary);
    if (palette.color(QPalette::PlaceholderText) != colour) {
        palette.setColor(QPalette::PlaceholderText, colour);
        edit->setPalette(palette);
    }
}

/// The style sheet writes the text colour into the palette whenever it polishes the input
/// (placeholder included); this puts the placeholder colour back afterwards.
class PlaceholderColourKeeper : public QObject
{
public:
    explicit PlaceholderColourKeeper(QLineEdit* edit)
        : QObject(edit)
    {
        edit->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::StyleChange || event->type() == QEvent::Polish) {
            applyPlaceholderColour(static_cast<QLineEdit*>(watched));
        }
        return false;
    }
};

} // namespace

void UsePlaceholderColour(QLineEdit* edit)
{
    if (!edit) {
        return;
    }
    new PlaceholderColourKeeper(edit);
    applyPlaceholderColour(edit);
}
