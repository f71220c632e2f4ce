// The font that lists, print fields and reports start from: 宋体, 16 high,
// normal weight, GB2312 character set.
#pragma once

#include "core/LogFont.h"

// Fills the whole font: height 16, weight 400, character set 134 (GB2312),
// pitch and family 32, face "宋体", every other field 0.
void DefaultLogFont(LOGFONT *font);
