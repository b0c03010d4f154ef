// Numbers of the program's resources.
#pragma once

namespace orvalen {

// A dialog's number is the first field of its template in resources/templates.cpp. Dialogs and
// pictures share one run of numbers without a clash: 100, 102 and 133 here, 128 to 139 below.
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_STATION_DIALOG = 102;
inline constexpr int IDD_CONFIG_DIALOG = 133;

// A picture number needs a row in PictureResource as well; without one the lookup gives the empty
// picture.
inline constexpr int IDR_MAINFRAME = 128;  // the program icon
inline constexpr int IDB_ABOUT = 131;      // question mark
inline constexpr int IDB_CONFIG = 132;     // hammer and screwdriver
inline constexpr int IDB_BROWSE = 139;     // compass rose

// Controls of the main window.
inline constexpr int IDC_LOCAL_LOCATOR = 1000;
inline constexpr int IDC_GPS_CHECK = 1001;
inline constexpr int IDC_LOCAL_LAT_DEG = 1002;
inline constexpr int IDC_LOCAL_LAT_MIN = 1003;
inline constexpr int IDC_LOCAL_LAT_SEC = 1004;
inline constexpr int IDC_LOCAL_LON_DEG = 1005;
inline constexpr int IDC_LOCAL_LON_MIN = 1006;
inline constexpr int IDC_LOCAL_LON_SEC = 1007;
inline constexpr int IDC_CORR_LOCATOR = 1008;
inline constexpr int IDC_DISTANCE = 1009;
inline constexpr int IDC_CORR_LAT_DEG = 1010;
inline constexpr int IDC_CORR_LAT_MIN = 1011;
inline constexpr int IDC_CORR_LAT_SEC = 1012;
inline constexpr int IDC_CORR_LON_DEG = 1013;
inline constexpr int IDC_CORR_LON_MIN = 1014;
inline constexpr int IDC_CORR_LON_SEC = 1015;
inline constexpr int IDC_RELATIVE_AZIMUTH = 1016;
inline constexpr int IDC_MOBILE_AZIMUTH = 1017;
inline constexpr int IDC_REVERSE_AZIMUTH = 1018;
inline constexpr int IDC_COMPASS_BOX = 1019;
inline constexpr int IDC_LOCAL_LAT_HEMI = 1020;
inline constexpr int IDC_LOCAL_LON_HEMI = 1021;
inline constexpr int IDC_CORR_LAT_HEMI = 1022;
inline constexpr int IDC_CORR_LON_HEMI = 1023;
inline constexpr int IDC_TRUE_AZIMUTH = 1024;
// The antenna group, below the document's controls.
inline constexpr int IDC_ANTENNA_AZIMUTH = 1201;
inline constexpr int IDC_FOLLOW_CHECK = 1202;
inline constexpr int IDC_LONG_PATH_CHECK = 1203;
inline constexpr int IDC_GOTO_AZIMUTH = 1204;
inline constexpr int IDC_GOTO_BUTTON = 1205;
inline constexpr int IDC_STOP_BUTTON = 1206;
inline constexpr int IDC_PARK_BUTTON = 1207;
inline constexpr int IDC_TARGET_COMBO = 1208;
inline constexpr int IDC_TARGET_INFO = 1209;
inline constexpr int IDC_ABOUT_BUTTON = 1025;
inline constexpr int IDC_CONFIG_BUTTON = 1026;
inline constexpr int IDC_LOCAL_LAT_DECIMAL = 1027;
inline constexpr int IDC_LOCAL_LON_DECIMAL = 1041;
inline constexpr int IDC_CORR_LAT_DECIMAL = 1042;
inline constexpr int IDC_CORR_LON_DECIMAL = 1043;
// The marks beside the main window's coordinate edits: degrees and minutes,
// and the unit after the seconds or the decimal degrees.
inline constexpr int IDC_LOCAL_LAT_DEG_MARK = 1044;
inline constexpr int IDC_LOCAL_LAT_MIN_MARK = 1045;
inline constexpr int IDC_LOCAL_LAT_UNIT = 1046;
inline constexpr int IDC_LOCAL_LON_DEG_MARK = 1047;
inline constexpr int IDC_LOCAL_LON_MIN_MARK = 1048;
inline constexpr int IDC_LOCAL_LON_UNIT = 1049;
inline constexpr int IDC_CORR_LAT_DEG_MARK = 1050;
inline constexpr int IDC_CORR_LAT_MIN_MARK = 1051;
inline constexpr int IDC_CORR_LAT_UNIT = 1052;
inline constexpr int IDC_CORR_LON_DEG_MARK = 1053;
inline constexpr int IDC_CORR_LON_MIN_MARK = 1054;
inline constexpr int IDC_CORR_LON_UNIT = 1055;
// Added below the document's layout: each station's Sun.
inline constexpr int IDC_SUN_LOCAL = 1300;
inline constexpr int IDC_SUN_CORR = 1301;
inline constexpr int IDC_MAP_BUTTON = 1302;  // opens the map's own window
// What a looked-up callsign's position stands for: its country.
inline constexpr int IDC_CORR_COUNTRY = 1056;
// The About box's line on the country file.
inline constexpr int IDC_ABOUT_COUNTRY_FILE = 1057;

// Controls of the configuration dialog.
inline constexpr int IDC_GPS_PORT = 1028;
inline constexpr int IDC_MOTOR_PORT = 1030;
// The three stop buttons are not a run: 1031, 1032, then 1036. A loop from the first to the last
// would also take in the rotation buttons and the image field.
inline constexpr int IDC_STOP_NORTH = 1031;
inline constexpr int IDC_STOP_SOUTH = 1032;
inline constexpr int IDC_ROTATION_CLOCKWISE = 1033;
inline constexpr int IDC_ROTATION_INVERSE = 1034;
inline constexpr int IDC_COMPASS_IMAGE = 1035;
inline constexpr int IDC_STOP_OTHER = 1036;
inline constexpr int IDC_STOP_AZIMUTH = 1037;
inline constexpr int IDC_BROWSE_COMPASS = 1038;
inline constexpr int IDC_COORD_DMS = 1039;
inline constexpr int IDC_COORD_DECIMAL = 1040;

}  // namespace orvalen
