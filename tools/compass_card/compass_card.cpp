// Writes Orvalen's default compass card, mobile.emf (DefaultCompassCard, the
// card the window also falls back on); with --west-w its twin with W for west,
// mobile_w.emf, the English one.
//
//   compass_card [--west-w] OUTPUT        writes the card
//   compass_card [--west-w] --check FILE  fails unless FILE holds exactly this card
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "compass/compass_face.h"

int main(int argc, char** argv) {
    const bool westW = argc > 1 && std::string(argv[1]) == "--west-w";
    if (westW) {
        --argc;
        ++argv;
    }
    const std::vector<std::uint8_t> card =
        orvalen::DefaultCompassCard(westW ? orvalen::WestLetter::W : orvalen::WestLetter::O);
    if (argc == 3 && std::string(argv[1]) == "--check") {
        std::ifstream in(argv[2], std::ios::binary);
        const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
        if (file != card) {
            std::fprintf(stderr, "%s is not the card this generator writes\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: compass_card [--west-w] OUTPUT | [--west-w] --check FILE\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(card.data()),
              static_cast<std::streamsize>(card.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
