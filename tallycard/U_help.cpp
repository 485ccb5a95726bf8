#include "U_help.h"

#include "Fonts.h"
#include "Widgets.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int ClientWidth = 454;
constexpr int ClientHeight = 348;
// The memo ends at 304 and the button spans 308 to 333, inside the client height of 348; change
// these together with the button's rectangle.
constexpr int MemoHeight = 304;

QPlainTextEdit* MakeMemo(QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setGeometry(0, 0, ClientWidth, MemoHeight);
    memo->setReadOnly(true);
    // Without wrapping, each entry of the rule lists stays one line on screen, which is why long
    // sentences are split by hand there.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    return memo;
}

}  // namespace

TFrm_Help::TFrm_Help(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Frm_Help"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(tk::FaceFont(QStringLiteral("Arial"), 12));
    tk::SetFixedClientSize(this, ClientWidth, ClientHeight);

    chineseRulesMemo_ = MakeMemo(this);
    chineseRulesMemo_->setObjectName(QStringLiteral("Memo1"));
    closeButton_ = new QPushButton(this);
    closeButton_->setObjectName(QStringLiteral("Button1"));
    closeButton_->setGeometry(184, 308, 75, 25);
    connect(closeButton_, &QPushButton::clicked, this, [this] { CloseButtonClick(); });
    englishRulesMemo_ = MakeMemo(this);
    englishRulesMemo_->setObjectName(QStringLiteral("Memo2"));
    englishRulesMemo_->setTabChangesFocus(true);
    // A caret that the arrow keys move, so that the screen reader reads the
    // rules line by line; the text stays read-only.
    englishRulesMemo_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    englishRulesMemo_->setAccessibleName(QStringLiteral("Rules"));

    FormCreate();
    tk::CenterOnScreen(this);
}

QStringList TFrm_Help::ChineseRules() {
    return {QStringLiteral("1. 点击“开始游戏”，游戏开始，系统发出四张牌。"),
            QStringLiteral("2. 用这四张牌的点数，只用 + - × ÷ 和括号，"),
            QStringLiteral("   算出结果 24。J、Q、K、A 都算作 1。"),
            QStringLiteral("   在文本框中写出算式，然后点击“计算”按钮。"),
            QString(),
            QStringLiteral("3. 系统计算结果，告诉您对还是错。"),
            QStringLiteral("   错了可以重新输入算式，直到算式正确为止。")};
}

QStringList TFrm_Help::EnglishRules() {
    return {QStringLiteral("1. Click \"Start Game\", the game started, the system will send four cards."),
            QStringLiteral("2.Require the user to use the number of poker shows, Just use + - x ÷  "),
            QStringLiteral("   to calculate the result 24.you can use ()).  JQKA counted as 1."),
            QStringLiteral("   And written expression in the text box, then click the \"Calculate\" button."),
            QStringLiteral("  "),
            QStringLiteral("3. Then system will calculate the results, telling the user is right or wrong."),
            QStringLiteral("   If wrong, you can re-enter the new expression. Repeat the previous step. "),
            QStringLiteral("   Until your expression is correct, then the system will count on the "),
            QStringLiteral("   Congratulations!")};
}

void TFrm_Help::FormCreate() {
    closeButton_->setText(QStringLiteral("Close"));
    setWindowTitle(QStringLiteral("Rules of the game"));
    chineseRulesMemo_->hide();
    englishRulesMemo_->show();
    // Close has the focus when the window opens, and the screen reader reads
    // the focus's description then: it holds the rules, so that they are
    // heard at once; Tab goes on to the memo, to read them line by line.
    closeButton_->setAccessibleDescription(SpokenRules());
}

QString TFrm_Help::SpokenRules() {
    QStringList lines;
    for (const QString& line : EnglishRules()) {
        if (!line.trimmed().isEmpty())
            lines << line.simplified();
    }
    return lines.join(QChar('\n'));
}

void TFrm_Help::setVisible(bool visible) {
    // Laying out the memos loads their fonts, the CJK one among them, which
    // costs megabytes; most players never open the rules, so the texts are
    // set only when the window first shows.
    if (visible && !textsSet_) {
        textsSet_ = true;
        chineseRulesMemo_->setPlainText(ChineseRules().join(QChar('\n')));
        englishRulesMemo_->setPlainText(EnglishRules().join(QChar('\n')));
    }
    // Comes last, so that the texts are in place before the window appears.
    QWidget::setVisible(visible);
}

// For this secondary window closing means hiding: it keeps its text for the
// next showing.
void TFrm_Help::CloseButtonClick() {
    close();
}
