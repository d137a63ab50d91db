// The pictures of the element table and of the toolbar, drawn by the program
// itself so that they are crisp at any scale.
#pragma once

#include <QIcon>
#include <QPixmap>

// The 13 glyphs of the element table, 16 x 16, in this index order.
enum class TGlyph {
    File = 0,          // blue document page
    Folder = 1,        // yellow folder
    SortUp = 2,        // gray triangle pointing up
    SortDown = 3,      // gray triangle pointing down
    CheckOff = 4,      // empty square box
    CheckOn = 5,       // square box filled green
    CheckLight = 6,    // square box filled light green
    CheckGray = 7,     // square box filled gray
    NotFound = 8,      // torn gray page with a small red cross
    Group = 9,         // stack of pages
    GroupMissing = 10, // stack of pages with a small red cross
    Plus = 11,         // small box with a plus sign (closed group)
    Minus = 12,        // small box with a minus sign (open group)
};
constexpr int GlyphCount = 13;
constexpr int GlyphSize = 16;

const QPixmap &Glyph(TGlyph glyph);

enum class TToolPicture {
    BlankPage,       // Clear elements list
    FolderWithArrow, // Add elements from folder...
    ClosedFolder,    // Open elements list...
    Floppy,          // Save elements list
    RedCross,        // Remove selected
    Weights,         // Get elements size (two weights marked 100 and 10)
    CompactDisc,     // Start collating
};

// A 32 x 32 toolbar picture.
QIcon ToolBarIcon(TToolPicture picture);
