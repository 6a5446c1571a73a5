#pragma once

// Runs each window test in a fresh working folder of its own, with the game's pictures
// linked in from the source tree one file at a time, so that a test can take a picture away,
// spoil it or put a plain one of its own in its place. Qt's settings (the computer's and the
// record's options) live in that folder too: ctest runs tests side by side, and a shared
// settings file would let one test's choices leak into another's window.

#include "ui/board/picture_files.h"
#include "ui/computer/computer_player.h"
#include "ui/form1.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelmo::testing {

// The light squares' colour of each colour scheme 1..4 in the flat look; dark squares are black.
inline const std::map<int, QRgb> LightOfScheme = {
    {1, qRgb(255, 255, 255)},
    {2, qRgb(191, 191, 191)},
    {3, qRgb(191, 0, 0)},
    {4, qRgb(120, 90, 35)},
};

// Plain pictures whose every pixel the tests can predict.
inline constexpr QRgb KeyMagenta = 0xffff00ff;

// Sprite colours unlike any square or mark: black man, white man, black king, white king.
inline const std::array<QColor, 5> PlainSpriteColors = {QColor(), QColor(20, 60, 220),
                                                        QColor(230, 200, 20), QColor(120, 20, 140),
                                                        QColor(20, 170, 160)};

// A sprite sheet of four solid squares, each with a patch of the key colour in its
// bottom-left corner (the corner the colour key is read from).
inline QImage PlainSpriteSheet(const std::array<QColor, 5>& colors) {
    QImage sheet(400, 100, QImage::Format_RGB32);
    QPainter painter(&sheet);
    for (int i = 1; i <= 4; ++i) {
        painter.fillRect((i - 1) * 100, 0, 100, 100, colors[i]);
        painter.fillRect((i - 1) * 100, 80, 20, 20, QColor::fromRgb(KeyMagenta));
    }
    return sheet;
}

