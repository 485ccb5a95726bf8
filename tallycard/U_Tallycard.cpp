#include "U_Tallycard.h"

#include "Accessibility.h"
#include "Dialogs.h"
#include "ExpressionBox.h"
#include "Fonts.h"
#include "Keys.h"
#include "Random.h"
#include "U_help.h"
#include "UnitFormAbout.h"
#include "Widgets.h"
#include "WindowSystem.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStringList>
#include <QValidator>

#include <climits>
#include <cmath>

namespace {

constexpr int ClientWidth = 647;
constexpr int ClientHeight = 338;
constexpr int CardBack = 100;

// The counter's face is a bitmap font of the original platform; where it is
// missing its TrueType successor or a metric twin of Arial stands in, and
// failing those any sans-serif face.
QFont CounterFont() {
    QFont font;
    font.setFamilies(tk::InstalledFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                                            QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(13);
    font.setBold(true);
    // The counter shows digits alone, which every one of those faces has: no
    // other face need be looked up to stand in for missing characters.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

// Alt with a character key is a menu key, not typing (Ctrl+Alt is AltGr,
// which types). One that no menu command takes types nothing either.
bool IsMenuKey(const QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    return !event->text().isEmpty() && (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier);
}

// Whether a key event arrives as a typed character, as a character message
// would: navigation keys and Delete do not, Ctrl with a letter does (as its
// control code).
bool IsTypedCharacter(const QKeyEvent* event) {
    if (event->text().isEmpty() || IsMenuKey(event))
        return false;
    switch (event->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Delete: return false;
        default: return true;
    }
}

// Refuses an edit that would make the expression longer than the box takes,
// whole: the edit box would otherwise cut a pasted text at its length limit,
// and a cut expression can be worth something else entirely.
class TExpressionLength : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override { return tally::BoxTakes(input.size()) ? Acceptable : Invalid; }
};

// What a screen reader says of a card: the rank and the suit its picture
// shows, so that the player hears the card before its place.
QString CardName(std::int32_t rank) {
    static const char* const names[] = {"Ace of hearts",    "Two of spades", "Three of spades", "Four of diamonds",
                                        "Five of hearts",   "Six of clubs",  "Seven of hearts", "Eight of clubs",
                                        "Nine of diamonds", "Ten of clubs",  "Jack of clubs",   "Queen of diamonds",
                                        "King of diamonds"};
    if (rank < 1 || rank > 13)
        return QStringLiteral("Face-down card");
    return QString::fromLatin1(names[rank - 1]);
}

// Where a card lies, counted from the left as the player sees the table, and
// what it counts for in an expression.
QString CardDescription(int fromLeft, std::int32_t rank) {
    const QString place = QStringLiteral("Card %1 from the left").arg(fromLeft);
    if (rank < 1 || rank > 13)
        return place;
    return place + QStringLiteral(", counts as %1").arg(rank > 10 ? 1 : rank);
}

// A caption as a screen reader speaks it: without the accelerator marks.
QString WithoutAccelerators(const QString& caption) {
    QString spoken;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        spoken += caption[i];
    }
    return spoken;
}

class CardAccessible : public QAccessibleWidget {
public:
    explicit CardAccessible(QWidget* card) : QAccessibleWidget(card, QAccessible::Graphic) {}
};

class QueuedPressButtonAccessible : public QAccessibleWidget {
public:
    explicit QueuedPressButtonAccessible(QPushButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && Button()->accessibleName().isEmpty())
            return WithoutAccelerators(Button()->text());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = Button()->isDown();
        state.defaultButton = Button()->isDefault();
        return state;
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& name) override {
        if (name == pressAction())
            QMetaObject::invokeMethod(Button(), &QAbstractButton::click, Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(name);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == pressAction())
            return {QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(name);
    }

private:
    QPushButton* Button() const { return static_cast<QPushButton*>(widget()); }
};

// The expression box as screen readers read it. Qt's own reading of a line
// edit reports every attribute run as empty, and a screen reader that joins
// the runs it is given and reads up to the end of the last one stops one
// character short of the whole. And Qt's search for the word or sentence at
// the very end of a text never returns, which would hang the game the first
// time a screen reader asked for it. Both are answered here.
class ExpressionBoxAccessible : public QAccessibleWidget,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface {
public:
    explicit ExpressionBoxAccessible(TExpressionEdit* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Value: return Box()->text();
            case QAccessible::Description: {
                QString description = Box()->accessibleDescription();
                if (Box()->counter)
                    description += QStringLiteral(" Use time(s): %1.").arg(Box()->counter->text());
                return description;
            }
            default: return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !Box()->isReadOnly();
        state.readOnly = Box()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    // Text.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !Box()->hasSelectedText())
            return;
        *startOffset = int(Box()->selectionStart());
        *endOffset = *startOffset + int(Box()->selectionLength());
    }
    int selectionCount() const override { return Box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0)
            Box()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0)
            Box()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return int(Box()->cursorPosition()); }
    void setCursorPosition(int position) override { Box()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override {
        const QString all = Box()->text();
        if (startOffset < 0 || startOffset > endOffset || startOffset > all.size())
            return {};
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(Box()->text().size()); }
    QRect characterRect(int offset) const override {
        const QString all = Box()->text();
        if (offset < 0 || offset >= all.size())
            return {};
        const QFontMetrics metrics = Box()->fontMetrics();
        const QRect contents = Box()->contentsRect();
        const int x = contents.left() + 2 + metrics.horizontalAdvance(all.left(offset));
        const QRect local(x, contents.top() + (contents.height() - metrics.height()) / 2,
                          metrics.horizontalAdvance(all.at(offset)), metrics.height());
        return QRect(Box()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return int(Box()->cursorPositionAt(Box()->mapFromGlobal(point)));
    }
    void scrollToSubstring(int startIndex, int) override { Box()->setCursorPosition(startIndex); }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        // One run over the whole text, which has one font throughout.
        *startOffset = 0;
        *endOffset = characterCount();
        if (offset < 0 || offset > *endOffset)
            *startOffset = *endOffset = -1;
        return {};
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override {
        return QAccessibleTextInterface::textAtOffset(WithinText(offset, boundaryType), boundaryType, startOffset,
                                                      endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override {
        return QAccessibleTextInterface::textBeforeOffset(offset == -2 ? cursorPosition() : offset, boundaryType,
                                                          startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override {
        return QAccessibleTextInterface::textAfterOffset(offset == -2 ? cursorPosition() : offset, boundaryType,
                                                         startOffset, endOffset);
    }

    // Editable text.
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        QString all = Box()->text();
        if (startOffset < 0 || startOffset > endOffset || endOffset > all.size())
            return;
        all.replace(startOffset, endOffset - startOffset, text);
        Box()->setText(all);
    }

private:
    TExpressionEdit* Box() const { return static_cast<TExpressionEdit*>(widget()); }

    // Where a word, sentence or line is looked for: the end of the text
    // belongs to the last one, and -2 is the caret.
    int WithinText(int offset, QAccessible::TextBoundaryType boundaryType) const {
        if (offset == -2)
            offset = cursorPosition();
        const int count = characterCount();
        if (boundaryType != QAccessible::CharBoundary && count > 0 && offset >= count)
            offset = count - 1;
        return offset;
    }
};

QAccessibleInterface* TallycardAccessibleFactory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("TExpressionEdit"))
        return new ExpressionBoxAccessible(static_cast<TExpressionEdit*>(object));
    if (className == QLatin1String("TCardImage"))
        return new CardAccessible(static_cast<QWidget*>(object));
    if (className == QLatin1String("TQueuedPressButton"))
        return new QueuedPressButtonAccessible(static_cast<QPushButton*>(object));
    return nullptr;
}

}  // namespace

TCardImage::TCardImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    picture.SetOnChange([this] { update(); });
}

void TCardImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const tk::Canvas& bitmap = picture.Bitmap();
    if (bitmap.IsEmpty()) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    // The pictures are drawn at half the slot's size; smoothing keeps their
    // lines even when stretched almost twofold. On a high-density screen each
    // picture pixel covers four or more device pixels, and whole-pixel
    // stretching keeps the cards sharp there.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, devicePixelRatioF() < 2.0);
    painter.drawImage(rect(), bitmap.Image());
}

TFrm_Point::TFrm_Point(QWidget* parent) : QMainWindow(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(TallycardAccessibleFactory);
        return true;
    }();
    (void)factoryInstalled;
    BuildDesign();
    secondsTimer_.SetEnabled(false);
    secondsTimer_.SetInterval(1000);
    secondsTimer_.SetOnTimer([this] { Tim_PointTimer(); });
    FormCreate();

    rulesWindow_ = std::make_unique<TFrm_Help>();
    // Closing the rules alone hides them; closing the table ends the program
    // even while the rules are open.
    rulesWindow_->setAttribute(Qt::WA_QuitOnClose, false);
}

TFrm_Point::~TFrm_Point() {
    secondsTimer_.SetEnabled(false);
}

void TFrm_Point::BuildDesign() {
    setObjectName(QStringLiteral("Frm_Point"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(tk::FaceFont(QStringLiteral("Arial"), 12));

    auto* client = new QWidget(this);
    client->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(client);

    // Card 1 lies rightmost; each next card one slot further left.
    for (int card = 1; card <= 4; ++card) {
        auto* image = new TCardImage(client);
        image->setObjectName(QStringLiteral("Image%1").arg(card));
        image->setGeometry(493 - 160 * (card - 1), 6, 140, 190);
        cardImages_[std::size_t(card) - 1] = image;
    }

    expressionBox_ = new TExpressionEdit(client);
    expressionBox_->setObjectName(QStringLiteral("E_Point"));
    expressionBox_->setGeometry(165, 247, 308, 23);
    expressionBox_->installEventFilter(this);
    expressionBox_->setAccessibleDescription(
        QStringLiteral("An arithmetic expression with the four card values that makes 24; Enter calculates it."));
    expressionBox_->setMaxLength(INT_MAX);
    expressionBox_->setValidator(new TExpressionLength(expressionBox_));
    // The box is in the middle of an edit when it refuses one; the message
    // waits until the edit has been undone.
    connect(expressionBox_, &QLineEdit::inputRejected, this, &TFrm_Point::ExpressionTooLong, Qt::QueuedConnection);
    // Enter reaches Calculate through the box's key-down handler only, so no
    // button may take it as a default button.
    calculateButton_ = new TQueuedPressButton(client);
    calculateButton_->setObjectName(QStringLiteral("Btn_Calc"));
    calculateButton_->setGeometry(286, 280, 99, 25);
    calculateButton_->setEnabled(false);
    calculateButton_->setAutoDefault(false);
    calculateButton_->setAccessibleDescription(
        QStringLiteral("Checks whether the expression makes 24 with the dealt cards"));
    connect(calculateButton_, &QPushButton::clicked, this, [this] { Btn_CalcClick(); });

    mainMenu_ = menuBar();
    mainMenu_->setObjectName(QStringLiteral("Menu_Point"));
    rulesAction_ = new QAction(this);
    rulesAction_->setObjectName(QStringLiteral("N_GameRu"));
    rulesAction_->setShortcut(QKeySequence(Qt::Key_F1));
    connect(rulesAction_, &QAction::triggered, this, [this] { N_GameRuClick(); });
    startAction_ = new QAction(this);
    startAction_->setObjectName(QStringLiteral("N_Start"));
    startAction_->setShortcut(QKeySequence(Qt::Key_F2));
    connect(startAction_, &QAction::triggered, this, [this] { N_StartClick(); });
    aboutAction_ = new QAction(this);
    aboutAction_->setObjectName(QStringLiteral("N_About"));
    connect(aboutAction_, &QAction::triggered, this, [this] { N_AboutClick(); });
    mainMenu_->addAction(rulesAction_);
    mainMenu_->addAction(startAction_);
    mainMenu_->addAction(aboutAction_);

    timeCaptionLabel_ = new QLabel(client);
    timeCaptionLabel_->setObjectName(QStringLiteral("Label1"));
    timeCaptionLabel_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    expressionCaptionLabel_ = new QLabel(client);
    expressionCaptionLabel_->setObjectName(QStringLiteral("Label2"));
    expressionCaptionLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    secondsLabel_ = new QLabel(QStringLiteral("0"), client);
    secondsLabel_->setObjectName(QStringLiteral("Lab_Time"));
    secondsLabel_->setFont(CounterFont());
    secondsLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    secondsLabel_->setGeometry(114, 315, 160, 13);
    secondsLabel_->setAccessibleDescription(QStringLiteral("Seconds since the cards were dealt"));
    expressionBox_->counter = secondsLabel_;
    // Each caption names what it stands by, so a screen reader names the box
    // by its caption and reads the count with its caption.
    expressionCaptionLabel_->setBuddy(expressionBox_);
    timeCaptionLabel_->setBuddy(secondsLabel_);

    startButton_ = new TQueuedPressButton(client);
    startButton_->setObjectName(QStringLiteral("But_ReSet"));
    startButton_->setGeometry(540, 312, 106, 25);
    startButton_->setAutoDefault(false);
    startButton_->setAccessibleDescription(QStringLiteral("Deals four new cards"));
    connect(startButton_, &QPushButton::clicked, this, [this] { But_ReSetClick(); });

    setTabOrder(expressionBox_, calculateButton_);
    setTabOrder(calculateButton_, startButton_);
    expressionBox_->setFocus();

    // The client area keeps its design size; the menu bar sits above it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TFrm_Point::FormCreate() {
    for (int card = 1; card <= 4; ++card) ShowCard(card, 0);
    SetEnglishCaptions();
}

void TFrm_Point::SetEnglishCaptions() {
    setWindowTitle(QStringLiteral("24 points card Game(Stand-alone)"));
    timeCaptionLabel_->setText(QStringLiteral("Use time(s):"));
    expressionCaptionLabel_->setText(QStringLiteral("Enter mathematical expression:"));
    calculateButton_->setText(QStringLiteral("Calculate"));
    startButton_->setText(QStringLiteral("Start Game"));
    rulesAction_->setText(QStringLiteral("Rules of the game(F1)"));
    startAction_->setText(QStringLiteral("Start Game(F2)"));
    aboutAction_->setText(QStringLiteral("About(&A)"));

    // Both captions size themselves to their text; the time caption keeps its
    // right edge.
    const int timeWidth = timeCaptionLabel_->fontMetrics().horizontalAdvance(timeCaptionLabel_->text());
    timeCaptionLabel_->setGeometry(113 - timeWidth, 312, timeWidth, 15);
    const int expressionWidth =
        expressionCaptionLabel_->fontMetrics().horizontalAdvance(expressionCaptionLabel_->text());
    expressionCaptionLabel_->setGeometry(166, 224, expressionWidth, 15);
}

void TFrm_Point::ShowCard(int card, std::int32_t rank) {
    TCardImage* image = cardImages_[std::size_t(card) - 1];
    if (rank == 0 && cardBack_.IsEmpty())
        cardBack_ = tk::LoadBitmapResource(CardBack);
    image->picture.Assign(rank == 0 ? cardBack_ : tk::LoadBitmapResource(CardBack + rank));
    image->setAccessibleName(CardName(rank));
    image->setAccessibleDescription(CardDescription(5 - card, rank));
}

std::string TFrm_Point::ExpressionText() const {
    return tally::BoxTextToBytes(expressionBox_->text());
}

void TFrm_Point::N_StartClick() {
    timeCount_ = 0;
    calculateButton_->setEnabled(true);
    secondsTimer_.SetEnabled(true);
    tk::Random::Randomize();
    cardValues_.assign(4, 0);
    for (std::int32_t& value : cardValues_) value = tk::Random::Next(13) + 1;
    for (int card = 1; card <= 4; ++card) ShowCard(card, cardValues_[std::size_t(card) - 1]);
    // The next thing typed is the expression for these cards, whichever
    // control dealt them.
    expressionBox_->setFocus();
    AnnounceCards();
}

void TFrm_Point::AnnounceCards() {
    QStringList cards;
    for (int card = 4; card >= 1; --card) cards << CardName(cardValues_[std::size_t(card) - 1]);
    tk::Announce(this, QStringLiteral("Cards dealt: %1.").arg(cards.join(QStringLiteral(", "))));
}

void TFrm_Point::But_ReSetClick() {
    // Renamed after the deal, whose caret move takes the focus from the
    // button first: the screen reader then hears the new name once, from the
    // announcement, and not also as the focused button's change of name.
    N_StartClick();
    const QString resume = QStringLiteral("Resume");
    if (startButton_->text() != resume) {
        startButton_->setText(resume);
        startAction_->setText(resume);
        tk::Announce(this, QStringLiteral("Start Game is now Resume."));
    }
    expressionBox_->clear();
}

void TFrm_Point::Tim_PointTimer() {
    ++timeCount_;
    secondsLabel_->setText(QString::number(timeCount_));
}

bool TFrm_Point::isInputValid() {
    return tally::isInputValid(ExpressionText(), cardValues_);
}

void TFrm_Point::Btn_CalcClick() {
    if (expressionBox_->text().isEmpty()) {
        tk::MessageBox(this, QStringLiteral("Please enter a mathematical expression!"), QStringLiteral("Information"),
                       tk::MsgIcon::Information, tk::MsgButtons::Ok);
        return;
    }
    secondsTimer_.SetEnabled(false);

    // Every failure of the check or the evaluation ends here, in one report.
    bool valid = false;
    std::int32_t value = 0;
    bool failed = false;
    try {
        valid = isInputValid();
        if (valid)
            value = tally::TotalCompute(ExpressionText());
    } catch (const tally::EExpressionError&) {
        failed = true;
    }

    if (failed) {
        tk::MessageBox(this, QStringLiteral("Your input is wrong"), QStringLiteral("Error"), tk::MsgIcon::Warning,
                       tk::MsgButtons::Ok);
        secondsTimer_.SetEnabled(true);
    } else if (!valid) {
        tk::MessageBox(this, QStringLiteral("Please enter the number of poker!"), QStringLiteral("Error"),
                       tk::MsgIcon::Error, tk::MsgButtons::Ok);
        secondsTimer_.SetEnabled(true);
    } else if (std::abs(double(value) - 24.0) < 0.001) {
        tk::MessageBox(this, QStringLiteral("Success!"), QStringLiteral("Correct"), tk::MsgIcon::Information,
                       tk::MsgButtons::Ok);
        N_StartClick();
        expressionBox_->clear();
    } else {
        tk::MessageBox(this,
                       QStringLiteral("The expression you entered the calculation results") +
                           QString::fromStdString(tally::IntToStr(value)) + QStringLiteral("!"),
                       QStringLiteral("Error"), tk::MsgIcon::Error, tk::MsgButtons::Ok);
        secondsTimer_.SetEnabled(true);
    }
}

void TFrm_Point::FormCloseQuery(QObject*, bool& canClose) {
    canClose = tk::MessageBox(this, QStringLiteral("Do you want to quit the game?"), QStringLiteral("Question"),
                              tk::MsgIcon::Question, tk::MsgButtons::OkCancel) == tk::mrOk;
}

void TFrm_Point::N_GameRuClick() {
    rulesWindow_->show();
    tk::BringToFront(rulesWindow_.get());
}

void TFrm_Point::N_AboutClick() {
    ShowAboutDialog(this, AboutProgram::Tallycard);
}

void TFrm_Point::E_PointKeyPress(QObject*, char32_t& key) {
    // Before the first deal the box takes anything.
    if (tally::KeyFilterAccepts(calculateButton_->isEnabled(), key))
        return;
    // An English voice cannot say the Chinese: the screen reader gets its rendering.
    tk::MessageBox(this, QStringLiteral("请输入合法字符!"), QStringLiteral("系统提示"), tk::MsgIcon::Warning,
                   tk::MsgButtons::Ok, QStringLiteral("System notice. Please enter valid characters!"));
    key = 0;
}

bool TFrm_Point::FilterTypedText(const QString& text) {
    // Each character passes the filter, and one refused character refuses
    // them all. A character outside the BMP is one character: the player
    // typed one and hears of it once.
    bool refused = false;
    for (char32_t key : text.toUcs4()) {
        E_PointKeyPress(expressionBox_, key);
        refused = refused || key == 0;
    }
    return !refused;
}

void TFrm_Point::ExpressionTooLong() {
    tk::MessageBox(this,
                   QStringLiteral("The expression is too long: the box takes at most %1 characters.")
                       .arg(tally::LongestExpression),
                   QStringLiteral("Error"), tk::MsgIcon::Warning, tk::MsgButtons::Ok);
}

void TFrm_Point::E_PointKeyDown(QObject*, int key, Qt::KeyboardModifiers) {
    if (key == tk::VK_RETURN && !expressionBox_->text().isEmpty() && calculateButton_->isEnabled())
        Btn_CalcClick();
}

void TFrm_Point::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    FormCloseQuery(this, canClose);
    if (canClose)
        event->accept();
    else
        event->ignore();
}

bool TFrm_Point::eventFilter(QObject* watched, QEvent* event) {
    if (watched == expressionBox_ && event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        // Key-down comes before the character it types, as on the original platform.
        E_PointKeyDown(expressionBox_, tk::VirtualKeyOf(keyEvent), keyEvent->modifiers());
        if (IsMenuKey(keyEvent))
            return true;
        if (IsTypedCharacter(keyEvent) && !FilterTypedText(keyEvent->text()))
            return true;
    }
    // Dead keys, compose sequences and input methods type through a commit
    // of text instead of a key's character; that text is typed all the same.
    // A refused commit is dropped and the rest of the event kept: the input
    // method's own state (its pre-edit) must still reach the box.
    if (watched == expressionBox_ && event->type() == QEvent::InputMethod) {
        auto* inputEvent = static_cast<QInputMethodEvent*>(event);
        if (!inputEvent->commitString().isEmpty() && !FilterTypedText(inputEvent->commitString()))
            inputEvent->setCommitString(QString());
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFrm_Point::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!centered_) {
        centered_ = true;
        tk::CenterOnScreen(this);
    }
}
