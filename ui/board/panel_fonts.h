#pragma once

// The fonts the side panel was designed with ("Segoe Script", "Calibri"), or free stand-ins
// where they are missing.

namespace pelmo {

// Makes Qt take the stand-ins for the design's families, before any label asks for them.
void SubstituteDesignFonts();

} // namespace pelmo
