#pragma once

// The dashed area at the bottom of the task composer while no file is attached: files dropped
// on it are handed to the owner (onDrop) when the owner accepts them (canAccept), the border
// and a faint fill fade in while an acceptable drag is over it, and its "choose" link asks the
// owner for a file chooser. The colours are read once, when it is made.

#include <QColor>
#include <QParallelAnimationGroup>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

class QMimeData;

namespace TasksUi {

class DropZoneWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DropZoneWidget(QWidget* parent = nullptr);
    ~DropZoneWidget() override;

    std::function<bool(const QMimeData&)> canAccept;
    std::function<void(const QMimeData&)> onDrop;

    void startFadeInAnimation();
    void startFadeOutAnimation();
    QColor borderColor() const { return m_borderColor; }
    QColor fillColor() const { return m_fillColor; }

Q_SIGNALS:
    void fileDialogRequest();

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void prepareLayout();
    void prepareAnimations();
    void fadeTo(qreal alpha, const QColor& border);

    QColor m_accentColor;
    QColor m_fillColor;
    QColor m_idleBorderColor;
    QColor m_activeBorderColor;
    QColor m_borderColor;
    QVariantAnimation* m_fillAnimation;
    QVariantAnimation* m_borderAnimation;
    QParallelAnimationGroup* m_animationGroup;
};

} // namespace TasksUi
