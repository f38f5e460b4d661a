// The floor of the cold-start benchmark: a bare Qt widgets program that shows one window
// and reports its first paint the way Maerlune does, then ends (with MAERLUNE_FLOOR_STAY set it
// stays open: the floor of the idle benchmark).

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

void mark(const char* phase)
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "maerlune-startup %s %lld\n", phase,
        static_cast<long long>(now.tv_sec) * 1000000000LL + static_cast<long long>(now.tv_nsec));
    std::fflush(stderr);
}

class Window : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            mark("painted");
            QTimer::singleShot(0, this, [] {
                mark("responding");
                // The idle benchmark keeps the window open and measures it at rest.
                if (qEnvironmentVariableIsEmpty("MAERLUNE_FLOOR_STAY")) {
                    QCoreApplication::quit();
                }
            });
        }
        return QLabel::event(event);
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char** argv)
{
    mark("main");
    QApplication app(argc, argv);
    Window window(QStringLiteral("floor"));
    window.resize(1200, 800);
    window.show();
    mark("shown");
    return QApplication::exec();
}
