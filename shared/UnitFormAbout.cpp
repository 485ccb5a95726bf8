#include "UnitFormAbout.h"

#include "Dialogs.h"
#include "Fonts.h"
#include "Resources.h"
#include "Widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <memory>

QString AboutHomePage() {
    return QStringLiteral(GAMES_HOME_PAGE);
}

QString AboutMailAddress() {
    return QStringLiteral(GAMES_MAIL_ADDRESS);
}

namespace {

struct Place {
    int x;
    int y;
};

// One program's design of the dialog: client-area pixels.
struct AboutDesign {
    int width, height;
    bool centreOverOwner;
    Place image, label1, label2;
    Place label5RightTop;  // right edge and top: the caption ends at a fixed x
    Place homeLink, label6, mailLink, button;
    QRect memo;  // empty when the design has no text on how to play
    const char* title;
    const char* mailCaption;
    QStringList memoLines;
};

// One row a program, as the designs are read side by side.
// clang-format off
AboutDesign DesignOf(AboutProgram program) {
    switch (program) {
    case AboutProgram::Snake:
        return {302, 257, true, {136, 8}, {88, 50}, {127, 70}, {96, 90}, {101, 89}, {8, 114}, {100, 113},
                {208, 224}, QRect(35, 136, 246, 81), "Greedy snake (Simple version)", "Email:",
                {"How to play:", "    Arrow keys to control the snake ",
                 "movement, snake can not hit the wall, their ", "bodies can not be met."}};
    case AboutProgram::Slider:
        return {351, 348, false, {136, 8}, {72, 50}, {127, 70}, {96, 90}, {101, 89}, {8, 114}, {100, 113},
                {256, 304}, QRect(11, 136, 326, 161), "Slider Game (3x3 digit)", "EMail:",
                {"Slider digital game is an interesting puzzle. Form labeled ",
                 "with the number 8 position of the button will be randomly ",
                 "placed (form a total of nine buttons can be placed here), ",
                 "click the button and the space adjacent to the button will ", "be moved to the current vacancy.",
                 "", "Rules of the game is that when the button on the form by  ",
                 "order of a good that is considered complete.", "", "The less moves,the higher your technology."}};
    case AboutProgram::StackfallSimp:
        return {319, 245, false, {136, 8}, {72, 50}, {127, 70}, {96, 90}, {101, 89}, {8, 114}, {100, 113},
                {240, 216}, QRect(51, 136, 246, 72), "Stackfall (Simple version of Stackfall)", "Email:",
                {"Game Control:  ", "  left, right key     move around the box", "  up,Space key   block deformation",
                 "  down key          the whereabouts of the box", ""}};
    case AboutProgram::Tallycard:
        return {364, 179, false, {160, 8}, {96, 58}, {151, 83}, {120, 103}, {125, 102}, {32, 127}, {124, 126},
                {264, 144}, QRect(), "24 points card Game(Stand-alone)", "Email:", {}};
    case AboutProgram::Lighting:
        return {364, 179, false, {160, 8}, {8, 58}, {151, 83}, {120, 103}, {125, 102}, {32, 127}, {124, 126},
                {264, 144}, QRect(), "      Lighting Grid Game (stand-alone free version)", "Email:", {}};
    }
    return DesignOf(AboutProgram::Lighting);
}
// clang-format on

QFont PixelFont(const QString& face, int pixels, bool bold = false, bool underline = false) {
    QFont font = tk::FaceFont(face, pixels);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

// A transparent label sized to its text with its top-left corner at p.
QLabel* MakeLabel(QWidget* parent, const QString& text, Place p, const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->adjustSize();
    label->move(p.x, p.y);
    return label;
}

// A link is a link to a screen reader too: a label it would read as plain
// text ("label"), which says nothing of the Enter that opens it.
class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(TRzURLLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override {
        // The tool tip shows the address the name already says.
        if (kind == QAccessible::Description)
            return Link()->accessibleDescription();
        const QString given = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && given.isEmpty())
            return Link()->text();
        return given;
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.traversed = Link()->Visited();
        return state;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        // Opened once the screen reader has its answer, as a key would.
        if (name == pressAction())
            QMetaObject::invokeMethod(Link(), &TRzURLLabel::Open, Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        return name == pressAction() ? QStringList{QStringLiteral("Return")} : QStringList();
    }

private:
    TRzURLLabel* Link() const { return static_cast<TRzURLLabel*>(widget()); }
};

QAccessibleInterface* LinkFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TRzURLLabel") && object && object->isWidgetType())
        return new LinkAccessible(static_cast<TRzURLLabel*>(object));
    return nullptr;
}

}  // namespace

