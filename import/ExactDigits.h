// The digits a tool file is written with, so that the window gives back the source's own
// numbers: the shortest text, from 6 significant digits up, of a cutting speed or a feed
// per tooth with which the window's pick shows the source's spindle speed or table feed
// to their two decimals.
#pragma once

#include "import/Source.h"
#include "tools/ToolFile.h"

#include <string>

// A number as the window reads it back from its text with the point.
long double ReadBack(const std::string& text);

// The material's cutting speed written so that the window, picking this tool's size,
// shows the preset's spindle speed. False where no text does.
bool ExactSpeed(ToolFileDraft::Material& material, const SourceTool& tool,
                const SourcePreset& preset, int teeth);

// The feed per tooth of column `m` written so that the window shows the preset's table
// feed from the spindle speed it computes for this size: `d` and `vc` as the window reads
// the size and the material's cutting speed. False where no text does.
bool ExactFeed(long double d, long double vc, ToolFileDraft::Size& size, size_t m,
               const SourcePreset& preset, int teeth);
