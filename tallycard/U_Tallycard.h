#pragma once

#include "Expression.h"
#include "Resources.h"
#include "Timer.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenuBar;
class TFrm_Help;

// A card slot: shows its picture stretched to the slot's size.
class TCardImage : public QWidget {
    Q_OBJECT
public:
    explicit TCardImage(QWidget* parent = nullptr);
    tk::Picture picture;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A push button whose press by a screen reader runs after the reader has its
// answer: a press that opens a modal box would otherwise hold the reader until
// the box is closed.
class TQueuedPressButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};

// The expression box. A class of its own so that screen readers get its own
// description: Qt's reading of a line edit gives the text's attribute runs no
// length, which makes a screen reader leave the last character unread, and
// asking for the word at the end of the text never returns.
class TExpressionEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    // The seconds counter, read out with the box's description so that the
    // player can hear it whenever the box has the focus; not owned.
    QLabel* counter = nullptr;
};

// The card table: four cards, the expression box and the seconds counter.
class TFrm_Point : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrm_Point(QWidget* parent = nullptr);
    ~TFrm_Point() override;

    // The window's test seam: tests run the seconds counter's ticks by hand
    // and see whether it runs while a box is open, which no control shows.
    tk::Timer& SecondsTimer() { return secondsTimer_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void N_StartClick();
    void But_ReSetClick();
    void Tim_PointTimer();
    void Btn_CalcClick();
    void FormCloseQuery(QObject* sender, bool& canClose);
    void N_GameRuClick();
    void N_AboutClick();
    // key is the typed character, a whole code point; setting it to 0
    // discards the keystroke.
    void E_PointKeyPress(QObject* sender, char32_t& key);
    void E_PointKeyDown(QObject* sender, int key, Qt::KeyboardModifiers shift);

    // Whether the numbers of the expression are dealt card values.
    bool isInputValid();
    // The expression box's text as the single-byte text the checks read.
    std::string ExpressionText() const;

    void SetEnglishCaptions();
    void BuildDesign();
    // Shows a card's picture and tells a screen reader what it is; rank 0 is
    // the back.
    void ShowCard(int card, std::int32_t rank);
    // Tells a screen reader which cards lie on the table, left to right.
    void AnnounceCards();
    // Tells the player that an edit was refused because the expression
    // would grow longer than the box takes.
    void ExpressionTooLong();
    // Runs every character of a typed text through the key filter; false
    // when the filter refused one, and with it the whole text.
    bool FilterTypedText(const QString& text);

    // Card 1 (rightmost) to card 4 (leftmost): card i lies in cardImages_[i - 1].
    std::array<TCardImage*, 4> cardImages_{};
    TExpressionEdit* expressionBox_ = nullptr;
    QPushButton* calculateButton_ = nullptr;
    QMenuBar* mainMenu_ = nullptr;
    QAction* startAction_ = nullptr;
    QAction* rulesAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QLabel* timeCaptionLabel_ = nullptr;
    QLabel* expressionCaptionLabel_ = nullptr;
    QLabel* secondsLabel_ = nullptr;
    tk::Timer secondsTimer_;
    QPushButton* startButton_ = nullptr;

    // The dealt ranks, 1 to 13 (court cards become 1 once checked); empty
    // until the first deal.
    std::vector<std::int32_t> cardValues_;
    // Seconds since the last deal.
    std::int32_t timeCount_ = 0;

    std::unique_ptr<TFrm_Help> rulesWindow_;
    bool centered_ = false;
    // The back, read once for the four cards that show it at start.
    tk::Canvas cardBack_;
};
