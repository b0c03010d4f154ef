// Every sentence the program reads, recognised in one place: a table of
// sentence types (talker rule, type, decoder) that the reader and the command
// line share. A new sentence type is one row and its decoder.
#pragma once

#include <optional>
#include <variant>

#include "gps/gga.h"
#include "gps/heading_sentences.h"
#include "gps/rmc.h"

namespace orvalen {

// What one received line says: a position fix, an instrument heading, the
// height of a fix (GGA), or nothing the program uses.
using SentenceReading = std::variant<std::monostate, GpsFix, HeadingReading, GgaHeight>;

// `text` runs from the start of a received line to the zero byte that ends
// the received data; a decoder may look past the line end up to that byte.
// Pure, allocates nothing, independent of the locale.
SentenceReading DecodeSentence(const char* text);

// The same decoding seen as one kind of reading.
std::optional<GpsFix> DecodeRmcFix(const char* text);
std::optional<HeadingReading> DecodeHeadingSentence(const char* text);

// Whether a line is an NMEA sentence of any kind whose checksum is there and
// agrees (what a receiver heard at the right speed sends); pure.
bool HasCheckedSentence(const char* line);

// Talkers of satellite and integrated navigation; pure.
bool IsNavigationTalker(char first, char second);

}  // namespace orvalen
