#pragma once

// What the desktop session tells the window that Qt does not: whether the window manager is
// dragging a window's frame, and the font configuration that Qt would free at exit.

namespace pelmo {

// Qt frees the whole font configuration (every font the desktop has) when the application
// object goes, after the window has closed and the settings are saved; with a desktop's many
// fonts that kept the process alive for a second or more. One more reference to the
// configuration makes that free a mere release, and the memory goes back with the process.
// Call once the window's fonts are loaded. Does nothing where Qt does not use fontconfig.
void KeepFontConfigurationUntilExit();

// Whether a mouse button is down anywhere on an X11 display, where the window manager, not
// the game, sees the presses on a window's frame. False on every other platform.
bool PointerButtonHeld();

} // namespace pelmo
