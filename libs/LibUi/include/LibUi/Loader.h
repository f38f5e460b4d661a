#pragma once

#include <QtCore/QVariantAnimation>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

namespace LibUi {

/// A spinning loading indicator: an arc with a fading tail on a faint track,
/// turning clockwise once every 1.2 seconds while shown.
class Loader : public QWidget
{
    Q_OBJECT

public:
    enum class SizePreset { Size16 = 0, Size20 = 1, Size32 = 2, Size44 = 3, Size52 = 4, Size64 = 5 };

    explicit Loader(QWidget* parent = nullptr);
    explicit Loader(SizePreset preset, QWidget* parent = nullptr);
    ~Loader() override;

    /// Fixes the loader's size to the preset's square.
    void setSizePreset(SizePreset preset);
    int angle() const { return m_angle; }
    bool isSpinning() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_angle = 0;
    QColor m_trackColor;
    QColor m_arcColor;
    QColor m_fadeColor;
    QVariantAnimation m_animation;
};

} // namespace LibUi
