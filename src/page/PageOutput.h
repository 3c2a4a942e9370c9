// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three tables a page writes: objects it places or marks (they persist),
// text it queues (it lives one tick) and sound cues it raises. Pages never draw
// or play: the tick turns these into pixels and sound at its end.

#include "scene/ObjectTable.h"
#include "sound/SoundCues.h"
#include "text/GlyphQueue.h"

namespace orbitex {

struct PageOutput {
    ObjectTable& Objects;
    GlyphQueue& Glyphs;
    SoundCues& Cues;
};

}  // namespace orbitex
