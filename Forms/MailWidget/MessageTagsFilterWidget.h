#pragma once

#include "Mail/MessageTag.h"

#include <QtCore/QList>
#include <QtCore/QVector>
#include <QtWidgets/QWidget>

class FlowLayout;
class ThemeManager;
class Ui_MessageTagsFilterWidget;

/// The tag filter above the folder tree: one chip per tag of the current
/// account; the chips the user selects are the tag part of the message list's
/// filter. It folds to one line that sums up the selection. It follows the
/// current account and rebuilds its chips when the account's tags change,
/// keeping the selected tags that still exist.
class MessageTagsFilterWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MessageTagsFilterWidget(QWidget* parent = nullptr);
    ~MessageTagsFilterWidget() override;

    QVector<Kestrune::Mail::MessageTag> selection() const { return _selection; }

Q_SIGNALS:
    /// The whole selection, in the order the tags were selected.
    void selected(const QVector<Kestrune::Mail::MessageTag>& tags);

public Q_SLOTS:
    void onAgentChanged(const QString& peer);
    void onMessageTagsChanged();
    void onMessageTagLabelClicked();
    void onButtonClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setMessageTags();

    Ui_MessageTagsFilterWidget* ui;
    FlowLayout* _layout;
    QList<QMetaObject::Connection> _connections;
    QVector<Kestrune::Mail::MessageTag> _selection;
    ThemeManager* _theme;
};