TRzURLLabel::TRzURLLabel(const QString& caption, const QString& target, QWidget* parent)
    : QLabel(caption, parent), target_(target) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(LinkFactory);
        return true;
    }();
    (void)factoryInstalled;
    setTextFormat(Qt::PlainText);
    setFont(PixelFont(QStringLiteral("Verdana"), 11, false, true));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    // Reached with Tab and opened with Enter or Space, so that a player
    // without a mouse, or with a screen reader, can follow it too.
    setFocusPolicy(Qt::TabFocus);
    UpdateColor();
}

namespace {

// The desktop's opener (xdg-open) tells by its exit status whether anything
// opened the target ("no method available" ends with a failure), but Qt's
// own hand-over reports success as soon as the opener has started. So the
// links' schemes are handed to this object, which runs the opener itself
// and tells the link that asked once the opener has ended well.
class LinkOpener : public QObject {
    Q_OBJECT

public:
    static LinkOpener& Instance() {
        static LinkOpener* opener = [] {
            auto* made = new LinkOpener(QCoreApplication::instance());
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
            for (const QString& scheme : Schemes()) QDesktopServices::setUrlHandler(scheme, made, "OpenUrl");
#endif
            return made;
        }();
        return *opener;
    }

    ~LinkOpener() override {
        for (const QString& scheme : Schemes()) QDesktopServices::unsetUrlHandler(scheme);
    }

    enum class Outcome { Failed, Opened, Waiting };

    // Hands target over. Waiting: the opener runs, and succeeded is called
    // once it has ended well. Otherwise the hand-over answered at once.
    Outcome Open(const QString& target, std::function<void()> succeeded) {
        succeeded_ = std::move(succeeded);
        took_ = false;
        const bool opened = tk::ShellOpen(target);
        succeeded_ = nullptr;
        if (took_)
            return Outcome::Waiting;
        return opened ? Outcome::Opened : Outcome::Failed;
    }

public slots:
    void OpenUrl(const QUrl& url) {
        took_ = true;
        auto* process = new QProcess(this);
        connect(process, &QProcess::finished, this,
                [process, succeeded = succeeded_](int code, QProcess::ExitStatus status) {
                    if (status == QProcess::NormalExit && code == 0 && succeeded)
                        succeeded();
                    process->deleteLater();
                });
        connect(process, &QProcess::errorOccurred, this, [process](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                process->deleteLater();
        });
        process->start(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
    }

private:
    using QObject::QObject;

    static QStringList Schemes() { return {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")}; }

    std::function<void()> succeeded_;
    bool took_ = false;
};

}  // namespace

void TRzURLLabel::Open() {
    // Only the label's own fixed target is ever handed to the desktop.
    QPointer<TRzURLLabel> self(this);
    const auto outcome = LinkOpener::Instance().Open(target_, [self] {
        if (self)
            self->MarkVisited();
    });
    if (outcome == LinkOpener::Outcome::Opened)
        MarkVisited();
}

void TRzURLLabel::MarkVisited() {
    if (visited_)
        return;
    visited_ = true;
    UpdateColor();
}

void TRzURLLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Open();
    QLabel::mouseReleaseEvent(event);
}

void TRzURLLabel::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        !(event->modifiers() & ~Qt::KeypadModifier)) {
        if (!event->isAutoRepeat())
            Open();
        return;
    }
    QLabel::keyPressEvent(event);
}

void TRzURLLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

void TRzURLLabel::UpdateColor() {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, QColor(tk::ToQRgb(visited_ ? VisitedColor : LinkColor)));
    setPalette(pal);
}

