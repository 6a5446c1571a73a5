#pragma once

// The window operations of the game, done with Qt on the main window.

#include "core/toolkit.h"
#include "ui/desktop/dialog_folders.h"
#include "ui/desktop/language.h"

#include <QCoreApplication>
#include <QString>
#include <QUrl>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>

class QAction;
class QLabel;
class QTimer;
class QWidget;

namespace pelmo {

// What a test puts in place of the modal parts of the window. Every empty hook means the
// real thing: a message box, a file dialog, the default browser.
struct ToolkitHooks {
    std::function<void(const std::string& Text)> ShowMessage;
    std::function<std::optional<std::string>()> RunOpenDialog;
    std::function<std::optional<std::string>()> RunSaveDialog;
    std::function<bool(const QUrl& Address)> OpenUrl; // false: nothing opened it
};

// Wide enough for the title "Pelmo" beside any window manager's title-bar buttons.
inline constexpr int MessageBoxLeastWidth = 260;

inline constexpr const char* SavedGameFilter =
    QT_TRANSLATE_NOOP("QtToolkit", "Súbor *.ksv (*.ksv)");
inline constexpr const char* SavedGameSuffix = "ksv";

// The controls the toolkit works on, by the role the game gives them. The window hands them
// over once it has built them; the toolkit knows nothing else of the window.
struct ToolkitWidgets {
    QWidget* Window = nullptr;
    std::array<QWidget*, 3> Buttons{}; // by Button: Draw, FinishMove, Huff
    QLabel* BlackToMove = nullptr;
    QLabel* WhiteToMove = nullptr;
    const std::map<int, QAction*>* MenuItems = nullptr; // by the number in the item's name
    QTimer* GlideTimer = nullptr;                       // Timer1
    std::function<void()> Repaint;
    std::function<void()> TilesDirty;
};

// The states of the three buttons, by Button.
using ButtonStates = std::array<bool, 3>;

class QtToolkit : public Toolkit {
  public:
    explicit QtToolkit(ToolkitHooks Hooks);

    ToolkitHooks Hooks;
    // Where the file dialogs start, the game's and the record's.
    DialogFolders Folders;
    bool TerminationRequested = false;
    // Start-up has ended: from now on a termination ends the event loop.
    bool Running = false;

    void Attach(ToolkitWidgets widgets);

    void ShowMessage(const std::string& text) override;
    void SetButtonEnabled(Button button, bool enabled) override;
    bool ButtonEnabled(Button button) const override;
    void SetLabelVisible(Label label, bool visible) override;
    void SetMenuChecked(MenuItem item, bool checked) override;
    void SetTimerEnabled(bool enabled) override;
    void RefreshView() override;
    void MarkTilesDirty() override;
    int WindowWidth() const override;
    int WindowHeight() const override;
    int WindowLeft() const override;
    int WindowTop() const override;
    void SetWindowWidth(int width) override;
    void SetWindowHeight(int height) override;
    void SetWindowLeft(int left) override;
    void SetWindowTop(int top) override;
    std::optional<std::string> RunOpenDialog() override;
    std::optional<std::string> RunSaveDialog() override;
    void RequestTermination() override;

    // False when nothing could open it (no browser, say).
    bool OpenUrl(const QUrl& address);
    bool GlideRunning() const;

    // The buttons show these states instead of the game's while a past position is on the
    // board; nothing shows the game's again. The game's own states stay what it set: the huff
    // button's is part of the game.
    void ShowButtons(std::optional<ButtonStates> shown);

  private:
    ToolkitWidgets widgets_;
    ButtonStates enabled_{}; // the game's states
    std::optional<ButtonStates> shown_;

    void ShowButtonStates();
    std::optional<std::string> RunFileDialog(bool save);
    std::optional<std::string> SavedGameChosen(std::optional<std::string> chosen);
};

} // namespace pelmo
