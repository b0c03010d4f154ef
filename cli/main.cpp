// orvalen-cli: the geodesy and rotator computations of Orvalen for scripts.
// Each command prints one JSON object (or one value) on one line.

#include <algorithm>
#include <iostream>
#include <string_view>
#include <vector>

#include "cli/call_command.h"
#include "cli/card_command.h"
#include "cli/cli_support.h"
#include "cli/geodesy_commands.h"
#include "cli/nmea_command.h"
#include "cli/rotator_commands.h"
#include "cli/sky_commands.h"
#include "cli/sun_command.h"
#include "config/program_language.h"
#include "platform/build_info.h"
#include "platform/linux/ini_profile_store.h"
#include "platform/system_error_text.h"
#include "platform/translation.h"
#include "resources/translations.h"

namespace orvalen {
namespace {

// One row of the command table. RunCli finds the row by name and PrintHelp lists the rows in table
// order, so adding a command means adding one row here.
struct Command {
    // Compared in full with the first argument: abbreviations and other letter cases do not match.
    std::string_view name;
    // Receives the arguments after the command name, and its return value becomes the exit status
    // of the process.
    CommandFunction run;
    // Stored untranslated, because the table is initialised before RunCli has chosen a language;
    // it is translated when printed. The text must begin with the synopsis, without indentation,
    // and end with a line break, since both places that print it add none.
    std::string_view usage;  // synopsis line, then explanation lines
};

// One line per subcommand.
const Command kCommands[] = {
    {"decode", RunDecode,
     ORV_TR_NOOP("orvalen-cli",
                 "decode LOCATOR\n"
                 "      le centre d'un locator de 4, 6, 8 ou 10 caractères ; six comme la fenêtre\n"
                 "      les décode, quatre complétés par LL comme la fenêtre complète un carré\n")},
    {"encode", RunEncode,
     ORV_TR_NOOP(
         "orvalen-cli",
         "encode LATDEG LATMIN LATSEC LATHEMI LONDEG LONMIN LONSEC LONHEMI\n"
         "      le locator d'une position ; degrés de 0 à 90 et de 0 à 360, minutes et\n"
         "      secondes de 0 à 59 ; hémisphères N ou S, E ou O (W vaut O), ou 0, 1 ou -1\n")},
    {"locate", RunLocate,
     ORV_TR_NOOP(
         "orvalen-cli",
         "locate LAT LON\n"
         "      le locator et les degrés, minutes, secondes d'une position en degrés\n"
         "      décimaux (48.8566N 2.3522E, 72.7W ou 72.7O, ou signés : -33.9 -72.7) ou en\n"
         "      D:M:S avec sa lettre ; décimales arrondies à cinq, comme dans la fenêtre\n")},
    {"bearing", RunBearing,
     ORV_TR_NOOP("orvalen-cli",
                 "bearing FROM TO [--heading H] [--stop S] [--rotation R] [--km | --mi]\n"
                 "      la distance, l'azimut vrai (le cap orthodromique depuis FROM), l'azimut\n"
                 "      relatif, l'azimut inverse (le cap de TO vers FROM) et l'octet du rotor ;\n"
                 "      une station est un locator ou LAT,LON, chacun comme le prend locate\n"
                 "      (48:38:45N,2:2:30E ou 48.6459N,2.0417E) ; cap H de 0 à 360 (0 par\n"
                 "      défaut), butée S de 0 à 359 (180 par défaut), sens R 1 inverse ou 0\n"
                 "      horaire (1 par défaut) ; long_path fait l'autre tour du grand cercle ;\n"
                 "      distances en km (par défaut) ou en milles avec --mi\n")},
    {"nmea", RunNmeaCommand,
     ORV_TR_NOOP(
         "orvalen-cli",
         "nmea [FILE | --gpsd gpsd://HOST[:PORT][/DEVICE] [--count N]] [--dest LOCATOR]\n"
         "     [--stop S] [--rotation R] [--min-speed KMH] [--heading-source auto|course]\n"
         "     [--declination D]\n"
         "      une ligne par position RMC lue dans FILE (l'entrée standard par défaut) ;\n"
         "      avec --dest aussi le relèvement de la position vers LOCATOR, comme le\n"
         "      donne bearing ; la route est le cap à partir de KMH (5 par défaut, 0 : dès\n"
         "      qu'elle est envoyée) ; avec auto (par défaut) un cap HDT, THS, HDG ou HDM\n"
         "      récent l'emporte, un cap magnétique corrigé de la déclinaison du RMC ou\n"
         "      sinon de D (degrés, est +) ; --gpsd lit un démon gpsd jusqu'à une\n"
         "      interruption ou N positions écrites\n")},
    {"point", RunPoint,
     ORV_TR_NOOP(
         "orvalen-cli",
         "point FROM TO --rotator TARGET [--long-path] [--heading H] [--stop S] [--rotation R]\n"
         "      ce que donne bearing, puis tourne une fois le rotor vers l'azimut\n"
         "      relatif (l'opposé avec --long-path) et ajoute \"commanded\" (l'azimut\n"
         "      envoyé, dans le repère du rotor) ; TARGET est rotctld://HOST[:PORT],\n"
         "      hamlib:MODEL[:PATH][?TOKEN=VALUE&..] ou un périphérique parallèle ou un\n"
         "      fichier pour l'octet (avec --stop et --rotation)\n")},
    {"park", RunPark,
     ORV_TR_NOOP(
         "orvalen-cli",
         "park --rotator TARGET [--azimuth A [--stop S] [--rotation R]]\n"
         "      envoie un rotor rotctld ou Hamlib à sa position de repos ; avec --azimuth,\n"
         "      plutôt à l'azimut A (de 0 à 359) dans le repère du rotor, que prend aussi\n"
         "      l'octet d'un périphérique parallèle (avec --stop et --rotation)\n")},
    {"stop", RunStop,
     ORV_TR_NOOP(
         "orvalen-cli",
         "stop --rotator TARGET\n"
         "      arrête un rotor rotctld ou Hamlib là où il est ; un périphérique parallèle\n"
         "      n'a pas d'arrêt (code de sortie 2)\n")},
    {"position", RunPosition,
     ORV_TR_NOOP("orvalen-cli",
                 "position --rotator TARGET\n"
                 "      où pointe un rotor rotctld ou Hamlib, dans son propre repère\n")},
    {"call", RunCall,
     ORV_TR_NOOP(
         "orvalen-cli",
         "call CALLSIGN... [--file PATH]\n"
         "      le pays de chaque indicatif d'après le fichier des pays (cty.dat ; PATH,\n"
         "      sinon celui du premier dossier de données, sinon celui de Debian) : entité,\n"
         "      préfixe principal, continent, zones, position et décalage UTC (est\n"
         "      positif), si une entrée exacte a décidé, et la date du fichier\n")},
    {"card", RunCard,
     ORV_TR_NOOP(
         "orvalen-cli",
         "card LOCATOR [--to LOCATOR] [--radius KM] [--heading H] [--size MM]\n"
         "     [--at YYYY-MM-DDTHH:MM:SSZ | --at now] [-o FILE]\n"
         "      la carte de [Compas] Carte en fichier EMF (sur la sortie standard par\n"
         "      défaut) : le monde en projection azimutale équidistante autour de\n"
         "      LOCATOR, avec le chemin vers --to ; rayon à partir de 500 km (le monde\n"
         "      entier par défaut), tournée pour que le cap H soit en haut (0 par défaut),\n"
         "      large de MM millimètres (200 par défaut) ; stations comme les prend\n"
         "      bearing ; avec --at, la nuit et le crépuscule civil de cet instant\n"
         "      ombrés et la ligne grise tracée\n")},
    {"sun", RunSun,
     ORV_TR_NOOP(
         "orvalen-cli",
         "sun STATION [--date YYYY-MM-DD] [--at YYYY-MM-DDTHH:MM:SSZ | --at now]\n"
         "      le Soleil à STATION (comme la prend bearing) : le premier lever et le\n"
         "      premier coucher de cette date UTC (par défaut la date de --at ; null\n"
         "      quand il tombe la veille ou le lendemain), jour ou nuit \"polar\" quand il\n"
         "      n'y a ni l'un ni l'autre, l'aube et le crépuscule civils, nautiques et\n"
         "      astronomiques, et l'azimut et la hauteur du Soleil à --at (maintenant par\n"
         "      défaut) ; heures en UTC\n")},
    {"track", RunTrack,
     ORV_TR_NOOP(
         "orvalen-cli",
         "track TARGET --from STATION [--at YYYY-MM-DDTHH:MM:SSZ | --at now] [--tle FILE]\n"
         "      [--height M] [--rotator TARGET [--heading H]]\n"
         "      où se trouve TARGET dans le ciel de STATION (comme la prend bearing, à M\n"
         "      mètres au-dessus de l'ellipsoïde WGS84, 0 par défaut) : moon, sun, ou un\n"
         "      satellite du fichier d'éléments (satellites.tle des dossiers de données par\n"
         "      défaut) par son nom ou son numéro de catalogue ; azimut et hauteur (degrés,\n"
         "      sans réfraction), distance et vitesse radiale (km, km/s ; positive quand il\n"
         "      s'éloigne), le prochain lever et coucher de la Lune, l'époque des éléments\n"
         "      d'un satellite et s'ils ont plus de 14 jours ; --rotator tourne une fois un\n"
         "      rotor rotctld ou Hamlib vers la cible tant qu'elle est au-dessus de\n"
         "      l'horizon (l'azimut relatif au cap H, la hauteur aussi sur un rotor qui a\n"
         "      cet axe) et ajoute \"commanded\"\n")},
    {"passes", RunPasses,
     ORV_TR_NOOP(
         "orvalen-cli",
         "passes SATELLITE --from STATION [--at T] [--hours H] [--min-elevation E]\n"
         "       [--azimuth-range MIN:MAX] [--elevation-max 90|180] [--tle FILE] [--height M]\n"
         "      une ligne par passage dans les H heures qui viennent (24 par défaut)\n"
         "      au-dessus de E degrés (0 par défaut) : début, point culminant et fin avec\n"
         "      leurs azimuts et hauteurs ; avec la course d'un rotor (azimuts de MIN à\n"
         "      MAX dans son repère, 0:360 par défaut ; hauteur jusqu'à 90 ou 180), les\n"
         "      points comme il les suit : du côté de la butée qui garde tout le passage,\n"
         "      retourné (azimut + 180, hauteur 180 - e) quand seul ce côté le garde,\n"
         "      \"fits\" faux quand aucun ne le garde\n")},
};

// Writes to the stream it is given and sets no status. The text goes out in three parts: the
// general usage, one block per table row, and the notes on numbers and exit codes.
void PrintHelp(std::ostream& out) {
    out << ORV_TR("orvalen-cli",
                  "usage : orvalen-cli COMMANDE ARGUMENTS\n"
                  "        orvalen-cli --help | --version\n"
                  "\n"
                  "Commandes :\n");
    // The list comes from the same table that RunCli searches, so the help cannot name a command
    // that is not dispatched, or leave one out.
    for (const Command& c : kCommands) {
        // The two spaces indent the synopsis line alone; continuation and explanation lines carry
        // their own indentation inside the text.
        out << "  " << Translate("orvalen-cli", c.usage);
    }
    // These codes are what scripts test, so a command that returns a new kind of failure has to
    // fit one of them, or this text and its translations must change too.
    out << ORV_TR("orvalen-cli",
                  "\n"
                  "Les nombres sont écrits avec un point. Code de sortie : 0 fait, 1 un locator,\n"
                  "un indicatif, un rotor ou une cible du ciel refusé, un démon gpsd injoignable\n"
                  "ou parti, ou un fichier de carte non écrit (son message sur la sortie\n"
                  "d'erreur), 2 un argument incorrect.\n");
}

// The window's language: its settings file's [Config] Langue, else the locale.
void SpeakTheProgramsLanguage() {
    // The settings are read once per run, at startup; a language changed in the window applies to
    // the next command started.
    IniProfileStore store(DefaultProfileFilePath("orvalen"));
    const std::string language = ProgramLanguage(store, ProcessLocaleEnvironment());
    // Must come before the first message is built. Texts looked up earlier would not go through
    // this lookup, and the usage errors in RunCli are among the first that may be needed.
    UseTextLookup(BuiltInTextLookup(language));
    // Messages that come from the operating system, such as the reason a file cannot be opened,
    // are set separately so that they match the sentence they are inserted into.
    SetSystemMessagesLanguage(language);
}

// Looks through the whole list, not just its first entry, so "bearing --heading --help" prints the
// help although --heading would take the next word as its value. The price is that a file named
// exactly "-h" or "--help" cannot be given to a command in that bare form; "./-h" can.
bool AsksForHelp(CommandArgs args) {
    return std::any_of(args.begin(), args.end(),
                       [](std::string_view a) { return a == "--help" || a == "-h"; });
}

// Sets the language, handles the two global options, then hands over to the first table row with a
// matching name. Returns the exit status rather than ending the process, so the local objects are
// destroyed normally.
int RunCli(int argc, char** argv) {
    // Comes first because even the message for an empty command line is translated.
    SpeakTheProgramsLanguage();
    // Skips the program name. A caller may start a process with argc equal to 0, and then both
    // iterators are argv and the list is empty instead of running backwards. The views point into
    // argv, which lasts as long as main does, so commands may keep them without copying.
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    // Results go to io.out and complaints to io.err, which lets a script read the JSON from
    // standard output without filtering messages out of it.
    CommandIo io{std::cout, std::cerr};
    // Has to precede the tests below, which read args[0].
    if (args.empty()) {
        return UsageError(
            io, ORV_TR("orvalen-cli", "aucune commande donnée (voir orvalen-cli --help)"));
    }
    // Help asked for this way is a success: it goes to standard output with kExitOk, whereas a
    // missing command is a usage error. Further arguments are ignored, here and for --version.
    if (args[0] == "--help" || args[0] == "-h") {
        PrintHelp(std::cout);
        return kExitOk;
    }
    if (args[0] == "--version") {
        std::cout << "orvalen-cli " << kOrvalenVersion << '\n';
        return kExitOk;
    }
    // A linear search is enough for a table this short, and the names are distinct, so the order
    // of the rows affects the help but not which command runs.
    for (const Command& c : kCommands) {
        if (args[0] != c.name) {
            continue;
        }
        // Before any argument is read: --help is no locator, file or number.
        if (AsksForHelp(CommandArgs(args).subspan(1))) {
            // Prints the block of this one command, not the whole list. No line break is added, as
            // the usage text ends with its own.
            std::cout << FillText(ORV_TR("orvalen-cli", "usage : orvalen-cli %1"),
                                  {Translate("orvalen-cli", c.usage)});
            return kExitOk;
        }
        // The command sees its own arguments from index 0, which is why RunDecode expects a size
        // of 1 for "decode LOCATOR" and RunEncode a size of 8.
        return c.run(CommandArgs(args).subspan(1), io);
    }
    // Reached when no row matched. The word is quoted as typed, which also covers an option placed
    // before the command, such as "--km bearing".
    return UsageError(
        io, FillText(ORV_TR("orvalen-cli", "commande inconnue '%1' (voir orvalen-cli --help)"),
                     {args[0]}));
}

}  // namespace
}  // namespace orvalen

// Stays outside the namespace because the language requires a global main. The value returned here
// is the status the shell sees: 0 when done, 1 for a refusal and 2 for a wrong argument, as the
// help lists them.
int main(int argc, char** argv) {
    return orvalen::RunCli(argc, argv);
}
