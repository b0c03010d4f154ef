// Where LPT1..LPT3 lead on this machine.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/profile_store.h"

namespace orvalen {

// Base addresses of LPT1, LPT2 and LPT3 (their data registers).
inline constexpr std::array<unsigned, 3> kLptBaseAddress = {0x378, 0x278, 0x3BC};

// For each LPTn: the store's "Ports" entry LPTn when it holds a path, else
// the ppdev device /dev/parportK whose base address (read from
// `parportProc`/parportK/base-addr) is LPTn's, else /dev/parport<n-1>.
std::array<std::string, 3> ResolveLptPorts(
    ProfileStore& store, const std::filesystem::path& parportProc = "/proc/sys/dev/parport",
    const std::filesystem::path& deviceDir = "/dev");

}  // namespace orvalen
