// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's icon, as the build drew it.

#include <cstdint>
#include <string>

namespace orbitex {

// Loads the 32-bit BMP at `path` and gives it to the window `windowId` as its
// icon. False with the reason otherwise; the window then keeps the desktop's
// default icon.
bool SetWindowIcon(uint32_t windowId, const std::string& path, std::string& error);

}  // namespace orbitex
