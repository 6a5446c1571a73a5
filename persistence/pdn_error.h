#pragma once

#include <stdexcept>

namespace pelmo {

// A game record (or a position in it) we refuse; what() is the Slovak text for the player.
class PdnError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace pelmo
