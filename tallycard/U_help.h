#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

// The rules of the game, shown beside the card table and hidden again on Close.
class TFrm_Help : public QWidget {
    Q_OBJECT
public:
    explicit TFrm_Help(QWidget* parent = nullptr);

    // Both memos are empty until the window first shows.
    QPlainTextEdit* Memo1 = nullptr;  // the rules in Chinese, never shown
    QPushButton* Button1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;  // the rules in English

    void FormCreate();
    void Button1Click();

    // The rules, line by line.
    static QStringList ChineseRules();
    static QStringList EnglishRules();

    void setVisible(bool visible) override;

private:
    bool textsSet_ = false;
};

// The rules window of the program, created hidden at start-up; null until then.
extern TFrm_Help* Frm_Help;
