/*
 * Holds the fixed texts of a configuration's choice fields, with the pixel sizes behind the
 * resolutions. The encodings, recording modes and switch values are named constants, and their
 * lists are built from these, so a text changed in one place changes in its list as well.
 * Everything is a compile-time constant viewing string literals, so a view taken from here stays
 * valid for the whole run. Since texts are matched exactly, a changed spelling no longer matches
 * values that still hold the old one.
 */
#pragma once
// The choice texts of a configuration. Choice fields hold these display texts, never indexes;
// the formulas and summaries compare against these literals exactly.
#include <array>
#include <cstdint>
#include <string_view>

// One resolution with its size in pixels. The text identifies an entry, the size need not: 1280 x
// 720 is listed as both 720P HD and 0.9 MP, so a search by size must settle which entry wins. The
// array below states its length, 57; a larger length without a new entry would add one with an
// empty text and size 0 x 0.
struct ResolutionChoice {
  std::string_view text;
  uint32_t width;
  uint32_t height;
};

inline constexpr std::string_view kEncodingH264 = "H.264";
inline constexpr std::string_view kEncodingH265 = "H.265";

inline constexpr std::string_view kModeContinuous = "Continuous";
inline constexpr std::string_view kModeNoRecording = "No Recording";
inline constexpr std::string_view kModeScheduled = "Rule Based - Scheduled";
inline constexpr std::string_view kModeOnAlarm = "Rule Based - On Alarm";
inline constexpr std::string_view kModeScheduledAndOnAlarm =
    "Rule Based - Scheduled and On Alarm both";

// Switches are texts too, not booleans: "yes" in small letters is not kYes.
inline constexpr std::string_view kYes = "Yes";
inline constexpr std::string_view kNo = "No";

// List order is the order of the editor's drop-down lists.
inline constexpr std::array<ResolutionChoice, 57> kResolutions = {{
    {"128 x 80 (SQCIF NTSC)", 128, 80},      {"128 x 96 (SQCIF PAL)", 128, 96},
    {"160 x 120 (QQVGA)", 160, 120},         {"176 x 120 (QCIF NTSC)", 176, 120},
    {"176 x 144 (QCIF PAL)", 176, 144},      {"256 x 160 (SCIF NTSC)", 256, 160},
    {"256 x 192 (SCIF PAL)", 256, 192},      {"320 x 240 (QVGA)", 320, 240},
    {"352 x 240 (CIF NTSC)", 352, 240},      {"352 x 288 (CIF PAL)", 352, 288},
    {"352 x 480 (HD1 NTSC)", 352, 480},      {"352 x 576 (HD1 PAL)", 352, 576},
    {"528 x 320 (DCIF NTSC)", 528, 320},     {"528 x 384 (DCIF PAL)", 528, 384},
    {"704 x 240 (2CIF NTSC)", 704, 240},     {"704 x 288 (2CIF PAL)", 704, 288},
    {"640 x 480 (VGA)", 640, 480},           {"704 x 480 (4CIF NTSC)", 704, 480},
    {"704 x 576 (4CIF PAL)", 704, 576},      {"720 x 480 (DV NTSC)", 720, 480},
    {"720 x 576 (DV PAL)", 720, 576},        {"800 x 480 (WVGA)", 800, 480},
    {"800 x 600 (SVGA)", 800, 600},          {"960 x 480 (960H NTSC)", 960, 480},
    {"960 x 576 (960H PAL)", 960, 576},      {"1024 x 768 (XGA)", 1024, 768},
    {"1280 x 720 (720P HD)", 1280, 720},     {"1280 x 720 (0.9 MP)", 1280, 720},
    {"1280 x 960 (960P HD)", 1280, 960},     {"1280 x 960 (1.2 MP)", 1280, 960},
    {"1280 x 1024 (SXGA)", 1280, 1024},      {"1280 x 1024 (1.3 MP)", 1280, 1024},
    {"1408 x 960 (16CIF NTSC)", 1408, 960},  {"1408 x 1152 (16CIF PAL)", 1408, 1152},
    {"1440 x 1080 (HDV 1080P)", 1440, 1080}, {"1600 x 900 (900P)", 1600, 900},
    {"1600 x 1200 (UXGA)", 1600, 1200},      {"1600 x 1200 (1.9 MP)", 1600, 1200},
    {"1920 x 1080 (1080P HD)", 1920, 1080},  {"1920 x 1080 (2.1 MP)", 1920, 1080},
    {"1952 x 1472 (2.8 MP)", 1952, 1472},    {"2048 x 1536 (3.1 MP)", 2048, 1536},
    {"2048 x 1536 (QXGA)", 2048, 1536},      {"2240 x 1680 (4 MP)", 2240, 1680},
    {"2560 x 1440 (4 MP)", 2560, 1440},      {"2560 x 1920 (4.9 MP)", 2560, 1920},
    {"2560 x 2048 (QSXGA)", 2560, 2048},     {"2592 x 1920 (5 MP)", 2592, 1920},
    {"3032 x 2008 (6.1 MP)", 3032, 2008},    {"3072 x 2048 (6.3 MP)", 3072, 2048},
    {"3072 x 2304 (7.1 MP)", 3072, 2304},    {"3200 x 2048 (WQSXGA)", 3200, 2048},
    {"3200 x 2400 (QUSXGA)", 3200, 2400},    {"3264 x 2448 (8 MP)", 3264, 2448},
    {"3840 x 2160 (8.3 MP)", 3840, 2160},    {"4000 x 2656 (10.6 MP)", 4000, 2656},
    {"4872 x 3248 (15.8 MP)", 4872, 3248},
}};

inline constexpr std::array<std::string_view, 2> kEncodings = {kEncodingH264, kEncodingH265};

inline constexpr std::array<std::string_view, 5> kRecordingModes = {
    kModeContinuous, kModeNoRecording, kModeScheduled, kModeOnAlarm, kModeScheduledAndOnAlarm};

inline constexpr std::array<std::string_view, 2> kSwitchValues = {kYes, kNo};

// Written with a capital X, unlike the small x of the resolution texts; compared exactly, "16 x
// 16" does not match "16 X 16".
inline constexpr std::array<std::string_view, 8> kGridSizes = {
    "2 X 2", "4 X 4", "8 X 8", "16 X 16", "32 X 32", "64 X 64", "128 X 128", "256 X 256"};