TFormAbout::TFormAbout(AboutProgram program, QWidget* owner) : QDialog(owner) {
    const AboutDesign d = DesignOf(program);
    setObjectName(QStringLiteral("FormAbout"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("About"));
    const QFont dialogFont = PixelFont(QStringLiteral("Arial"), 12);
    setFont(dialogFont);
    tk::SetFixedClientSize(this, d.width, d.height);

    iconImage_ = new QLabel(this);
    const tk::Canvas icon = tk::LoadBitmapResource(QStringLiteral("MAINICON"));
    if (!icon.IsEmpty())
        iconImage_->setPixmap(QPixmap::fromImage(icon.Image()));
    iconImage_->setGeometry(d.image.x, d.image.y, 32, 32);

    titleLabel_ = MakeLabel(this, QString::fromUtf8(d.title), d.label1, PixelFont(QStringLiteral("Arial"), 13, true));
    versionLabel_ = MakeLabel(this, QStringLiteral("(Ver 2.0)"), d.label2, dialogFont);
    homePageCaption_ = MakeLabel(this, QStringLiteral("HomePage:"), d.label5RightTop, dialogFont);
    homePageCaption_->move(d.label5RightTop.x - homePageCaption_->width(), d.label5RightTop.y);

    homePageLink_ = new TRzURLLabel(AboutHomePage(), AboutHomePage(), this);
    homePageLink_->setToolTip(AboutHomePage());
    homePageLink_->adjustSize();
    homePageLink_->move(d.homeLink.x, d.homeLink.y);

    mailCaption_ = MakeLabel(this, QString::fromUtf8(d.mailCaption), d.label6, dialogFont);
    mailCaption_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    mailCaption_->setGeometry(d.label6.x, d.label6.y, 88, mailCaption_->height());

    mailLink_ = new TRzURLLabel(AboutMailAddress(), QStringLiteral("mailto:") + AboutMailAddress(), this);
    mailLink_->adjustSize();
    mailLink_->move(d.mailLink.x, d.mailLink.y);

    closeButton_ = new QPushButton(QStringLiteral("Close"), this);
    closeButton_->setGeometry(d.button.x, d.button.y, 75, 25);
    closeButton_->setDefault(true);
    connect(closeButton_, &QPushButton::clicked, this, &TFormAbout::CloseButtonClick);

    if (!d.memo.isEmpty()) {
        memo_ = new QPlainTextEdit(this);
        memo_->setReadOnly(true);
        memo_->setFrameShape(QFrame::Box);
        memo_->setFont(dialogFont);
        memo_->setPlainText(d.memoLines.join(QChar('\n')));
        memo_->setGeometry(d.memo);
        // Each line of the design is one line on screen, never wrapped, with
        // a thin margin so that every design line fits its box whole. A
        // scroll bar shows only for a direction in which the lines do not
        // fit (blank lines at the end hold nothing to scroll to): a memo that
        // wrapped, or showed a bar it does not need, would narrow itself and
        // break or cut lines the box could hold.
        memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
        const int margin = 2;
        memo_->document()->setDocumentMargin(margin);
        const QFontMetrics metrics(dialogFont);
        const int margins = 2 * margin;
        int widest = 0;
        qsizetype rows = 0;
        for (qsizetype i = 0; i < d.memoLines.size(); ++i) {
            widest = std::max(widest, metrics.horizontalAdvance(d.memoLines[i]));
            if (!d.memoLines[i].isEmpty())
                rows = i + 1;
        }
        const QRect inside = memo_->contentsRect();
        memo_->setHorizontalScrollBarPolicy(widest + margins <= inside.width() ? Qt::ScrollBarAlwaysOff
                                                                               : Qt::ScrollBarAsNeeded);
        memo_->setVerticalScrollBarPolicy(
            rows * metrics.lineSpacing() + margins <= inside.height() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
        memo_->setFocusPolicy(Qt::ClickFocus);
    }

    // Every control bears the name it has in the dialog's design.
    iconImage_->setObjectName(QStringLiteral("Image1"));
    titleLabel_->setObjectName(QStringLiteral("Label1"));
    versionLabel_->setObjectName(QStringLiteral("Label2"));
    homePageCaption_->setObjectName(QStringLiteral("Label5"));
    homePageLink_->setObjectName(QStringLiteral("RzURLLabel4"));
    mailCaption_->setObjectName(QStringLiteral("Label6"));
    mailLink_->setObjectName(QStringLiteral("RzURLLabel1"));
    closeButton_->setObjectName(QStringLiteral("Button1"));
    if (memo_)
        memo_->setObjectName(QStringLiteral("memo"));

    // The Close button comes first in the tab order and has the focus.
    setTabOrder(closeButton_, homePageLink_);
    setTabOrder(homePageLink_, mailLink_);
    closeButton_->setFocus();
    closeButton_->setAccessibleDescription(ReadingOrderText());

    if (d.centreOverOwner && owner)
        tk::CenterOver(this, owner->window());
    else
        tk::CenterOnScreen(this);
}

QString TFormAbout::ReadingOrderText() const {
    QStringList parts{titleLabel_->text().trimmed(), versionLabel_->text(),
                      homePageCaption_->text() + QChar(' ') + homePageLink_->text(),
                      mailCaption_->text() + QChar(' ') + mailLink_->text()};
    if (memo_) {
        for (const QString& line : memo_->toPlainText().split(QChar('\n'))) {
            if (!line.trimmed().isEmpty())
                parts << line.simplified();
        }
    }
    return parts.join(QChar('\n'));
}

void TFormAbout::CloseButtonClick() {
    accept();
}

void ShowAboutDialog(QWidget* owner, AboutProgram program) {
    // Nothing of the dialog outlives one showing.
    auto dialog = std::make_unique<TFormAbout>(program, owner);
    dialog->exec();
}

#include "UnitFormAbout.moc"
