#pragma once

#include "text/text.hpp"

namespace meridox {

// The two files of one run, named once: as the system gets them, and as the
// screen calls them.
struct RunFiles {
    Text sourceName;
    Text targetName;
    // The names shown on the screen: the dialogue's base names, from the
    // command line the names as typed.
    Text shownSource;
    Text shownTarget;
    // More than two names on the command line: the name check refuses them.
    bool extraNames = false;
    Text thirdName;  // the first name too many, for the line on standard error
    // One name only on the command line: no target was given at all.
    bool targetMissing = false;
};

}  // namespace meridox
