#pragma once

#include <QtWidgets/QTreeView>

/// A tree view in which a press on empty space or on a disabled item clears the
/// selection (and emits clicked() with an invalid index) instead of going further.
class QTreeViewExt : public QTreeView
{
public:
    explicit QTreeViewExt(QWidget* parent = nullptr);

    void setDeselectable(bool deselectable) { m_deselectable = deselectable; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_deselectable = true;
};
