#include "WindowSystem.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLibrary>
#if QT_CONFIG(opengl)
#include <QOpenGLContext>
#endif
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <map>
#include <string>

namespace tk {

namespace {

// The compositor's global interfaces are listed through the Wayland client
// library on a connection of our own, found at run time: the toolkit builds
// where no Wayland headers are installed, and Qt 6.4 has no public way to
// hand out its own connection.
class WaylandGlobals {
public:
    static bool Offers(const char* interfaceName) {
        static const WaylandGlobals globals;
        return globals.names_.count(interfaceName) > 0;
    }

private:
    using Display = void;
    using Proxy = void;
    using GlobalHandler = void (*)(void*, Proxy*, std::uint32_t, const char*, std::uint32_t);
    using RemoveHandler = void (*)(void*, Proxy*, std::uint32_t);
    struct RegistryListener {
        GlobalHandler global;
        RemoveHandler globalRemove;
    };

    WaylandGlobals() {
        QLibrary client(QStringLiteral("wayland-client"), 0);
        if (!client.load())
            return;
        using Connect = Display* (*)(const char*);
        using Disconnect = void (*)(Display*);
        using Roundtrip = int (*)(Display*);
        using MarshalConstructor = Proxy* (*)(Proxy*, std::uint32_t, const void*, ...);
        using AddListener = int (*)(Proxy*, void (**)(void), void*);
        using Destroy = void (*)(Proxy*);
        const auto connect = reinterpret_cast<Connect>(client.resolve("wl_display_connect"));
        const auto disconnect = reinterpret_cast<Disconnect>(client.resolve("wl_display_disconnect"));
        const auto roundtrip = reinterpret_cast<Roundtrip>(client.resolve("wl_display_roundtrip"));
        const auto marshal = reinterpret_cast<MarshalConstructor>(client.resolve("wl_proxy_marshal_constructor"));
        const auto addListener = reinterpret_cast<AddListener>(client.resolve("wl_proxy_add_listener"));
        const auto destroy = reinterpret_cast<Destroy>(client.resolve("wl_proxy_destroy"));
        const void* registryInterface = reinterpret_cast<const void*>(client.resolve("wl_registry_interface"));
        if (!connect || !disconnect || !roundtrip || !marshal || !addListener || !destroy || !registryInterface)
            return;
        Display* display = connect(nullptr);
        if (!display)
            return;
        // wl_display.get_registry is the display's request number 1.
        constexpr std::uint32_t kGetRegistry = 1;
        Proxy* registry = marshal(display, kGetRegistry, registryInterface, nullptr);
        if (registry) {
            static const RegistryListener listener{
                [](void* data, Proxy*, std::uint32_t, const char* name, std::uint32_t) {
                    static_cast<WaylandGlobals*>(data)->names_.emplace(name, 0);
                },
                [](void*, Proxy*, std::uint32_t) {}};
            // The listener is a table of function pointers, as the library reads it.
            addListener(registry, reinterpret_cast<void (**)(void)>(const_cast<RegistryListener*>(&listener)), this);
            roundtrip(display);
            destroy(registry);
        }
        disconnect(display);
    }

    std::map<std::string, int> names_;
};

constexpr Qt::WindowStates kCompositorSized = Qt::WindowMaximized | Qt::WindowFullScreen;

bool IsFixedSize(const QWidget* window) {
    return window->minimumSize() == window->maximumSize();
}

// Qt 6.4's own title bar on Wayland offers maximising on every window and
// asks the compositor at once. The compositor then requires the window to
// take its size; a window that keeps its fixed size there is a protocol
// error that ends the program. So the window's size limits are lifted on
// its platform window (the widget keeps its own) for as long as the
// compositor's size holds, and the window is then put back to normal.
class FixedSizeGuard : public QObject {
public:
    explicit FixedSizeGuard(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
        connect(window->windowHandle(), &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
            if (state & kCompositorSized)
                Lift();
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange && window_ && window_->windowHandle() &&
            (window_->windowHandle()->windowStates() & kCompositorSized))
            Lift();
        if (event->type() == QEvent::Resize)
            // Not inside the resize: the platform window is still applying
            // the compositor's configuration.
            QTimer::singleShot(0, this, [this] { lifted_ ? Settle() : KeepOwnSize(); });
        return false;
    }

private:
    // A compositor that leaves the title bar to Qt may size the window by
    // the limits Qt gave before it knew of that bar, which takes the bar out
    // of the window's own client area and cuts off its bottom. Outside the
    // maximised and full-screen states a compositor's size is a suggestion
    // only, and the window takes its own size again.
    void KeepOwnSize() {
        if (!window_ || !window_->windowHandle() || !IsFixedSize(window_))
            return;
        if (window_->windowHandle()->windowStates() & (kCompositorSized | Qt::WindowMinimized))
            return;
        if (window_->size() != window_->minimumSize())
            window_->resize(window_->minimumSize());
    }

