#pragma once

#include "LibUi/AbstractMenuItem.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringView>
#include <QtGui/QColor>

namespace LibUi {

/// The width that an entry of @p action keeps free on its right: the sub-menu
/// arrow, the check mark, or the shortcut (else @p hint) at 12 pixels.
int HintOrControlWidth(QAction& action, QStringView hint);

/// A menu entry for an ordinary action: optional icon or check box column, the
/// text, and on the right a sub-menu arrow, a check mark or a shortcut/hint text.
class ActionItem : public QObject, public AbstractMenuItem
{
    Q_OBJECT

public:
    explicit ActionItem(QAction& action);
    ~ActionItem() override;

    /// Shows @p hint on the right instead of the action's shortcut.
    void setHint(const QString& hint);
    void setUseAlternativeCheckbox(bool use);

    QString text() const { return m_text; }
    QString shortcutOrHint() const { return m_shortcutOrHint; }
    bool isEnabled() const;
    bool isChecked() const;
    bool hasMenu() const;
    /// A sub-menu arrow or a check mark is shown on the right.
    bool hasControl() const;

    QSize sizeHint() const override;
    void paint(QPainter& painter, QRect rect, const Options& options) override;
    bool isAction() const override;

private Q_SLOTS:
    void parseTextAndShortcut();

private:
    QColor penColor(const QColor& color, const Options& options) const;
    void paintIconColumn(QPainter& painter, const QRect& box, const Options& options) const;

    QColor m_textColor;
    QColor m_selectedTextColor;
    QColor m_disabledTextColor;
    QColor m_backgroundColor;
    QColor m_hoveredBackgroundColor;
    QColor m_pressedBackgroundColor;
    QColor m_hintColor;
    QColor m_checkedBoxColor;
    QColor m_controlColor;
    QString m_text;
    QString m_shortcutOrHint;
    bool m_useAlternativeCheckbox = false;
    bool m_hintSet = false;
};

} // namespace LibUi
