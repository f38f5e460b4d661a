#pragma once

#include "LibUi/AbstractControl.h"

#include <QtCore/QString>
#include <QtGui/QColor>

namespace LibUi {

/// A check box drawn with icon-font glyphs, with an optional text on its right.
class Checkbox : public AbstractControl
{
    Q_OBJECT
    Q_PROPERTY(bool checked READ isChecked WRITE setChecked)
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    explicit Checkbox(QWidget* parent = nullptr);
    Checkbox(const QString& text, QWidget* parent = nullptr);
    ~Checkbox() override;

    bool isChecked() const { return m_checked; }
    QString text() const { return m_text; }

    /// 22x22 without text; with text as wide as the text plus 30.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public Q_SLOTS:
    void setChecked(bool checked);
    void setText(const QString& text);

Q_SIGNALS:
    void toggled(bool checked);
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool m_checked = false;
    QString m_text;
    QColor m_textColor;
    QColor m_disabledTextColor;
    QColor m_uncheckedBoxColor;
    QColor m_checkedBoxColor;
    QColor m_disabledBoxColor;
};

} // namespace LibUi
