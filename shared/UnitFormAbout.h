#pragma once

#include <QDialog>
#include <QLabel>

class QLabel;
class QPushButton;
class QPlainTextEdit;

namespace tk {
class Canvas;
}

class TRzURLLabel;

// The five programs; each shows the About dialog in its own design.
enum class AboutProgram { Snake, Slider, StackfallSimp, Tallycard, Lighting };

// The About dialog. Created on demand, shown modally, destroyed on close.
class TFormAbout : public QDialog {
    Q_OBJECT
public:
    TFormAbout(AboutProgram program, QWidget* owner);

private:
    void CloseButtonClick();
    QString ReadingOrderText() const;

    QLabel* iconImage_ = nullptr;
    QLabel* titleLabel_ = nullptr;
    QLabel* versionLabel_ = nullptr;
    QLabel* homePageCaption_ = nullptr;
    TRzURLLabel* homePageLink_ = nullptr;
    QLabel* mailCaption_ = nullptr;
    TRzURLLabel* mailLink_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;  // null in the designs without a text on how to play
};

// The About command of every main window: creates the dialog owned by owner,
// configures it, shows it modally and destroys it when it closes.
void ShowAboutDialog(QWidget* owner, AboutProgram program);

// A link label: its caption in the link colour (the visited colour once it
// has been opened successfully), a hand pointer, and a click that hands its
// own fixed target to the desktop's "open" action.
class TRzURLLabel : public QLabel {
    Q_OBJECT
public:
    static constexpr unsigned LinkColor = 7879740;     // red 60, green 60, blue 120
    static constexpr unsigned VisitedColor = 4611970;  // red 130, green 95, blue 70

    TRzURLLabel(const QString& caption, const QString& target, QWidget* parent);
    QString Target() const { return target_; }
    bool Visited() const { return visited_; }
    // What a click does. The link turns visited once the desktop has opened
    // the target, which may be after this returns; a failed open leaves it
    // as it was.
    void Open();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void MarkVisited();
    void UpdateColor();
    QString target_;
    bool visited_ = false;
};

// The settings shared by every About dialog.
QString AboutHomePage();
QString AboutMailAddress();