    void Lift() {
        if (lifted_ || !window_ || !IsFixedSize(window_))
            return;
        lifted_ = true;
        QWindow* handle = window_->windowHandle();
        handle->setMinimumSize(QSize(0, 0));
        handle->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }

    void Settle() {
        if (!lifted_ || !window_ || !window_->windowHandle())
            return;
        QWindow* handle = window_->windowHandle();
        if (handle->windowStates() & kCompositorSized) {
            if (window_->size() != window_->minimumSize())
                handle->setWindowStates(handle->windowStates() & ~kCompositorSized);
            return;
        }
        if (window_->size() != window_->minimumSize())
            return;
        lifted_ = false;
        handle->setMinimumSize(window_->minimumSize());
        handle->setMaximumSize(window_->maximumSize());
    }

    QPointer<QWidget> window_;
    bool lifted_ = false;
};

class WindowWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const Qt::WindowType type = widget->windowType();
        if ((type != Qt::Window && type != Qt::Dialog) || !widget->windowHandle() ||
            widget->property(kGuarded).toBool())
            return false;
        widget->setProperty(kGuarded, true);
        new FixedSizeGuard(widget);
        return false;
    }

private:
    static constexpr const char* kGuarded = "tkFixedSizeGuard";
};

// mutter takes the text input from a popup menu only after the program has
// destroyed the menu's surface, so the leave event names a surface that is
// no longer there, and Qt's text-input-v3 support, which compares it with
// the surface it had focused, warns on standard error every time a menu
// closes. Qt drops its focus all the same; the warning alone is held back,
// every other message goes on as before.
QtMessageHandler passOnMessage = nullptr;

void DropLeaveFromGoneSurface(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && context.category && qstrcmp(context.category, "qt.qpa.wayland.textinput") == 0 &&
        message.contains(QLatin1String("leave event for surface 0x0")))
        return;
    passOnMessage(type, context, message);
}

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0) && QT_CONFIG(opengl)
// Qt 6.4 on Wayland starts the GL driver only to learn whether it may draw
// its own title bar, although these windows are drawn by the raster engine
// and shown through shared memory; newer Qt no longer asks. Mesa's driver
// keeps some of its memory to the end of the process in its own variables,
// and Qt unloads the driver as the application goes down, so a leak checker
// at exit finds that memory held by nothing and by no module it can name.
// The driver is started at once, as Qt would at the first window, and then
// kept loaded to the end of the process, as every library it links is.
void KeepGlDriverLoaded() {
    QOpenGLContext::supportsThreadedOpenGL();
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QStringList drivers;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype path = line.indexOf('/');
        if (path < 0 || !line.endsWith("_dri.so"))
            continue;
        const QString driver = QString::fromLocal8Bit(line.mid(path));
        if (!drivers.contains(driver))
            drivers.append(driver);
    }
    for (const QString& driver : drivers) {
        QLibrary library(driver);
        library.setLoadHints(QLibrary::PreventUnloadHint);
        library.load();
    }
}
#endif

}  // namespace

QString DesktopEntryName(const QString& exe) {
    return QStringLiteral("org.example.games.") + exe;
}

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool CompositorOffers(const char* interfaceName) {
    return OnWayland() && WaylandGlobals::Offers(interfaceName);
}

void PrepareWindowSystem(const QString& exe) {
    QGuiApplication::setDesktopFileName(DesktopEntryName(exe));
}

void InstallWindowSystem(QApplication& app) {
    if (!OnWayland())
        return;
    app.installEventFilter(new WindowWatch(&app));
    passOnMessage = qInstallMessageHandler(DropLeaveFromGoneSurface);
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0) && QT_CONFIG(opengl)
    KeepGlDriverLoaded();
#endif
}

void BringToFront(QWidget* window) {
    window->raise();
    // Qt asks a Wayland compositor through window activation, and only
    // complains where the compositor has none.
    if (!OnWayland() || CompositorOffers("xdg_activation_v1"))
        window->activateWindow();
}

}  // namespace tk
