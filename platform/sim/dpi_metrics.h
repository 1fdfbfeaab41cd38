// What Wine 8 gives at a system dpi, as probes under Wine measured it at 96,
// 120, 144 and 192 dpi: the caption, a tool window's caption and the menu bar
// grow (the frame stays 3), and so does a list box's entry in the system font,
// which also depends on the locale; the small icon's side is 16 scaled to the
// dpi. The simulated desktop follows a row (its list entries the Western
// locale's); the Wine driver's scaled_layout scenario checks the row of its
// prefix's dpi against Wine, the conformance suite the small icon's side. No
// other include: the driver, a program of the system's own headers, reads it
// too.
#pragma once

namespace sim {

struct DpiMetrics {
    int dpi;
    int captionHeight;
    int toolCaptionHeight;
    int menuBarHeight;
    int systemFontListItemHeight;          // Western locale
    int japaneseSystemFontListItemHeight;  // ja_JP, code page 932
    int smallIconSide;                     // GetSystemMetrics(SM_CXSMICON), and SM_CYSMICON
};

constexpr DpiMetrics kDpiMetrics[] = {
    {96, 19, 16, 19, 16, 18, 16},
    {120, 24, 20, 24, 19, 23, 20},
    {144, 28, 24, 28, 24, 27, 24},
    {192, 37, 31, 37, 31, 36, 32},
};

}  // namespace sim
