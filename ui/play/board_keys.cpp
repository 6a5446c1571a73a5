#include "board_keys.h"

#include "core/types.h"
#include "game_controller.h"

namespace pelmo {

namespace {

bool MoveBoardCursor(GameController& controller, int key) {
    int dx = 0;
    int dy = 0;
    switch (key) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    default:
        return false;
    }
    controller.Guarded([&] { controller.MoveCursor(dx, dy); });
    return true;
}

} // namespace

bool PlayBoardKey(GameController& controller, int key, bool commandKey) {
    if (!commandKey && MoveBoardCursor(controller, key)) {
        return true;
    }
    if (!commandKey && key == kBoardCursorClickKey) {
        controller.CursorClick();
        return true;
    }
    if (key == Qt::Key_Escape && controller.Browsed()) {
        controller.Guarded([&] { controller.ReturnToGame(); });
        return true;
    }
    return false;
}

char TurnKey(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        return kKeyEnter;
    }
    return key == Qt::Key_Space ? kKeySpace : 0;
}

} // namespace pelmo
