#pragma once

// The window operations the game code calls. The Qt window implements them (ui/QtToolkit);
// the tests use a recording fake. Nothing else of the toolkit reaches core/ or persistence/.

#include "types.h"

#include <optional>
#include <string>

namespace pelmo {

// The main window's size limits: the smallest and largest window the board and panel are
// laid out for. Every size set goes through them.
inline constexpr int kWindowMinWidth = 560;
inline constexpr int kWindowMinHeight = 420;
inline constexpr int kWindowMaxWidth = 960;
inline constexpr int kWindowMaxHeight = 820;

class Toolkit {
  public:
    virtual ~Toolkit() = default;

    // Modal: returns once the player has closed the box. UTF-8, CR LF for line breaks.
    virtual void ShowMessage(const std::string& text) = 0;

    virtual void SetButtonEnabled(Button button, bool enabled) = 0;
    virtual bool ButtonEnabled(Button button) const = 0;
    virtual void SetLabelVisible(Label label, bool visible) = 0;
    virtual void SetMenuChecked(MenuItem item, bool checked) = 0;

    // Timer1: while enabled, the window calls TGame::Timer1Timer every 50 ms.
    virtual void SetTimerEnabled(bool enabled) = 0;

    // RefreshView: repaint board and pieces and set the counters, synchronously.
    virtual void RefreshView() = 0;

    // The board's texture tiles must be cut again from the current colour scheme.
    virtual void MarkTilesDirty() = 0;

    // Main window geometry as the settings file stores it. Setting a size goes through the
    // window's own size limits.
    virtual int WindowWidth() const = 0;
    virtual int WindowHeight() const = 0;
    virtual int WindowLeft() const = 0;
    virtual int WindowTop() const = 0;
    virtual void SetWindowWidth(int width) = 0;
    virtual void SetWindowHeight(int height) = 0;
    virtual void SetWindowLeft(int left) = 0;
    virtual void SetWindowTop(int top) = 0;

    // File dialogs for saved games: the chosen path, or nothing when cancelled.
    virtual std::optional<std::string> RunOpenDialog() = 0;
    virtual std::optional<std::string> RunSaveDialog() = 0;

    // Ends the application once start-up is over, instead of running the game.
    virtual void RequestTermination() = 0;
};

} // namespace pelmo
