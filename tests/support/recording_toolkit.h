#pragma once

// A toolkit that records what the game asked of the window, for tests without one.

#include "core/toolkit.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pelmo::testing {

class RecordingToolkit : public Toolkit {
  public:
    // What the window shows now.
    std::map<Button, bool> buttons{
        {Button::Draw, false}, {Button::FinishMove, false}, {Button::Huff, false}};
    std::map<Label, bool> labels{{Label::BlackToMove, false}, {Label::WhiteToMove, false}};
    std::map<MenuItem, bool> checks;
    bool timerEnabled = false;
    bool terminationRequested = false;
    int width = 560, height = 420, left = 0, top = 0;
    // The window's size limits apply to every size set, as a real window's do.
    int minWidth = kWindowMinWidth, minHeight = kWindowMinHeight;
    int maxWidth = kWindowMaxWidth, maxHeight = kWindowMaxHeight;

    // What happened, in order.
    std::vector<std::string> messages;
    std::vector<std::string> calls; // "message", "refresh", "tiles", "timer on", ...
    int refreshes = 0;
    int tilesDirtyMarks = 0;

    // Answers of the next dialogs; nothing means cancelled.
    std::optional<std::string> openAnswer;
    std::optional<std::string> saveAnswer;
    int openDialogs = 0;
    int saveDialogs = 0;

    void ShowMessage(const std::string& text) override {
        messages.push_back(text);
        calls.push_back("message: " + text);
    }
    void SetButtonEnabled(Button button, bool enabled) override { buttons[button] = enabled; }
    bool ButtonEnabled(Button button) const override { return buttons.at(button); }
    void SetLabelVisible(Label label, bool visible) override { labels[label] = visible; }
    void SetMenuChecked(MenuItem item, bool checked) override { checks[item] = checked; }
    void SetTimerEnabled(bool enabled) override {
        timerEnabled = enabled;
        calls.push_back(enabled ? "timer on" : "timer off");
    }
    void RefreshView() override {
        ++refreshes;
        calls.push_back("refresh");
    }
    void MarkTilesDirty() override {
        ++tilesDirtyMarks;
        calls.push_back("tiles");
    }
    int WindowWidth() const override { return width; }
    int WindowHeight() const override { return height; }
    int WindowLeft() const override { return left; }
    int WindowTop() const override { return top; }
    void SetWindowWidth(int value) override { width = Clamp(value, minWidth, maxWidth); }
    void SetWindowHeight(int value) override { height = Clamp(value, minHeight, maxHeight); }
    void SetWindowLeft(int value) override { left = value; }
    void SetWindowTop(int value) override { top = value; }
    std::optional<std::string> RunOpenDialog() override {
        ++openDialogs;
        calls.push_back("open dialog");
        return openAnswer;
    }
    std::optional<std::string> RunSaveDialog() override {
        ++saveDialogs;
        calls.push_back("save dialog");
        return saveAnswer;
    }
    void RequestTermination() override {
        terminationRequested = true;
        calls.push_back("terminate");
    }

  private:
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
};

} // namespace pelmo::testing
