#pragma once

#include <cstddef>

namespace zobrix {

// Fills `octets` from the operating system's cryptographic generator; false when it fails.
bool octetsAleatoiresSysteme(unsigned char* octets, std::size_t taille);

}  // namespace zobrix
