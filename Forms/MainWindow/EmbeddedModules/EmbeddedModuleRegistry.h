#pragma once

// Stand-in of the in-process registry of embeddable modules until the application shell
// provides it: the providers in registration order, the pane that shows one of them.

#include <LibFontAwesome/Glyph.h>

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtWidgets/QWidget>

#include <optional>

/// A module that can be shown beside another module's page.
enum class EmbeddedModule { Calendar = 0, Mail = 1, Tasks = 2 };

/// One embeddable module: its name, glyph and widget.
class EmbeddedModuleProvider
{
public:
    virtual ~EmbeddedModuleProvider() = default;
    virtual QString localizedName() const = 0;
    virtual EmbeddedModule module() const = 0;
    virtual LibFontAwesome::Glyph glyph() const = 0;
    virtual QWidget* widget() = 0;
};

class EmbeddedModuleRegistry : public QObject
{
    Q_OBJECT

public:
    static EmbeddedModuleRegistry* Instance();

    QList<QSharedPointer<EmbeddedModuleProvider>> providers() const { return m_providers; }
    void add(const QSharedPointer<EmbeddedModuleProvider>& provider);
    /// Forgets every provider (tests and shutdown).
    void clear() { m_providers.clear(); }

Q_SIGNALS:
    void added(QSharedPointer<EmbeddedModuleProvider> provider);

private:
    QList<QSharedPointer<EmbeddedModuleProvider>> m_providers;
};

/// The pane that hosts the widget of one embedded module.
class EmbeddedModuleMainWidget : public QWidget
{
    Q_OBJECT

public:
    explicit EmbeddedModuleMainWidget(QWidget* parent = nullptr);

    void setExcludedModule(EmbeddedModule module) { m_excluded = module; }
    std::optional<EmbeddedModule> excludedModule() const { return m_excluded; }
    std::optional<EmbeddedModule> currentModule() const { return m_current; }
    /// Shows the widget of that module's provider in place of the previous one.
    void setCurrentModule(EmbeddedModule module);
    QWidget* currentWidget() const { return m_widget; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::optional<EmbeddedModule> m_excluded;
    std::optional<EmbeddedModule> m_current;
    QPointer<QWidget> m_widget;
};
