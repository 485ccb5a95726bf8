#include "Application.h"

#include "DesktopBehaviour.h"
#include "Dialogs.h"
#include "Resources.h"
#include "StartupProbe.h"
#include "WindowSystem.h"

#include <QApplication>
#include <QDir>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>
#include <vector>

namespace tk {

namespace {

// The size in an icon file's name, icon-<size>.png; 0 for any other name.
int IconFileSize(const QString& file) {
    const QLatin1StringView prefix("icon-");
    const QLatin1StringView suffix(".png");
    if (!file.startsWith(prefix) || !file.endsWith(suffix) || file.size() <= prefix.size() + suffix.size())
        return 0;
    const QStringView digits = QStringView(file).mid(prefix.size(), file.size() - prefix.size() - suffix.size());
    int size = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || size > 100000)
            return 0;
        size = size * 10 + (c.unicode() - '0');
    }
    return size;
}

// The program's icon, decoded one size at a time when a size is first asked
// for. Every program carries six sizes; decoding them all at start-up costs
// more than the rest of the icon handling together, and most are never shown.
class LazyIconEngine : public QIconEngine {
public:
    // source: a resource file, or empty for the bitmap MAINICON.
    // The first source given for a size is the one shown.
    void AddSource(int size, const QString& source) { sources_.emplace(size, source); }
    bool IsEmpty() const { return sources_.empty(); }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int best = BestSize(size);
        return best == 0 ? QSize() : QSize(best, best).boundedTo(size);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const int best = BestSize(size);
        if (best == 0)
            return {};
        QPixmap picture = Decoded(best);
        if (picture.size() != QSize(best, best).boundedTo(size))
            picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode == QIcon::Normal || mode == QIcon::Active)
            return picture;
        // Disabled and selected looks come from the style, as for any icon.
        QIcon plain(picture);
        return plain.pixmap(picture.size(), mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        painter->drawPixmap(rect, picture);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const auto& [size, source] : sources_) sizes.append(QSize(size, size));
        return sizes;
    }

    QIconEngine* clone() const override { return new LazyIconEngine(*this); }
    QString key() const override { return QStringLiteral("tk.lazy"); }

    // How many sizes have been decoded so far; for tests.
    int DecodedCount() const { return static_cast<int>(decoded_.size()); }

private:
    // The smallest carried size that covers the request, else the largest.
    int BestSize(const QSize& request) const {
        if (sources_.empty())
            return 0;
        const int wanted = std::max(request.width(), request.height());
        const auto it = sources_.lower_bound(wanted);
        return it == sources_.end() ? sources_.rbegin()->first : it->first;
    }

    QPixmap Decoded(int size) {
        const auto found = decoded_.find(size);
        if (found != decoded_.end())
            return found->second;
        const QString& source = sources_.at(size);
        QImage image;
        if (source.isEmpty())
            image = LoadBitmapResource(QStringLiteral("MAINICON")).Image();
        else
            image = ReadImage(source);
        const QPixmap picture = QPixmap::fromImage(image);
        decoded_.emplace(size, picture);
        return picture;
    }

    std::map<int, QString> sources_;
    std::map<int, QPixmap> decoded_;
};

// Messages that arrive while the platform layer starts are held back: when
// it fails, one plain line made from them replaces them all.
QtMessageHandler previousHandler = nullptr;
QString startingTitle;

struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray category;
    QString text;
};
std::vector<HeldMessage> heldMessages;

void HoldWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        QStringList reasons;
        for (const HeldMessage& held : heldMessages) reasons.append(held.text);
        reasons.append(message);
        const QByteArray line = StartFailureMessage(startingTitle, reasons).toLocal8Bit();
        std::fprintf(stderr, "%s\n", line.constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    // The context points at strings that need not outlive this call.
    heldMessages.push_back({type, QByteArray(context.file ? context.file : ""), context.line,
                            QByteArray(context.category ? context.category : ""), message});
}

void ReleaseHeldMessages() {
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& held : heldMessages) {
        const QMessageLogContext context(held.file.constData(), held.line, nullptr, held.category.constData());
        qt_message_output(held.type, context, held.text);
    }
    heldMessages.clear();
}

// The status exec() returned, for a process that must end without Qt's
// takedown.
std::atomic<int> execStatus{0};

// How long the takedown of a Wayland connection may take before the process
// ends without it; it takes a few milliseconds when it does not hang.
constexpr auto kTakedownLimit = std::chrono::seconds(1);

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

Application::~Application() {
    if (!OnWayland())
        return;
    // The windows are gone by now; all that is left is the connection. A
    // takedown that ends lets main return, which ends this thread with it.
    std::thread([] {
        std::this_thread::sleep_for(kTakedownLimit);
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(execStatus.load());
    }).detach();
}

int Application::exec() {
    const int status = QApplication::exec();
    execStatus.store(status);
    return status;
}

QString StartFailureMessage(const QString& title, const QStringList& reasons) {
    // Qt's verdict ("no Qt platform plugin could be initialized") and its
    // list of plugins say nothing the earlier messages do not; its first
    // line stands in only where it is all there is.
    QStringList said;
    for (qsizetype i = 0; i < reasons.size(); ++i) {
        QString first = reasons[i].section(QLatin1Char('\n'), 0, 0).trimmed();
        if (first.endsWith(QLatin1Char('.')))
            first.chop(1);
        if (!first.isEmpty() && (i + 1 < reasons.size() || said.isEmpty()))
            said.append(first);
    }
    const QString why =
        said.isEmpty() ? QStringLiteral("the window system could not be reached") : said.join(QStringLiteral("; "));
    QString what;
    if (why.contains(QLatin1String("Could not find the Qt platform plugin")))
        what = QStringLiteral("install the missing Qt platform plugin (for Wayland, the package qt6-wayland), or ");
    what += QStringLiteral(
        "set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to a running display, or QT_QPA_PLATFORM to a "
        "platform that is there (e.g. xcb, wayland, offscreen)");
    return QStringLiteral("%1: cannot open a window: %2. To play, %3.").arg(title, why, what);
}

std::unique_ptr<Application> CreateApplication(int& argc, char** argv, const QString& title) {
    startingTitle = title;
    PrepareWindowSystem(title);
    previousHandler = qInstallMessageHandler(HoldWhileStarting);
    auto app = std::unique_ptr<Application>(new Application(argc, argv));
    ReleaseHeldMessages();
    StartApplication(title);
    InstallDesktopBehaviour(*app);
    InstallWindowSystem(*app);
    InstallStartupProbe();
    return app;
}

void StartApplication(const QString& title) {
    SetApplicationTitle(title);
    auto engine = std::make_unique<LazyIconEngine>();
    const QString mainIcon = BitmapResourcePath(QStringLiteral("MAINICON"));
    if (!mainIcon.isEmpty()) {
        // Only the bitmap's header is read here, for its size.
        const QSize size = ReadImageSize(mainIcon);
        if (size.isValid())
            engine->AddSource(std::max(size.width(), size.height()), QString());
    }
    // The larger sizes drawn for the desktop, where the program carries them,
    // named icon-<size>.png.
    const QDir icons(QStringLiteral(":/icons"));
    // Filtered by hand: a name filter would compile a regular expression.
    for (const QString& file : icons.entryList(QDir::Files)) {
        const int size = IconFileSize(file);
        if (size > 0)
            engine->AddSource(size, icons.filePath(file));
    }
    if (!engine->IsEmpty())
        QApplication::setWindowIcon(QIcon(engine.release()));
}

}  // namespace tk
