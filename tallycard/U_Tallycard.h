#pragma once

#include "Expression.h"
#include "Resources.h"
#include "Timer.h"

#include <QMainWindow>
#include <QPushButton>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;

// A card slot: shows its picture stretched to the slot's size.
class TCardImage : public QWidget {
    Q_OBJECT
public:
    explicit TCardImage(QWidget* parent = nullptr);
    tk::Picture Picture;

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

// The card table: four cards, the expression box and the seconds counter.
class TFrm_Point : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrm_Point(QWidget* parent = nullptr);
    ~TFrm_Point() override;

    TCardImage* Image1 = nullptr;  // rightmost, card 1
    TCardImage* Image2 = nullptr;
    TCardImage* Image3 = nullptr;
    TCardImage* Image4 = nullptr;  // leftmost, card 4
    QLineEdit* E_Point = nullptr;
    QPushButton* Btn_Calc = nullptr;
    QMenuBar* Menu_Point = nullptr;
    QAction* N_Start = nullptr;
    QAction* N_GameRu = nullptr;
    QAction* N_About = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Lab_Time = nullptr;
    tk::Timer Tim_Point;
    QPushButton* But_ReSet = nullptr;

    // The dealt ranks, 1 to 13 (court cards become 1 once checked); empty
    // until the first deal.
    std::vector<std::int32_t> CardValues;
    // Seconds since the last deal.
    std::int32_t TimeCount = 0;

    void FormCreate();
    void N_StartClick();
    void But_ReSetClick();
    void Tim_PointTimer();
    void Btn_CalcClick();
    void FormCloseQuery(QObject* sender, bool& CanClose);
    void N_GameRuClick();
    void N_AboutClick();
    // key is the typed character, a whole code point; setting it to 0
    // discards the keystroke.
    void E_PointKeyPress(QObject* sender, char32_t& key);
    void E_PointKeyDown(QObject* sender, int key, Qt::KeyboardModifiers shift);

    // The checker and the evaluator; each but isInputValid is a function of
    // its text alone.
    bool isInputValid();
    int AnyFirstPos(const std::string& S) const { return tally::AnyFirstPos(S); }
    int AnyLastPos(const std::string& S) const { return tally::AnyLastPos(S); }
    char AnyFirstF(const std::string& S) const { return tally::AnyFirstF(S); }
    std::int32_t SubCompute(const std::string& S) const { return tally::SubCompute(S); }
    std::int32_t TotalCompute(const std::string& S) const { return tally::TotalCompute(S); }

    // The card slots, card 1 to card 4.
    TCardImage* CardSlot(int card) const;
    // The expression box's text as the single-byte text the checks read.
    std::string ExpressionText() const;
    // Tells the player that an edit was refused because the expression
    // would grow longer than the box takes.
    void ExpressionTooLong();
    // Runs every character of a typed text through the key filter; false
    // when the filter refused one, and with it the whole text.
    bool FilterTypedText(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetEnglishCaptions();
    void BuildDesign();
    bool centered_ = false;
};
