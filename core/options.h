#pragma once

namespace pelmo {

// The settings the rules and the turn flow read. TNastavenia (persistence/) adds the
// rest of the settings and their file; the core sees only this part.
struct PlayOptions {
    bool UseTextures = false;
    bool Animations = false;
    bool MarkCapturable = false;
    bool NoMoveIsDraw = false;
};

} // namespace pelmo
