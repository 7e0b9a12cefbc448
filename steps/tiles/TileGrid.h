#pragma once
// The layout of a choice screen's tiles: a centred grid whose tile size
// follows the area it fills. Pure geometry, so that it is tested without
// widgets; the tile screens and the tile popups place their buttons with it.

#include <QRectF>

#include <vector>

struct TTileGridParams {
    // Reference (design) size of one tile; the grid keeps its aspect ratio.
    double buttonWidth = 0;
    double buttonHeight = 0;
    double buttonWidthMin = 150;
    double buttonWidthMax = 800;
    double buttonHeightMin = 100;
    double buttonMarginHorz = 20;
    double buttonMarginHorzMax = 100;
    double buttonMarginVert = 20;
    // Extra height below each tile's picture (a caption area).
    double buttonMarginAddHeight = 0;
    // Divisor of the width giving the horizontal gap; 0: a fixed gap.
    double buttonMarginHorzDiv = 20;
    int btnPerRowMax = 3;
    // The popup's variant: never drops a column for the minimum width and
    // tries further columns up to btnPerRowMax.
    bool popup = false;
};

struct TTileGridLayout {
    int columns = 0;
    int rows = 0;
    // Tile picture size (each rect adds buttonMarginAddHeight to h).
    double tileWidth = 0;
    double tileHeight = 0;
    // Height of the container that holds the tiles: the available height
    // when the grid fits, otherwise the grid's own (the area scrolls).
    double containerHeight = 0;
    bool scrolls = false;
    std::vector<QRectF> rects;
};

// Lays n tiles out in an area of width x height, of which heightUsed is
// taken above the grid. No tile (or a reference size without area) gives an
// empty layout.
TTileGridLayout tileGridLayout(const TTileGridParams& params, double width, double height, double heightUsed, int n);

// Completes the reference size from the first tile's size where the screen
// set only one dimension (or none); a first tile without area leaves it.
void tileGridCompleteReference(TTileGridParams& params, double firstWidth, double firstHeight);
