/*
 * Paints the shown position into an image, writes it as a PNG, and holds the switch for the
 * numbers on the live board. Save first gets the player's choice, from the test hook or Qt's
 * dialog, then has Draw paint, encodes the result in memory and hands the bytes to the file
 * writer. The live board's numbers follow the stored switch, while the picture's follow the choice
 * made in the dialog.
 */
#include "board_picture.h"

#include "persistence/whole_file.h"
#include "ui/board/plocha.h"
#include "ui/board/square_numbers.h"
#include "ui/desktop/stored_options.h"
#include "ui/play/game_controller.h"
#include "ui/play/qt_toolkit.h"
#include "ui/teaching/rule_example.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QWidget>
#include <exception>
#include <string>
#include <string_view>

namespace pelmo {

namespace {

const char* const kSaveFailedMessage =
    QT_TRANSLATE_NOOP("Messages", "Obrázok pozície sa nepodarilo uložiť.");

} // namespace

// The four references are kept, not copied, so what they name must outlive this object.
BoardPicture::BoardPicture(GameController& controller, QWidget& window, const TPlocha& board,
                           const TNastavenia& look)
    : controller_(controller), window_(window), board_(board), look_(look),
      numbers_(StoredOptions().Boolean(kNumbersKey, false)) {}

void BoardPicture::SetNumbersOnBoard(bool shown) {
    numbers_ = shown;
    StoredOptions().Set(kNumbersKey, shown);
    controller_.RequestRepaint();
}

void BoardPicture::DrawOverBoard(QImage& canvas, const TPlocha& board) const {
    if (numbers_) {
        DrawSquareNumbers(canvas, board);
    }
}

QImage BoardPicture::Draw(bool numbers, bool lastTurn) const {
    // The painter takes the size of a widget as the board does: the board's own.
    QWidget size;
    size.resize(board_.BoardSize, board_.BoardSize);
    DiagramPainter painter(size);
    // Calling an empty std::function throws, so without a marks callback the picture is painted
    // unmarked.
    const std::vector<SquareOutline> marks =
        lastTurn && LastTurnMarks ? LastTurnMarks(board_.BoardSize) : std::vector<SquareOutline>{};
    // The deep copy gives the picture its own pixels, independent of the painter, which dies with
    // this function.
    QImage picture =
        painter
            .Paint(controller_.ShownPieces(), controller_.ShownReferee(), look_, look_, marks,
                   [numbers](QImage& canvas, const TPlocha& board) {
                       if (numbers) {
                           DrawSquareNumbers(canvas, board);
                       }
                   })
            .copy();
    picture.setDevicePixelRatio(1.0); // a file's pixels are its own
    return picture;
}

void BoardPicture::Save() {
    const std::optional<PictureChoice> choice = RunSaveDialog ? RunSaveDialog() : RunQtSaveDialog();
    if (!choice) {
        return;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Encoding goes to memory first, so a failed encoding leaves the chosen file untouched.
    const bool encoded = Draw(choice->Numbers, choice->LastTurn).save(&buffer, "PNG");
    try {
        if (!encoded) {
            // Thrown only to reach the handler below, which gives encoding and writing failures
            // the same message.
            throw std::runtime_error("PNG");
        }
        // The size is passed along because PNG data contains zero bytes, which would cut a plain C
        // string short.
        WriteWholeFile(QFile::encodeName(choice->Path).toStdString(),
                       std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
    } catch (const std::exception&) {
        controller_.Ui().ShowMessage(std::string(kSaveFailedMessage) + "\r\n" +
                                     choice->Path.toStdString());
    }
}

// Qt's own dialog, with a row of what the picture shows under the file's name.
std::optional<PictureChoice> BoardPicture::RunQtSaveDialog() {
    QFileDialog dialog(&window_);
    // Qt's own dialog has a widget layout that the options row can join; a native one does not.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(tr("Obrázok PNG (*.png)"));
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.setWindowTitle(tr("Uložiť pozíciu ako obrázok"));
    dialog.setDirectory(controller_.Ui().Folders.StartFolder(FileKind::Record));
    auto* options = new QWidget(&dialog);
    auto* row = new QHBoxLayout(options);
    row->setContentsMargins(0, 0, 0, 0);
    // The same words as the menu's items that put them on the board.
    auto* numbers = new QCheckBox(QCoreApplication::translate("TForm1", "Čísla polí"), options);
    auto* lastTurn =
        new QCheckBox(QCoreApplication::translate("TForm1", "Označiť posledný ťah"), options);
    // The tick starts as the board stands; changing it here leaves the board's switch alone.
    numbers->setChecked(numbers_);
    row->addWidget(numbers);
    row->addWidget(lastTurn);
    row->addStretch();
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        // Rows count from 0, so rowCount() is the first free one: after four rows, the options go
        // into row 4, across all columns.
        grid->addWidget(options, grid->rowCount(), 0, 1, grid->columnCount());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return PictureChoice{dialog.selectedFiles().constFirst(), numbers->isChecked(),
                         lastTurn->isChecked()};
}

} // namespace pelmo
