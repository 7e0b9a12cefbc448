/*
 * Computes where the tiles of a grid go, without touching widgets. It estimates a column count,
 * sizes the tiles to fill the width, then adds columns or shrinks the tiles until the rows fit the
 * height, and otherwise lets the grid scroll. Space left over is spread evenly over the gaps.
 */
#include "steps/tiles/TileGrid.h"

#include <algorithm>
#include <cmath>

TTileGridLayout tileGridLayout(const TTileGridParams& p, double width, double height, double heightUsed, int n)
{
    TTileGridLayout out;
    // A reference size without area would divide by zero below.
    if (n <= 0 || width <= 0 || p.buttonWidth <= 0 || p.buttonHeight <= 0)
        return out;
    const double add = p.popup ? 0 : p.buttonMarginAddHeight;
    const double mv = p.buttonMarginVert;

    double m = p.buttonMarginHorz;
    if (p.buttonMarginHorzDiv != 0)
        m = std::min(std::max(width / p.buttonMarginHorzDiv, p.buttonMarginHorz), p.buttonMarginHorzMax);

    // For a width of 1000, a gap of 50 and tiles 200 wide, 950 / 250 = 3.8 rounds to 4, which a
    // maximum of 3 cuts to 3.
    int c = int(std::lround((width - m) / (p.buttonWidth + m)));
    c = std::max(1, std::min(c, p.btnPerRowMax));
    int cmax = std::max(1, p.btnPerRowMax);

    double w = 0;
    double h = 0;
    double sw = 0;
    double sh = 0;
    int r = 1;
    bool shrunk = false;
    const double available = height - heightUsed;

    bool sizeTiles = true;
    for (;;) {
        if (sizeTiles) {
            for (;;) {
                w = (width - (c + 1) * m) / c;
                if (p.buttonWidthMax > 0 && w > p.buttonWidthMax) {
                    w = p.buttonWidthMax;
                } else if (!p.popup && p.buttonWidthMin > 0 && w < p.buttonWidthMin && c > 1) {
                    // Lowering cmax too keeps the search below from returning to a count that made
                    // the tiles too narrow, which would loop without end.
                    --c;
                    cmax = c;
                    continue;
                }
                break;
            }
            h = p.buttonHeight / p.buttonWidth * w;
        }
        sw = width - (c * (w + m) + m);
        r = std::max(1, (n + c - 1) / c);
        const double needed = r * (h + add + mv) + mv;
        // Compared in whole pixels, so a grid needing 400.4 still fits into 400.
        if (std::floor(needed) <= std::floor(available)) {
            sh = std::max(0.0, height - needed - heightUsed);
            out.containerHeight = available;
            break;
        }
        const int columnLimit = p.popup ? p.btnPerRowMax : cmax;
        if (c > 1 && c < columnLimit) {
            ++c;
            sizeTiles = true;
            continue;
        }
        if (c > 2 && !shrunk) {
            // The tile height at which the rows just fit: with 400 available, 2 rows, gaps of 20
            // and no caption, 380 / 2 - 20 = 170.
            const double shrinkHeight = (available - mv) / r - mv - r * add;
            if (shrinkHeight >= p.buttonHeightMin) {
                h = shrinkHeight;
                w = p.buttonWidth / p.buttonHeight * h;
                shrunk = true;
                sizeTiles = false;
                continue;
            }
        }
        out.containerHeight = needed;
        out.scrolls = true;
        sh = 0;
        break;
    }

    const double g = sw / (c + 1) + m;
    const double v = sh / (r + 1) + mv;
    out.columns = c;
    out.rows = r;
    out.tileWidth = w;
    out.tileHeight = h;
    out.rects.reserve(size_t(n));
    for (int index = 0; index < n; ++index) {
        const int row = index / c;
        const int col = index % c;
        const int inRow = std::min(c, n - row * c);
        // Centres a short last row: 5 tiles in 3 columns leave one place free, so the row moves
        // right by half a tile and gap.
        const double offset = row == r - 1 && inRow < c ? (c - inRow) * (w + g) / 2 : 0;
        out.rects.emplace_back(col * (w + g) + g + offset, row * (h + add + v) + v, w, h + add);
    }
    return out;
}

void tileGridCompleteReference(TTileGridParams& p, double w, double h)
{
    if ((p.buttonWidth > 0 && p.buttonHeight > 0) || w <= 0 || h <= 0)
        return;
    if (p.buttonWidth <= 0 && p.buttonHeight <= 0) {
        p.buttonWidth = w;
        p.buttonHeight = h;
    } else if (p.buttonWidth <= 0) {
        // Keeps the first tile's aspect ratio: for a set height of 75, a tile of 200 x 150 gives a
        // width of 100.
        p.buttonWidth = w * p.buttonHeight / h;
    } else {
        p.buttonHeight = h * p.buttonWidth / w;
    }
}
