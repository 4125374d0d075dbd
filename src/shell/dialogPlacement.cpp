// Dialog placement arithmetic.
#include "shell/dialogPlacement.h"

namespace {
// Both placements work out a new top left corner and let movedTo carry the dialog's width and
// height over unchanged.
zRect movedTo(const zRect& r, int32_t x, int32_t y) {
    return {x, y, x + (r.right - r.left), y + (r.bottom - r.top)};
}
}  // namespace

zRect centeredOnScreen(zSize screen, const zRect& dialog) {
    int32_t w = dialog.right - dialog.left, h = dialog.bottom - dialog.top;
    // A dialog wider than the screen starts off its left edge: 800 on 640 gives x = -80.
    return movedTo(dialog, (screen.width - w) / 2, (screen.height - h) / 2);
}

zRect atOwnerBottom(const zRect& main, const zRect& dialog) {
    int32_t w = dialog.right - dialog.left, h = dialog.bottom - dialog.top;
    return movedTo(dialog, main.left + ((main.right - main.left) - w) / 2, main.bottom - h - 4);
}
