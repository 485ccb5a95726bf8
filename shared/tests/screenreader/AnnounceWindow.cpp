// A window that gives news through tk::Announce, so that the tier can check
// what the screen reader makes of it: keys give news, the button keeps the
// focus throughout, and pressing it proves that it still has it.
#include "Accessibility.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

class NewsWindow : public QWidget {
public:
    NewsWindow() {
        setWindowTitle(QStringLiteral("News"));
        auto* layout = new QVBoxLayout(this);
        button_ = new QPushButton(QStringLiteral("Go"), this);
        layout->addWidget(button_);
        connect(button_, &QPushButton::clicked, this, [this] { tk::Announce(this, QStringLiteral("Went")); });
        button_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QWidget::eventFilter(watched, event);
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_A: tk::Announce(button_, QStringLiteral("Score: %1").arg(++score_)); return true;
            case Qt::Key_B:
                // Two pieces in one pass, as a game's last move and its end.
                tk::Announce(button_, QStringLiteral("Score: %1").arg(++score_));
                tk::Announce(button_, QStringLiteral("Fail!"));
                return true;
            default: return QWidget::eventFilter(watched, event);
        }
    }

private:
    QPushButton* button_ = nullptr;
    int score_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    NewsWindow window;
    window.resize(240, 120);
    window.show();
    return app.exec();
}
