#pragma once

#include <QtCore/QSharedPointer>
#include <QtWidgets/QWidget>

class PatternValidator;
class QStackedWidget;
class TrustedAddressesLineEditWidget;
class TrustedAddressesLineViewWidget;

/// One trusted-address pattern of the tab, in view mode (the pattern with edit and remove
/// buttons) or edit mode (the field). The line's submitted pattern is the one its view page
/// shows; text typed in edit mode counts only once it is submitted.
class TrustedAddressesLineWidget : public QWidget
{
    Q_OBJECT

public:
    TrustedAddressesLineWidget(QSharedPointer<const PatternValidator> validator, QWidget* parent = nullptr);

    void toViewMode();
    void toEditMode();
    void setEditFocus();
    bool isEditMode() const;
    bool isViewMode() const;
    bool hasPattern() const;
    void setPattern(const QString& pattern);
    /// The shown pattern: the view page's text in view mode, the field's (trimmed, lower
    /// case) in edit mode.
    QString pattern() const;
    /// The pattern last submitted or loaded; empty for a line that never had one.
    QString submittedPattern() const;
    void setBorderBottom(bool on);

    TrustedAddressesLineViewWidget* viewPage() const { return m_view; }
    TrustedAddressesLineEditWidget* editPage() const { return m_edit; }

Q_SIGNALS:
    void remove();
    void submit(const QString& pattern);

public Q_SLOTS:
    void submitPattern(const QString& pattern);
    void cancelEdit();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStackedWidget* m_stack = nullptr;
    TrustedAddressesLineViewWidget* m_view = nullptr;
    TrustedAddressesLineEditWidget* m_edit = nullptr;
};
