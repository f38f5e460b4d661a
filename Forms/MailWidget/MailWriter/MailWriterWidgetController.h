#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>

class MailWriterWidget;

/// The open composer windows of the program, in the order they were created. The main
/// window owns one; every window made by MailWriterWidget::createMailWriterWidget joins it
/// and leaves it when destroyed. At program exit it asks once, for all windows together,
/// whether to save the changes of several changed windows (a single changed window asks
/// for itself).
class MailWriterWidgetController : public QObject
{
    Q_OBJECT

public:
    /// Becomes the program's controller (instance()) until it is destroyed.
    explicit MailWriterWidgetController(QObject* parent = nullptr);
    ~MailWriterWidgetController() override;

    /// The controller new composer windows join; null while there is none.
    static MailWriterWidgetController* instance();

    void add(MailWriterWidget* widget);
    void remove(MailWriterWidget* widget);
    int widgetsCount() const;
    int widgetsCountWithChanges() const;
    QList<MailWriterWidget*> widgets() const { return _widgets; }

    /// Keeps the unsaved changes of every window as a draft, without a question, and closes
    /// the windows: for an end of the program that nobody may be watching. Returns how many
    /// windows had changes that could not be stored.
    int keepAllAsDrafts();

public Q_SLOTS:
    void onAboutToQuit();

private:
    QList<MailWriterWidget*> _widgets;
};
