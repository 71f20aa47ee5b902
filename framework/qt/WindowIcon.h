// Framework-internal: the program's icon for its windows, read from the PNG files
// lumivox-48.png, lumivox-128.png and lumivox-256.png in the bundle's Resources folder (Qt reads
// PNG without a plug-in). Program's thread only.
#pragma once

#include <QIcon>

// The sizes that could be read; a null icon when none could, without a word: a missing or
// unreadable icon leaves the window with the desktop's default.
QIcon BundleWindowIcon();
