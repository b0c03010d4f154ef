// From the DX grid that WSJT-X reports to the correspondent's locator.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "geodesy/locator.h"

namespace orvalen {

// The six-character locator a grid of four or six characters stands for,
// upper-cased and checked as a typed locator is; nullopt for an empty grid,
// any other length or a character outside its class.
std::optional<std::string> LocatorFromDxGrid(std::string_view grid);

// Written before a DX call handed to the window in place of a locator.
inline constexpr char kDxCallMark = '=';

// Tells which DX stations are new. A grid wins: a locator that differs from
// the last one taken. Without a grid, a DX call other than the last one is
// handed over after kDxCallMark, to be looked up; a grid that comes later for
// it replaces it, whatever the grid taken before. Refused grids change
// nothing, not even the memory.
class DxGridFollower {
  public:
    std::optional<std::string> Offer(std::string_view call, std::string_view grid);
    std::optional<std::string> Offer(std::string_view grid) { return Offer({}, grid); }

  private:
    std::string m_last;      // the last locator taken
    std::string m_lastCall;  // the DX call of the last one handed over
};

// Which WSJT-X instance steers: the one named, or with no name the first one
// heard, so that a second instance on the same group does not take over by
// accident. Not a guard against a hostile sender: an id is any string.
class WsjtInstanceChoice {
  public:
    explicit WsjtInstanceChoice(std::string id) : m_id(std::move(id)), m_chosen(!m_id.empty()) {}
    // True for a Status message of the instance followed.
    bool Follows(std::string_view id);

  private:
    std::string m_id;
    bool m_chosen;
};

}  // namespace orvalen
