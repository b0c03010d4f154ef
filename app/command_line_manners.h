// What the program does with its command line before any window: --help and
// --version, and a clear refusal when there is no display to show it on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/translation.h"

namespace orvalen {

enum class EarlyAction { Run, Help, Version };

// --help (or -h) wins over --version; anything else is the window's.
EarlyAction EarlyActionOf(const std::vector<std::string_view>& args);

std::string HelpText(std::string_view settingsFile);
std::string VersionText();

// Whether the platform Qt will pick can show a window: the one named by
// -platform on the command line or else by QT_QPA_PLATFORM (a list separated
// by ';' names fallbacks), or without either X11 or Wayland. `display` and
// `waylandDisplay` are the environment's DISPLAY and WAYLAND_DISPLAY.
bool DisplayAvailable(const std::vector<std::string_view>& args, std::string_view qpaPlatform,
                      std::string_view display, std::string_view waylandDisplay);

inline constexpr std::string_view kNoDisplayLine =
    ORV_TR_NOOP("orvalen", "orvalen : aucun affichage disponible (DISPLAY ou WAYLAND_DISPLAY)");

}  // namespace orvalen
