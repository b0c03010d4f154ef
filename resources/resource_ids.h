// Numbers of the program's resources.
#pragma once

namespace orvalen {

inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_STATION_DIALOG = 102;
inline constexpr int IDD_CONFIG_DIALOG = 133;

inline constexpr int IDR_MAINFRAME = 128;  // the program icon
inline constexpr int IDB_ABOUT = 131;      // question mark
inline constexpr int IDB_CONFIG = 132;     // hammer and screwdriver
inline constexpr int IDB_BROWSE = 139;     // compass rose

}  // namespace orvalen
