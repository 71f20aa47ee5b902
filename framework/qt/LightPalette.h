// Framework-internal: the light colours that a window's controls are drawn with, whatever the
// desktop's colour theme. The program picks its own colours (black text, light grey rows)
// for a light window; under a dark theme they would meet the theme's light text and dark
// backgrounds. Every top-level window gets this palette, and its controls inherit it.
#pragma once

#include <QPalette>

// Every colour role of every colour group set, so that none is taken from the desktop's
// palette. In the active and inactive groups (alike) each text role contrasts at least 4.5:1
// with the role it is drawn on, the selection's too.
QPalette LightPalette();
