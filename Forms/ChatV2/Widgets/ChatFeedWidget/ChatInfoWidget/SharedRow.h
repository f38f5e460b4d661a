#pragma once

// The rows of the files and links pages of a chat's information panel: a title over a
// subtitle, one widget each (a page holds thousands).

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtWidgets/QFrame>

#include <functional>

class SharedRowModel;

/// One line of a row: its text, the size hints a plain-text QLabel of it has, and its place.
struct SharedRowLine
{
    QString text;
    QSize hint;
    QSize minimum;
    QRect place;
};

/// A row of a title over a subtitle that reports left clicks and right clicks: one widget,
/// laid out and drawn as a frame "sharedRow" with a title label "lblTitle" over a subtitle
/// label "lblSubtitle" (its container's hidden model row, made with the first row, does the
/// measuring and gives the style sheet's fonts and colours).
class SharedRow : public QFrame
{
    Q_OBJECT
    /// The separator under the row (the style sheet's rule for [drawBorder="true"]); a
    /// declared property, as setting a dynamic one on each of thousands of rows cost a fair
    /// part of a row's making.
    Q_PROPERTY(bool drawBorder READ drawBorder WRITE setDrawBorder)

public:
    SharedRow(const QString& title, const QString& subtitle, std::function<void()> clicked, std::function<void()> menu,
        QWidget* parent);
    ~SharedRow() override;

    QString title() const { return m_title.text; }
    QString subtitle() const { return m_subtitle.text; }
    bool drawBorder() const { return m_drawBorder; }
    void setDrawBorder(bool draw) { m_drawBorder = draw; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    /// The size hint and minimum size of the lines in the row's layout, measured once.
    const QPair<QSize, QSize>& sizes() const;
    /// A widget's layout adds the widget's contents margins (its frame) to its own sizes.
    QSize withMargins(const QSize& size) const;

    std::function<void()> m_clicked;
    std::function<void()> m_menu;
    QPointer<SharedRowModel> m_model;
    bool m_drawBorder = false;
    mutable SharedRowLine m_title;
    mutable SharedRowLine m_subtitle;
    mutable QPair<QSize, QSize> m_sizes;
    mutable bool m_measured = false;
    mutable QRect m_placedIn;
};
