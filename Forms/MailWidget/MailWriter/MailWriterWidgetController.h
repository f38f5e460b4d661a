#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>

#include <functional>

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
    /// The same once the files that windows are still uploading have reached the
    /// server (or failed), so that the drafts keep them; after @p patienceMs the windows are
    /// kept without the files still on their way. Then calls @p done with the number
    /// keepAllAsDrafts() returned; at once when nothing is uploading. A second call while
    /// one waits ends the wait now.
    void keepAllAsDraftsOnceUploaded(int patienceMs, std::function<void(int lost)> done);

public Q_SLOTS:
    void onAboutToQuit();

private:
    bool changedWindowUploads() const;
    void endUploadWait();

    QList<MailWriterWidget*> _widgets;
    /// While keepAllAsDraftsOnceUploaded() waits: what it calls at the end, and the object
    /// its connections and its timer hang on.
    QList<std::function<void(int)>> _uploadWaitDone;
    QObject* _uploadWait = nullptr;
};
