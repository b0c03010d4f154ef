/*
 * Answers what can be settled from the argument list and a few environment strings while no
 * QApplication exists yet. The caller first asks EarlyActionOf and prints HelpText or VersionText
 * if told to; DisplayAvailable matters only when the window is to run. The environment values and
 * the settings path come in as parameters.
 */
#include "app/command_line_manners.h"

#include "platform/build_info.h"
#include "platform/translation.h"

namespace orvalen {

EarlyAction EarlyActionOf(const std::vector<std::string_view>& args) {
    EarlyAction action = EarlyAction::Run;
    for (const std::string_view arg : args) {
        if (arg == "--help" || arg == "-h") {
            // Returning at once ends the scan, so `--version --help` and `--help --version` both
            // give Help.
            return EarlyAction::Help;
        }
        if (arg == "--version") {
            // Only noted, not returned: a --help later in the list must still win.
            action = EarlyAction::Version;
        }
    }
    return action;
}

std::string HelpText(std::string_view settingsFile) {
    // The order of the list matters: the settings file goes to %1, the installed data folder to
    // %2, and a translation has to keep both marks.
    return FillText(
        ORV_TR("orvalen",
               "Usage : orvalen [local=LOCATOR] [dest=LOCATOR] [options de Qt]\n"
               "        orvalen --help | --version\n"
               "\n"
               "Distance, azimuts et aiguille de compas entre la station et son correspondant,\n"
               "à partir de leurs locators QRA (six caractères AANNAA) ou d'un récepteur GPS.\n"
               "\n"
               "  local=AANNAA   le locator de la station pour cette séance\n"
               "  dest=AANNAA    le locator du correspondant\n"
               "  --help         ce texte\n"
               "  --version      la version\n"
               "\n"
               "Les options de Qt sont retirées de la ligne de commande avant les autres et\n"
               "agissent sur la fenêtre, par exemple -platform xcb|wayland|offscreen,\n"
               "-style Fusion, -reverse, -qwindowtitle TITRE, -display :0.\n"
               "\n"
               "Réglages : %1\n"
               "Une image de compas nommée sans dossier est cherchée dans le dossier courant,\n"
               "puis dans $XDG_DATA_HOME/orvalen, $XDG_DATA_DIRS/orvalen et %2/orvalen.\n"),
        {settingsFile, kInstallPrefixData});
}

std::string VersionText() {
    return "orvalen " + std::string(kOrvalenVersion) + "\n";
}

namespace {

// One entry of a platform list, without its options ("xcb:foo=1" is xcb).
bool PlatformUsable(std::string_view name, std::string_view display,
                    std::string_view waylandDisplay) {
    // Without a colon find gives npos, and substr then keeps the whole name.
    name = name.substr(0, name.find(':'));
    if (name == "xcb") {
        return !display.empty();
    }
    // A prefix test, so variants such as wayland-egl need the Wayland display too.
    if (name.starts_with("wayland")) {
        return !waylandDisplay.empty();
    }
    return !name.empty();  // offscreen, minimal, vnc, eglfs…: no display needed
}

}  // namespace

bool DisplayAvailable(const std::vector<std::string_view>& args, std::string_view qpaPlatform,
                      std::string_view display, std::string_view waylandDisplay) {
    std::string_view chosen = qpaPlatform;
    // The bound i + 1 < size skips a trailing -platform that has no value and copes with an empty
    // list. The loop runs on after a match, so the last -platform given wins over earlier ones and
    // over qpaPlatform.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "-platform" || args[i] == "--platform") {
            chosen = args[i + 1];
        }
    }
    if (chosen.empty()) {
        return !display.empty() || !waylandDisplay.empty();
    }
    // Tries the entries from left to right. With "wayland;xcb" and only DISPLAY set, wayland
    // fails, the rest "xcb" passes and the result is true. An empty entry counts as unusable.
    while (!chosen.empty()) {
        const std::size_t semicolon = chosen.find(';');
        if (PlatformUsable(chosen.substr(0, semicolon), display, waylandDisplay)) {
            return true;
        }
        // The last entry needs its own case: npos + 1 wraps to 0, and substr(0) would give the
        // same text again without end.
        chosen =
            semicolon == std::string_view::npos ? std::string_view() : chosen.substr(semicolon + 1);
    }
    return false;
}

}  // namespace orvalen
