#include "qt_toolkit.h"

#include "form1.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <utility>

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

} // namespace

QString MessageText(const std::string& text) {
    QString result = QString::fromUtf8(text);
    result.replace("\r\n", "\n");
    result.replace('\r', '\n');
    return result;
}

QtToolkit::QtToolkit(TForm1& form, ToolkitHooks hooks) : Hooks(std::move(hooks)), Form(form) {}

void QtToolkit::ShowMessage(const std::string& text) {
    if (Hooks.ShowMessage) {
        Hooks.ShowMessage(text);
        return;
    }
    // Before the window is shown (start-up checks) the box stands on its own.
    QMessageBox box(Form.isVisible() ? &Form : nullptr);
    box.setWindowTitle("Pelmo");
    box.setTextFormat(Qt::PlainText);
    box.setText(MessageText(text));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

void QtToolkit::SetButtonEnabled(Button button, bool enabled) {
    Form.SpeedButton(button)->setEnabled(enabled);
}

bool QtToolkit::ButtonEnabled(Button button) const {
    // The button's own state, whatever the window around it.
    return Form.SpeedButton(button)->isEnabledTo(&Form);
}

void QtToolkit::SetLabelVisible(Label label, bool visible) {
    Form.Labels.at(label == Label::BlackToMove ? kBlackToMoveLabel : kWhiteToMoveLabel)
        ->setVisible(visible);
}

void QtToolkit::SetMenuChecked(MenuItem item, bool checked) {
    Form.MenuItems.at(ActionNumber(item))->setChecked(checked);
}

void QtToolkit::SetTimerEnabled(bool enabled) {
    // Enabling a running timer leaves its rhythm alone.
    if (!enabled) {
        Form.Timer1->stop();
    } else if (!Form.Timer1->isActive()) {
        Form.Timer1->start();
    }
}

void QtToolkit::RefreshView() {
    Form.RefreshView();
}

void QtToolkit::MarkTilesDirty() {
    if (Form.Board) {
        Form.Board->TilesDirty = true;
    }
}

int QtToolkit::WindowWidth() const {
    return Form.width();
}
int QtToolkit::WindowHeight() const {
    return Form.height();
}
int QtToolkit::WindowLeft() const {
    return Form.x();
}
int QtToolkit::WindowTop() const {
    return Form.y();
}

// Qt bounds a new size by the window's limits and, once the window is shown, delivers the
// resize at once, which runs FormResize.
void QtToolkit::SetWindowWidth(int width) {
    Form.resize(width, Form.height());
}
void QtToolkit::SetWindowHeight(int height) {
    Form.resize(Form.width(), height);
}
void QtToolkit::SetWindowLeft(int left) {
    Form.move(left, Form.y());
}
void QtToolkit::SetWindowTop(int top) {
    Form.move(Form.x(), top);
}

std::optional<std::string> QtToolkit::RunFileDialog(bool save) {
    // Qt's own dialog, for the same look and filter text everywhere. It never changes the
    // working directory, where the settings and the backup are kept.
    QFileDialog dialog(Form.isVisible() ? &Form : nullptr);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The open dialog takes any name too: an open that fails falls back to the backup.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(QString::fromUtf8(SavedGameFilter));
    dialog.setDefaultSuffix(SavedGameSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

std::optional<std::string> QtToolkit::RunOpenDialog() {
    std::optional<std::string> chosen =
        Hooks.RunOpenDialog ? Hooks.RunOpenDialog() : RunFileDialog(false);
    if (chosen) {
        ConfirmedOpenDialogs += 1;
    }
    return chosen;
}

std::optional<std::string> QtToolkit::RunSaveDialog() {
    return Hooks.RunSaveDialog ? Hooks.RunSaveDialog() : RunFileDialog(true);
}

void QtToolkit::RequestTermination() {
    TerminationRequested = true;
    // During start-up main() looks at the flag; later the event loop ends once the running
    // handler has returned to it.
    if (Form.Created) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    }
}

void QtToolkit::OpenUrl(const QUrl& address) {
    if (Hooks.OpenUrl) {
        Hooks.OpenUrl(address);
    } else {
        QDesktopServices::openUrl(address);
    }
}

} // namespace pelmo
