#pragma once

#include "CaptureMark.h"
#include "KeyInput.h"

namespace gorvina {

// What a key press on the capture canvas asks for. The canvas decides what Confirm and Copy mean
// for the active tool (copy the image, copy recognised text, finish a polyline).
struct CaptureKeyCommand
{
    enum Kind { None, Confirm, Cancel, ChooseTool, Undo, Redo, Copy, Pin, SelectAllText };
    Kind kind = None;
    CaptureTool tool = CaptureTool::select;

    friend bool operator==(const CaptureKeyCommand &, const CaptureKeyCommand &) = default;
};

// Plain keys (Shift and Caps Lock allowed) pick tools, confirm and cancel; Command shortcuts need
// exactly their modifiers and are left to the text editor while one is open.
CaptureKeyCommand captureKeyCommand(const KeyInput &key, bool editingText);

} // namespace gorvina
