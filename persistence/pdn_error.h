#pragma once

#include "core/translatable.h"

#include <stdexcept>

namespace pelmo {

// A game record (or a position in it) we refuse; what() is the Slovak text for the player.
class PdnError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The refusals that name parts of the record, as patterns: %1 and %2 stand for those parts
// (a turn's name, its text, a result). The window translates such a line by its pattern.
inline constexpr const char* kPdnMessagePatterns[] = {
    PELMO_TRANSLATE_NOOP("Messages", "Ťah %1 „%2“ sa nedá prečítať."),
    PELMO_TRANSLATE_NOOP("Messages", "Ťah %1 „%2“ nasleduje po konci hry."),
    PELMO_TRANSLATE_NOOP("Messages", "Ťah %1 „%2“ nie je podľa pravidiel hry."),
    PELMO_TRANSLATE_NOOP("Messages", "%1. bieleho"),
    PELMO_TRANSLATE_NOOP("Messages", "%1. čierneho"),
    PELMO_TRANSLATE_NOOP(
        "Messages", "Výsledok v značke Result (%1) sa líši od výsledku na konci záznamu (%2)."),
    PELMO_TRANSLATE_NOOP("Messages", "Výsledok záznamu %1 nesúhlasí s koncom hry: podľa pravidiel "
                                     "hra ešte neskončila (*)."),
    PELMO_TRANSLATE_NOOP("Messages", "Výsledok záznamu %1 nesúhlasí s koncom hry: podľa pravidiel "
                                     "hra skončila výsledkom %2."),
    PELMO_TRANSLATE_NOOP("Messages", "Hra bola hraná s iným nastavením „Ak nie je možný ťah...“."),
};

} // namespace pelmo
