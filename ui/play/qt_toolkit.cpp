#include "qt_toolkit.h"

#include "ui/desktop/language.h"
#include "ui/desktop/text_matches.h"
#include "ui/desktop/window_geometry.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#if PELMO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#if PELMO_HAVE_XCB
#include <QGuiApplication>
#include <xcb/xcb.h>
#endif

namespace pelmo {

namespace {

// The number in the name of each menu item the game sets a mark on.
constexpr std::pair<MenuItem, int> MenuItemNumbers[] = {
    {MenuItem::MenuItem11, 11}, {MenuItem::MenuItem12, 12}, {MenuItem::MenuItem13, 13},
    {MenuItem::MenuItem14, 14}, {MenuItem::MenuItem15, 15}, {MenuItem::MenuItem16, 16},
    {MenuItem::MenuItem21, 21}, {MenuItem::MenuItem23, 23}, {MenuItem::MenuItem24, 24},
};

int ActionNumber(MenuItem item) {
    for (const auto& [known, number] : MenuItemNumbers) {
        if (known == item) {
            return number;
        }
    }
    return 0;
}

// A file's path is one word to its reader, but the box's label would break a line after any
// "/" or "-" in it. Word joiners between the letters of a word that starts as a path does ("/",
// "~/", "./", after an opening quote) keep it whole: they have no width, and the box's text
// cannot be selected, so nothing copies them.
QString WithUnbrokenPaths(const QString& text) {
    static const QRegularExpression path(QStringLiteral("(?<!\\S)[\"„“(]*(?:~|\\.{1,2})?/\\S*"));
    return ReplaceEachMatch(text, path, [](const QRegularExpressionMatch& match) {
        const QString word = match.captured();
        QString joined;
        for (qsizetype i = 0; i < word.size(); ++i) {
            joined += (i == 0 ? QString() : QStringLiteral("\u2060")) + word.at(i);
        }
        return joined;
    });
}

// The box is made wide enough for its widest word, as far as the screen allows, so that no
// word of the text is broken over two lines.
int LeastWidthFor(const QMessageBox& box, const QString& text) {
    // The label's column lies inside the box's margins, beside the icon's.
    constexpr int kBesideTheLabel = 80;
    const QFontMetrics metrics(box.font());
    int widest = 0;
    for (const QString& word :
         text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        widest = std::max(widest, metrics.horizontalAdvance(word));
    }
    // Qt's box grows no wider than the whole of a small screen, or the screen less 480 pixels
    // (at most 1000) of a larger one; wider, it would break every line anywhere.
    const QScreen* screen = box.screen();
    const int screenWidth = screen != nullptr ? screen->availableGeometry().width() : 1024;
    const int widestBox =
        screenWidth <= 1024 ? screenWidth - kBesideTheLabel : std::min(screenWidth - 480, 1000);
    return std::clamp(widest + kBesideTheLabel, MessageBoxLeastWidth,
                      std::max(MessageBoxLeastWidth, widestBox));
}

} // namespace

QtToolkit::QtToolkit(ToolkitHooks hooks) : Hooks(std::move(hooks)) {}

void QtToolkit::Attach(ToolkitWidgets widgets) {
    widgets_ = std::move(widgets);
    for (const Button button : {Button::Draw, Button::FinishMove, Button::Huff}) {
        enabled_[static_cast<std::size_t>(button)] =
            widgets_.Buttons[static_cast<std::size_t>(button)]->isEnabledTo(widgets_.Window);
    }
}

void QtToolkit::ShowMessage(const std::string& text) {
    if (Hooks.ShowMessage) {
        Hooks.ShowMessage(text);
        return;
    }
    // Before the window is shown (start-up checks) the box stands on its own.
    QMessageBox box(widgets_.Window->isVisible() ? widgets_.Window : nullptr);
    box.setWindowTitle("Pelmo");
    box.setTextFormat(Qt::PlainText);
    const QString shown = WithUnbrokenPaths(TranslatedMessage(text));
    box.setText(shown);
    box.setStandardButtons(QMessageBox::Ok);
    // A box sized to a short text is narrower than its title bar needs: the title "Pelmo"
    // would show as "…" beside the window manager's buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(
            new QSpacerItem(LeastWidthFor(box, shown), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
            grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.exec();
}

void QtToolkit::SetButtonEnabled(Button button, bool enabled) {
    enabled_[static_cast<std::size_t>(button)] = enabled;
    ShowButtonStates();
}

bool QtToolkit::ButtonEnabled(Button button) const {
    // The game's state of the button, whatever the window around it shows.
    return enabled_[static_cast<std::size_t>(button)];
}

void QtToolkit::ShowButtons(std::optional<ButtonStates> shown) {
    shown_ = shown;
    ShowButtonStates();
}

void QtToolkit::ShowButtonStates() {
    const ButtonStates& states = shown_ ? *shown_ : enabled_;
    for (std::size_t i = 0; i < states.size(); ++i) {
        widgets_.Buttons[i]->setEnabled(states[i]);
    }
}

void QtToolkit::SetLabelVisible(Label label, bool visible) {
    (label == Label::BlackToMove ? widgets_.BlackToMove : widgets_.WhiteToMove)
        ->setVisible(visible);
}

void QtToolkit::SetMenuChecked(MenuItem item, bool checked) {
    widgets_.MenuItems->at(ActionNumber(item))->setChecked(checked);
}

void QtToolkit::SetTimerEnabled(bool enabled) {
    // Enabling a running timer leaves its rhythm alone.
    if (!enabled) {
        widgets_.GlideTimer->stop();
    } else if (!widgets_.GlideTimer->isActive()) {
        widgets_.GlideTimer->start();
    }
}

bool QtToolkit::GlideRunning() const {
    return widgets_.GlideTimer->isActive();
}

void QtToolkit::RefreshView() {
    if (widgets_.Repaint) {
        widgets_.Repaint();
    }
}

void QtToolkit::MarkTilesDirty() {
    if (widgets_.TilesDirty) {
        widgets_.TilesDirty();
    }
}

int QtToolkit::WindowWidth() const {
    return widgets_.Window->width();
}
int QtToolkit::WindowHeight() const {
    return widgets_.Window->height();
}
int QtToolkit::WindowLeft() const {
    return widgets_.Window->x();
}
int QtToolkit::WindowTop() const {
    return widgets_.Window->y();
}

// Qt bounds a new size by the window's limits and, once the window is shown, delivers the
// resize at once, which runs FormResize.
void QtToolkit::SetWindowWidth(int width) {
    widgets_.Window->resize(width, widgets_.Window->height());
}
void QtToolkit::SetWindowHeight(int height) {
    widgets_.Window->resize(widgets_.Window->width(), height);
}
// A stored place may be any integer; Qt's rectangle arithmetic overflows near the ends of the
// range, so the place is brought near the screens first. Start-up then moves a window that
// is on no screen to one, and the file keeps the place the window really had.
void QtToolkit::SetWindowLeft(int left) {
    widgets_.Window->move(ClampWindowPlace(left), widgets_.Window->y());
}
void QtToolkit::SetWindowTop(int top) {
    widgets_.Window->move(widgets_.Window->x(), ClampWindowPlace(top));
}

std::optional<std::string> QtToolkit::RunFileDialog(bool save) {
    // Qt's own dialog, for the same look and filter text everywhere. It never changes the
    // working directory, where the settings and the backup are kept.
    QFileDialog dialog(widgets_.Window->isVisible() ? widgets_.Window : nullptr);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The open dialog takes any name too: an open that fails falls back to the backup.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(QCoreApplication::translate("QtToolkit", SavedGameFilter));
    dialog.setDefaultSuffix(SavedGameSuffix);
    dialog.setDirectory(Folders.StartFolder(FileKind::SavedGame));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

// The folder of a chosen saved game is where the next dialog for one starts.
std::optional<std::string> QtToolkit::SavedGameChosen(std::optional<std::string> chosen) {
    if (chosen) {
        Folders.Used(FileKind::SavedGame, *chosen);
    }
    return chosen;
}

std::optional<std::string> QtToolkit::RunOpenDialog() {
    return SavedGameChosen(Hooks.RunOpenDialog ? Hooks.RunOpenDialog() : RunFileDialog(false));
}

std::optional<std::string> QtToolkit::RunSaveDialog() {
    return SavedGameChosen(Hooks.RunSaveDialog ? Hooks.RunSaveDialog() : RunFileDialog(true));
}

void QtToolkit::RequestTermination() {
    TerminationRequested = true;
    // During start-up main() looks at the flag; later the event loop ends once the running
    // handler has returned to it.
    if (Running) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    }
}

bool QtToolkit::OpenUrl(const QUrl& address) {
    return Hooks.OpenUrl ? Hooks.OpenUrl(address) : QDesktopServices::openUrl(address);
}

} // namespace pelmo
