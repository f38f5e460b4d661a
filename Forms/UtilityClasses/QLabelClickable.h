#pragma once

#include <QtWidgets/QLabel>

/// A label that reports left clicks with its text (not while text is selected)
/// and can underline itself under the mouse.
class QLabelClickable : public QLabel
{
    Q_OBJECT

public:
    explicit QLabelClickable(QWidget* parent = nullptr);

    void setAcceptClicks(bool accept) { m_acceptClicks = accept; }
    bool acceptClicks() const { return m_acceptClicks; }
    void setUnderlineOnHover(bool underline) { m_underlineOnHover = underline; }
    bool underlineOnHover() const { return m_underlineOnHover; }

Q_SIGNALS:
    void enter();
    void leave();
    void clicked(const QString& text);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_underlineOnHover = false;
    bool m_acceptClicks = true;
};
