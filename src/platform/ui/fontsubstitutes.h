#pragma once
// The windows and the print preview name the fonts of a Chinese Windows
// desktop ("宋体"). Fontconfig maps those names to a Latin font, and the
// Chinese glyphs then come from whichever CJK font the fallback picks
// (Japanese forms here). Point them at the installed Simplified Chinese faces.
// Safe to call more than once.
void installFontSubstitutes();
