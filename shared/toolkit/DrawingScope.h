#pragma once

#include "Canvas.h"

namespace tk {

// The drawing of one game step on a model that records what each cell of its
// board is to show and paints only the cells that changed. Scopes nest; the
// outermost one opens an update on the model's canvas and lets the model check
// that its record of the screen still holds, and at its end lets the model
// paint what the step changed, so that the canvas's widget repaints once.
//
// The model makes this its friend and has a borrowed `Canvas* canvas_` (null
// while it draws nowhere), an `int scopeDepth_`, `CheckScreen()` and `Flush()`.
template <class Model>
class DrawingScope {
public:
    explicit DrawingScope(Model& model) : model_(model) {
        if (model_.scopeDepth_++ == 0 && model_.canvas_) {
            updating_ = model_.canvas_;
            updating_->BeginUpdate();
            model_.CheckScreen();
        }
    }
    ~DrawingScope() {
        if (--model_.scopeDepth_ > 0)
            return;
        model_.Flush();
        if (updating_)
            updating_->EndUpdate();
    }
    DrawingScope(const DrawingScope&) = delete;
    DrawingScope& operator=(const DrawingScope&) = delete;

private:
    Model& model_;
    // The canvas this scope opened an update on, if it is the outermost one.
    Canvas* updating_ = nullptr;
};

}  // namespace tk
