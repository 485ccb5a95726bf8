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
    QPlainTextEdit* chineseRulesMemo = nullptr;  // never shown
    QPushButton* closeButton = nullptr;
    QPlainTextEdit* englishRulesMemo = nullptr;

    void FormCreate();
    void CloseButtonClick();

    // The rules, line by line.
    static QStringList ChineseRules();
    static QStringList EnglishRules();

    void setVisible(bool visible) override;

private:
    bool textsSet_ = false;
};