// A texture strip whose tile j is the solid colour (red, green, j · 10).
inline QImage PlainTextureStrip(int red, int green) {
    QImage strip(1600, 100, QImage::Format_RGB32);
    QPainter painter(&strip);
    for (int j = 1; j <= 16; ++j) {
        painter.fillRect((j - 1) * 100, 0, 100, 100, QColor(red, green, j * 10));
    }
    return strip;
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        previous_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder_.path()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_.path());
        LinkPictures();
    }

    // Every picture the game loads, as the source tree has it.
    static void LinkPictures() {
        const QString source = QStringLiteral(PELMO_SOURCE_DIR "/obr/");
        for (const char* path : kLoadedPictureFiles) {
            const char* name = InPictureFolder(path);
            QDir().mkpath(QFileInfo(Picture(name)).path());
            QFile::remove(Picture(name));
            ASSERT_TRUE(QFile::link(source + name, Picture(name))) << name;
            // The @2x variant beside it, for high-density screens.
            const std::string hires = HiresVariant(name);
            QFile::remove(Picture(hires.c_str()));
            ASSERT_TRUE(QFile::link(source + hires.c_str(), Picture(hires.c_str()))) << hires;
        }
    }

    void TearDown() override {
        form_.reset();
        QDir::setCurrent(previous_);
    }

    static QString Picture(const char* name) { return QStringLiteral("obr/") + name; }

    static void RemovePicture(const char* name) { ASSERT_TRUE(QFile::remove(Picture(name))); }

    // Bytes that no picture decoder takes, under the picture's name.
    static void SpoilPicture(const char* name) {
        QFile::remove(Picture(name));
        QFile file(Picture(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is not a picture\n");
    }

    static void ReplacePicture(const char* name, const QImage& image) {
        QFile::remove(Picture(name));
        ASSERT_TRUE(image.save(Picture(name))) << name;
    }

    static void WriteSettings(const std::vector<std::string>& lines) {
        std::ofstream out("nastavenia.kpr", std::ios::binary | std::ios::trunc);
        for (const std::string& line : lines) {
            out << line << "\r\n";
        }
    }

    static std::vector<std::string> SettingsLines() {
        std::ifstream in("nastavenia.kpr", std::ios::binary);
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            lines.push_back(line);
        }
        return lines;
    }

    // Flat look, no glides, marks on: the board's pixels are then those of the plain colours.
    static void WritePlainSettings(bool animations = false) {
        WriteSettings(
            {"1", "FALSE", animations ? "TRUE" : "FALSE", "TRUE", "TRUE", "560 420", "10 10"});
    }

    // Creates the window as the game does; messages, dialogs and the browser are recorded
    // instead of shown.
    TForm1& CreateForm() {
        ToolkitHooks hooks;
        hooks.ShowMessage = [this](const std::string& text) { messages_.push_back(text); };
        hooks.RunOpenDialog = [this] { return openAnswer_; };
        hooks.RunSaveDialog = [this] { return saveAnswer_; };
        hooks.OpenUrl = [this](const QUrl& address) {
            opened_.push_back(address.toString().toStdString());
            return true;
        };
        // The computer's endgame database is kept in the test's folder, and a small one of
        // two pieces is built in a moment where the game would build the whole (unless the
        // test builds it its own way).
        EndgameSource endgames{.Folder = folder_.filePath("cache"),
                               .Build = {},
                               .Plan = {.MaxPieces = 2, .Five = {}, .GameRules = {}}};
        if (endgameBuild_) {
            endgames.Build = endgameBuild_;
        }
        form_ = std::make_unique<TForm1>(hooks, std::move(endgames));
        if (computerPauseMs_) {
            form_->Computer().SetActionPauseMs(*computerPauseMs_);
        }
        return *form_;
    }

    TForm1& ShowForm() {
        TForm1& form = CreateForm();
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        return form;
    }

    void DestroyForm() { form_.reset(); }

    // Runs `open`, which shows a modal dialog, and hands the dialog to `answer` while it is
    // shown; a dialog `answer` leaves open is cancelled. False when no dialog of type D came.
    template <typename D>
    static bool AnswerModal(const std::function<void()>& open,
                            const std::function<void(D&)>& answer) {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                return;
            }
            shown = true;
            answer(*dialog);
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        open();
        return shown;
    }

    // A press on the centre of a cell of the board, through the real widget.
    void ClickCell(int X, int Y) {
        const double cell = form_->BoardView().BoardSize / 8.0;
        ClickPixel(static_cast<int>((X + 0.5) * cell), static_cast<int>((Y + 0.5) * cell));
    }

    // Four turns through the board, as a person plays them: 26-22 6-10 22-18 10-14.
    void PlayFourTurns() {
        for (const auto& [from, to] : std::vector<std::pair<Cell, Cell>>{
                 {{3, 6}, {2, 5}}, {{2, 1}, {3, 2}}, {{2, 5}, {3, 4}}, {{3, 2}, {2, 3}}}) {
            ClickCell(from.X, from.Y);
            ClickCell(to.X, to.Y);
            QTest::keyClick(form_.get(), Qt::Key_Return);
        }
    }

    void ClickPixel(int PX, int PY) {
        QTest::mouseClick(form_->Image1, Qt::LeftButton, {}, QPoint(PX, PY));
    }

    QRgb BoardPixel(int PX, int PY) const { return form_->Bitmap().pixel(PX, PY) | 0xff000000; }

    // The colour at the centre of a cell.
    QRgb CellColor(int X, int Y) const {
        const double cell = form_->BoardView().BoardSize / 8.0;
        return BoardPixel(static_cast<int>((X + 0.5) * cell), static_cast<int>((Y + 0.5) * cell));
    }

    std::unique_ptr<TForm1> form_;
    std::vector<std::string> messages_;
    std::vector<std::string> opened_;
    std::optional<std::string> openAnswer_;
    std::optional<std::string> saveAnswer_;
    EndgameStore::Builder endgameBuild_;
    std::optional<int> computerPauseMs_; // the pause between the computer's actions

  private:
    QTemporaryDir folder_;
    QString previous_;
};

} // namespace pelmo::testing
