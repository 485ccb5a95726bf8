#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

// The rules of the game, shown beside the card table and hidden again on Close.
class TFrm_Help : public QWidget {
    Q_OBJECT
public:
    explicit TFrm_Help(QWidget* parent = nullptr);

    void setVisible(bool visible) override;

private:
    void FormCreate();
    void CloseButtonClick();

    // The rules, line by line.
    static QStringList ChineseRules();
    static QStringList EnglishRules();
    // The English rules as the screen reader reads them whole: their lines
    // without the layout's blanks.
    static QString SpokenRules();

    // Both memos are empty until the window first shows.
    QPlainTextEdit* chineseRulesMemo_ = nullptr;  // never shown
    QPushButton* closeButton_ = nullptr;
    QPlainTextEdit* englishRulesMemo_ = nullptr;
    bool textsSet_ = false;
};
