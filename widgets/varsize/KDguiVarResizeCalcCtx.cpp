/*
 * Lays out a tree of folders and items as lines of rectangles, one element per step. CalcSize
 * repeats itemCalcSizeNext, which takes the next child from the stack of open folders. While
 * fbResizeStarted is false, an unchanged element goes through itemApplySize with its old
 * rectangle; the first changed one calls resizeStart, and from there on the list view's hooks give
 * the sizes and itemPlace the positions. Both ways gather the open line in fCurLineItems until
 * itemLineFeed closes it and moves fLastYpos, or fLastXpos in a horizontal strip. CalcSizeEnd has
 * to follow the last slice, because it closes the line still open.
 */
#include "widgets/varsize/KDguiVarResizeCalcCtx.h"

#include "foundation/core/AppException.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "widgets/varsize/KDguiVarSizeListViewBase.h"

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <cmath>

// Fits the default item size to a whole number of columns and keeps its proportions. With width
// 1000, items of 200 x 150, spaces of 10 and nothing reserved, available is 1008 and n is 1008 /
// 210 = 4.8, so five columns of 1008 / 5 - 10 = 191.6 are used and the height becomes 143.7. In
// horizontal mode the defaults stay and only the factor, a percentage, is applied.
TKDguiVarItemSizeRule varItemSizeRule(double width, double height, double factor, const QSizeF& sizeDefault,
                                      const QSizeF& spacesDefault, double reservedWidth, int minItemInWidth,
                                      bool horz)
{
    TKDguiVarItemSizeRule rule{sizeDefault, spacesDefault};
    if (!horz) {
        rule.spaces.setWidth(std::min(spacesDefault.width(), width / 40));
        rule.spaces.setHeight(std::min(spacesDefault.height(), height / 40));
        // A line of n items has n - 1 spaces, so one space is added here before dividing by item
        // plus space.
        const double available = width + rule.spaces.width() - reservedWidth - 2;
        const double n = available / (sizeDefault.width() + rule.spaces.width());
        const double whole = std::trunc(n);
        const int minItems = std::max(1, minItemInWidth);
        double itemWidth = -1;
        if (whole < minItems) {
            itemWidth = available / minItems - rule.spaces.width();
        } else if (std::trunc(n + 0.6) != whole) {
            // Reached when the fraction of n is about 0.4 or more: 4.3 keeps the default size, 4.5
            // gives four wider columns, 4.7 gives five narrower ones.
            const double columns = whole + (std::trunc(n + 0.4) > whole ? 1 : 0);
            itemWidth = available / columns - rule.spaces.width();
        }
        // A negative width keeps the default size: either no case above applied, or the spaces
        // alone use up the available width.
        if (itemWidth >= 0)
            rule.sizeMax = QSizeF(itemWidth, itemWidth / sizeDefault.width() * sizeDefault.height());
    }
    rule.sizeMax *= factor / 100;
    return rule;
}

TKDguiVarResizeCalcCtx::TKDguiVarResizeCalcCtx(TKDguiVarSizeListViewBase& listView) : fParent(listView)
{
    const double factor = listView.GetThumbnailsFactor();
    fViewRect = listView.viewLocalRect();
    fbScrollHorz = listView.parentScrollBoxHorz();
    listView.onViewItemSizeMaxAndSpacesCalc(fViewRect, factor, fbScrollHorz, fItemSizeMax, fSpaces);
    // A line starts one space below fLastYpos, so this puts the first line exactly at the top of
    // the view.
    fLastYpos = fViewRect.top() - fSpaces.height();
    fLastXpos = fViewRect.left();
    if (fbScrollHorz) {
        // In a strip the view's height is the fixed extent, so it limits the items and is passed
        // on as the resize width.
        fItemSizeMax.setHeight(fViewRect.height());
        listView.SetResizeWidth(fViewRect.height());
    } else {
        listView.SetResizeWidth(fViewRect.width());
    }
    if (std::shared_ptr<IMainFrame> main = listView.mainFrame())
        fSpcd = main->QDRdesign();
    // After a failed pass the kept lines are not trusted until a pass completes.
    fKeepLinesAllowed = listView.LayoutFailures() == 0;
}

TKDguiVarResizeCalcCtx::~TKDguiVarResizeCalcCtx() = default;

void TKDguiVarResizeCalcCtx::internalError(const char* what)
{
    throw EappBase(QStringLiteral("TKDguiVarResizeCalcCtx.itemApplySize: internal error (") + QLatin1String(what) +
                   QLatin1Char(')'));
}

double TKDguiVarResizeCalcCtx::levelMargin() const
{
    return fStackFolder.empty() ? fViewRect.left() : fStackFolder.back().marginLeft;
}

double TKDguiVarResizeCalcCtx::GetLineWidthMax() const
{
    if (fbScrollHorz)
        return 0;
    return fViewRect.right() - levelMargin();
}

double TKDguiVarResizeCalcCtx::GetLineWidthStaying() const
{
    if (fbScrollHorz)
        return fItemSizeMax.width();
    if (fCurLineItems.empty())
        return GetLineWidthMax();
    // Subtracts the space that itemPlace would put before the next element; after an empty
    // rectangle none is due.
    return fViewRect.right() - fCurLineRect.right() - (fSpaceXtoApply ? fSpaces.width() : 0);
}

bool TKDguiVarResizeCalcCtx::IsFirstLine() const
{
    // A line of zero height at the top leaves fLastYpos one space above the view, so the line
    // after it still counts as the first.
    return fLastYpos <= fViewRect.top();
}

void TKDguiVarResizeCalcCtx::pushLevel(TKDguiVarSizeFolderBase& folder, bool recalcAll)
{
    // The margin is taken from the level on top before the new one is added. fIndentLeft must
    // already hold this folder's indent, set by the hook that sized or applied its header.
    fStackFolder.push_back({levelMargin() + fIndentLeft, folder.sharedFolder(), {}, 0, false, recalcAll});
}

namespace {
std::atomic<int> gSliceBudgetMs{12};
} // namespace

int TKDguiVarResizeCalcCtx::SliceBudgetMs()
{
    return gSliceBudgetMs.load();
}

void TKDguiVarResizeCalcCtx::SetSliceBudgetMs(int ms)
{
    gSliceBudgetMs = std::max(0, ms);
}

bool TKDguiVarResizeCalcCtx::CalcSize()
{
    // At least one slice of steps, then more while the slice's time lasts:
    // a long list is laid out in as few ticks as its budget allows.
    const int budgetMs = SliceBudgetMs();
    QElapsedTimer clock;
    clock.start();
    for (int step = 1;; ++step) {
        if (itemCalcSizeNext())
            return true;
        // With a budget of 0 the slice ends at step 1000. Otherwise the clock is first read at
        // step 1024, the first multiple of 256 past the minimum, and then every 256 steps.
        if (step >= stepsPerSlice && (budgetMs <= 0 || ((step & 255) == 0 && clock.elapsed() >= budgetMs)))
            return false;
    }
}

bool TKDguiVarResizeCalcCtx::itemCalcSizeNext()
{
    IKDguiVarSizeItemBasePtr element;
    if (fStackFolder.empty()) {
        if (fRootDone)
            return true;
        fRootDone = true;
        element = fParent.Root();
    } else {
        TKDguiVarResizeLevel& level = fStackFolder.back();
        if (!level.enumerated)
            enumerateLevel(level);
        if (level.next >= level.children.size()) {
            // The pointer is copied because pop_back destroys the level that holds it. The level
            // goes first so that the footer is placed with the margin of the enclosing level, like
            // the header.
            IKDguiVarSizeFolderPtr folder = level.folder;
            fStackFolder.pop_back();
            if (!fbResizeStarted)
                itemApplySize(*folder, vrt_FolderEnd);
            else
                folderCalcSizeEnd(*folder);
            return fStackFolder.empty();
        }
        element = level.children[level.next++];
    }
    // Runs before the size flags are read, so that a flag it changes counts in this step.
    element->onProcessSizeEvents();
    const bool levelRecalcAll = !fStackFolder.empty() && fStackFolder.back().recalcAll;
    if (TKDguiVarSizeFolderBase* folder = element->asFolder()) {
        const bool expanded = fParent.onFolderGetExpanded(*this, *folder);
        const bool keep = !fbResizeStarted && !levelRecalcAll && !folder->OwnSizeToCalc() && !folder->AllSizeToCalc() &&
                          folder->IsDrawnExpanded() == expanded;
        // Cleared for each folder, so that a hook that sets no indent does not pass on the one of
        // the folder before.
        fIndentLeft = 0;
        if (keep && expanded && !fbScrollHorz && !folder->ChildOrSelfSizeToCalc() && folder->IsFinalViewRectValid()) {
            // Nothing inside changed and the folder starts where it was: its
            // whole extent is kept without walking its children.
            folderKeepWhole(*folder);
        } else if (keep) {
            // The children are walked next, so the mark that something inside changed has done its
            // work. Cleared before the walk, it can be set again for the next pass by a change
            // that arrives meanwhile.
            folder->keepSizeWalked();
            itemApplySize(*folder, expanded ? vrt_FolderStart : vrt_Item);
            if (expanded)
                pushLevel(*folder, false);
        } else {
            if (!fbResizeStarted)
                resizeStart();
            // Copied into the level, because SizeCalcDone clears the folder's flag when the
            // header's line closes, which can be before its children are visited. Subfolders
            // inherit it through levelRecalcAll.
            const bool recalc = levelRecalcAll || folder->AllSizeToCalc();
            folderCalcSize(*folder, expanded);
            if (expanded)
                pushLevel(*folder, recalc);
        }
    } else if (TKDguiVarSizeItem* item = element->asItem()) {
        ++fcItemCount;
        if (!fbResizeStarted && !levelRecalcAll && !item->OwnSizeToCalc()) {
            itemApplySize(*item, vrt_Item);
        } else {
            if (!fbResizeStarted)
                resizeStart();
            itemCalcSize(*item);
        }
    }
    return false;
}

// Before the first change, the lines of a folder's unchanged children are
// kept without a visit: the walk begins at the line of the last unchanged
// child, so that appending to a long list costs the same at any length.
void TKDguiVarResizeCalcCtx::enumerateLevel(TKDguiVarResizeLevel& level)
{
    TKDguiVarSizeFolderBase& folder = *level.folder;
    const bool keepLines = fKeepLinesAllowed && !fbResizeStarted && !level.recalcAll && !fbScrollHorz;
    int first = 0;
    level.children = folder.EnumForLayout(keepLines, first);
    level.enumerated = true;
    // When the kept lines can't be used, the full list of children replaces the shortened one and
    // the walk starts at the first child.
    if (first > 0 && !keepLinesBefore(folder, first, *level.children.front()))
        level.children = folder.Enum();
}

bool TKDguiVarResizeCalcCtx::keepLinesBefore(TKDguiVarSizeFolderBase& folder, int kept,
                                             TKDguiVarSizeItemBase& lineStart)
{
    // Both refusals below come before anything is changed, so the caller can still walk the whole
    // level.
    const QRectF r = lineStart.SizeCalcRect(vrt_Item);
    // The open line (the folder's header) must end above the kept lines,
    // and nothing of this folder may have been placed yet in this pass.
    if (!fCurLineItems.empty() && !(r.top() > fCurLineRect.top()))
        return false;
    if (folder.IsPlacementRunning() && folder.PlacementCursor() != 0)
        return false;
    // The header's line closes as it would before the first kept child.
    itemLineFeed(true);
    if (!folder.IsPlacementRunning())
        folder.FinalViewYpositionPlaceStart();
    folder.FinalViewYpositionPlaceKeep(kept);
    // The next line starts where the line of lineStart started.
    fLastYpos = r.top() - fSpaces.height();
    fSpaceXtoApply = false;
    return true;
}

void TKDguiVarResizeCalcCtx::folderKeepWhole(TKDguiVarSizeFolderBase& folder)
{
    // The header has a line of its own; closing it enters the folder in its
    // parent's index and opens the folder's own index, which stays whole.
    itemApplySize(folder, vrt_FolderStart);
    itemLineFeed(true);
    // The folder's index stays whole: the placement cursor goes past its
    // last entry, which the footer's close then keeps.
    folder.FinalViewYpositionPlaceKeep(folder.GetItemYposCount());
    // The footer goes on where the folder's last line ended.
    fLastYpos = folder.SizeCalcRect(vrt_FolderEnd).top() - fSpaces.height();
    itemApplySize(folder, vrt_FolderEnd);
}

// The elements already on the current line stay on it with their kept
// rectangles; they are applied and entered into the position index when the
// line closes, in order, so every folder's placement cursor stays where the
// kept elements left it.
void TKDguiVarResizeCalcCtx::resizeStart()
{
    // Reports the extent reached by the kept lines. SetLastYpos and SetLastXpos report nothing
    // until the flag below is set, and the flag stays set for the rest of the pass.
    if (fbScrollHorz)
        fParent.onViewWidthChangedTo(*this, false, fLastXpos);
    else
        fParent.onViewHeightChangedTo(*this, false, fLastYpos);
    fbResizeStarted = true;
}

void TKDguiVarResizeCalcCtx::itemCalcSize(TKDguiVarSizeItem& item)
{
    // A false result means the element did not fit and the open line was closed. The hook is asked
    // again, since the width left on the line has changed; an empty line accepts any size, so the
    // second try succeeds.
    while (!itemPlace(item, fParent.onItemCalcSize(*this, item), vrt_Item)) {
    }
}

void TKDguiVarResizeCalcCtx::folderCalcSize(TKDguiVarSizeFolderBase& folder, bool expanded)
{
    const TKDguiVarResizeType type = expanded ? vrt_FolderStart : vrt_Item;
    while (!itemPlace(folder, fParent.onFolderCalcSize(*this, folder, expanded), type)) {
    }
}

void TKDguiVarResizeCalcCtx::folderCalcSizeEnd(TKDguiVarSizeFolderBase& folder)
{
    while (!itemPlace(folder, fParent.onFolderCalcSizeExpandedEnd(*this, folder), vrt_FolderEnd)) {
    }
}

bool TKDguiVarResizeCalcCtx::itemPlace(TKDguiVarSizeItemBase& element, QSizeF size, TKDguiVarResizeType type)
{
    // A negative width asks for the whole line from the margin of the level; in a strip, where
    // that maximum is 0, it gives no width.
    const double width = size.width() < 0 ? GetLineWidthMax() : size.width();
    const double height = std::max(0.0, size.height());
    const double top = fLastYpos + fSpaces.height();
    const double bottom = top + height;
    QRectF rect;
    if (!fbScrollHorz && fCurLineItems.empty()) {
        const double left = levelMargin();
        const double right = std::min(left + width, fViewRect.right());
        rect = QRectF(QPointF(left, top), QPointF(right, bottom));
        fCurLineRect = rect;
    } else {
        if (fCurLineItems.empty()) // strip mode: a batch goes on where the last one ended
            fCurLineRect = QRectF(QPointF(fLastXpos, top), QPointF(fLastXpos, top));
        double left = fCurLineRect.right();
        double right = left + width;
        if (fSpaceXtoApply) {
            left += fSpaces.width();
            right += fSpaces.width();
        }
        // With the view ending at 800, a line ending at 650, a space of 10 and a width of 150,
        // right is 810 and the element moves to a new line.
        if (!fbScrollHorz && right > fViewRect.right()) {
            itemLineFeed(true);
            return false;
        }
        // A strip has no right limit, so a batch is closed by count, after 11 elements.
        if (fbScrollHorz && fCurLineItems.size() > 10) {
            itemLineFeed(true);
            return false;
        }
        fCurLineRect.setRight(right);
        if (bottom > fCurLineRect.bottom())
            fCurLineRect.setBottom(bottom);
        rect = QRectF(QPointF(left, top), QPointF(right, bottom));
    }
    // The line shares ownership of the element until it closes, so the entry stays valid between
    // slices.
    fCurLineItems.push_back({element.shared_from_this(), type});
    element.SetSizeCalcRect(type, rect, fbScrollHorz);
    fSpaceXtoApply = !varRectEmpty(rect);
    return true;
}

void TKDguiVarResizeCalcCtx::lineReset()
{
    // In a strip the next batch continues the same row, so a space still due before its first
    // element must survive.
    fCurLineItems.clear();
    if (!fbScrollHorz)
        fSpaceXtoApply = false;
}

void TKDguiVarResizeCalcCtx::itemLineFeed(bool lineFull)
{
    if (fCurLineItems.empty())
        return;
    const QRectF line = fCurLineRect;
    // Kept elements already have their final rectangles. They are only confirmed, which also moves
    // the placement cursors of their folders, without alignment or repaint.
    if (!fbResizeStarted) {
        for (const TKDguiVarResizeItem& entry : fCurLineItems)
            entry.item->ValidateFinalViewRect(entry.rstype);
        lineReset();
        if (fbScrollHorz)
            SetLastXpos(line.right());
        else
            SetLastYpos(line.height() <= 0 ? line.bottom() - fSpaces.height() : line.bottom());
        return;
    }
    // lineFull is false only for the last line of the pass, closed by CalcSizeEnd, which may be
    // aligned differently.
    const TKDguiVarAlignType alignHorz = lineFull ? fParent.GetAlignHorz() : fParent.GetAlignHorzLineNotFull();
    const TKDguiVarAlignType alignVert = fParent.GetAlignVert();
    double lineBottom = line.bottom();
    if (fbScrollHorz && lineBottom < fViewRect.bottom())
        lineBottom = fViewRect.bottom();
    const double freeSpace = fbScrollHorz ? 0 : std::max(0.0, fViewRect.right() - line.right());
    const size_t count = fCurLineItems.size();
    // The line is emptied before the elements are placed. If one of them throws, CalcSizeEnd finds
    // no open line and does not place the same elements twice.
    const std::vector<TKDguiVarResizeItem> items = std::move(fCurLineItems);
    lineReset();
    for (size_t k = 0; k < count; ++k) {
        double dx = 0;
        switch (alignHorz) {
        case vat_Leading:
            break;
        case vat_Trailing:
            dx = freeSpace;
            break;
        case vat_Justify:
            // Three elements with 30 free move by 0, 15 and 30; a single one stays at the left.
            dx = count > 1 ? double(k) * freeSpace / double(count - 1) : 0;
            break;
        case vat_Center:
            dx = freeSpace / 2;
            break;
        }
        const TKDguiVarResizeItem& entry = items[k];
        const QRectF r = entry.item->SizeCalcRect(entry.rstype);
        // An element ending at 180 in a line ending at 200 moves down by 20 when trailing, and by
        // 10 for the remaining alignments.
        const double dyFull = lineBottom - r.bottom();
        const double dy = alignVert == vat_Leading ? 0 : (alignVert == vat_Trailing ? dyFull : dyFull / 2);
        // Only the final rectangle is shifted. The sizing rectangle stays unaligned, and
        // itemApplySize relies on that when it checks the line in a later pass.
        entry.item->SetFinalViewRect(entry.rstype, r.translated(dx, dy));
        entry.item->SizeCalcDone(entry.rstype);
        fParent.onItemPlaced(entry.item, entry.rstype);
    }
    if (fbScrollHorz) {
        SetLastXpos(line.right());
        return;
    }
    // A line without height must not cost a space: ending at 100 with a space of 10 it leaves 90,
    // and the next line starts at 100 again.
    if (line.height() <= 0) {
        SetLastYpos(line.bottom() - fSpaces.height());
        return;
    }
    SetLastYpos(line.bottom());
    // Comes after SetLastYpos, so the view has been told of its new height before the line is
    // painted.
    fParent.repaintLineNow(line);
}

void TKDguiVarResizeCalcCtx::SetLastYpos(double y)
{
    if (y == fLastYpos)
        return;
    // The view is told before the field changes, so during the call LastYpos() still gives the old
    // value and y the new one.
    if (fbResizeStarted)
        fParent.onViewHeightChangedTo(*this, false, y);
    fLastYpos = y;
}

void TKDguiVarResizeCalcCtx::SetLastXpos(double x)
{
    if (x == fLastXpos)
        return;
    if (fbResizeStarted)
        fParent.onViewWidthChangedTo(*this, false, x);
    fLastXpos = x;
}

void TKDguiVarResizeCalcCtx::itemApplySize(TKDguiVarSizeItemBase& element, TKDguiVarResizeType type)
{
    const double x0 = levelMargin();
    // The hook runs before the rectangle is used and can set the indent that pushLevel reads
    // afterwards.
    if (type == vrt_FolderStart)
        fParent.onFolderApplySizeStart(*this, *element.asFolder());
    const QRectF r = element.SizeCalcRect(type);
    // An element on the same line starts at or after the line's right edge and has the same top;
    // otherwise it opens a new line, which must begin at the margin and one space below. Positions
    // are compared rounded, so fractions do not raise an error.
    if (!fbScrollHorz && !fCurLineItems.empty() &&
        (r.left() < fCurLineRect.right() || r.top() > fCurLineRect.top())) {
        // A new line: the kept one is closed as it was.
        if (varRound(r.left()) != varRound(x0))
            internalError("x pos start 2");
        if (fCurLineRect.height() <= 0) {
            if (varRound(fCurLineRect.bottom()) != varRound(r.top()))
                internalError("y pos start 2b");
        } else if (varRound(fCurLineRect.bottom()) != varRound(r.top() - fSpaces.height())) {
            internalError("y pos start 2a");
        }
        itemLineFeed(true);
    }
    if (fCurLineItems.empty()) {
        // A strip batch goes on where the last one ended, with the space that lineReset left due.
        const double expectedLeft = fbScrollHorz ? fLastXpos + (fSpaceXtoApply ? fSpaces.width() : 0) : x0;
        if (varRound(r.left()) != varRound(expectedLeft))
            internalError("x pos start");
        if (varRound(r.top()) != varRound(fLastYpos + fSpaces.height()))
            internalError("y pos start");
        fCurLineRect = r;
    } else {
        if (varRound(r.top()) != varRound(fCurLineRect.top()))
            internalError("y pos next");
        const double expectedLeft = fCurLineRect.right() + (fSpaceXtoApply ? fSpaces.width() : 0);
        if (varRound(r.left()) != varRound(expectedLeft))
            internalError("x pos next");
        fCurLineRect.setRight(r.right());
        if (r.bottom() > fCurLineRect.bottom())
            fCurLineRect.setBottom(r.bottom());
    }
    fSpaceXtoApply = !varRectEmpty(r);
    fCurLineItems.push_back({element.shared_from_this(), type});
    // The strip is kept in batches of 11, as it was placed.
    if (fbScrollHorz && fCurLineItems.size() > 10)
        itemLineFeed(true);
}

void TKDguiVarResizeCalcCtx::CalcSizeEnd()
{
    try {
        // An error here is logged and not passed on, so that the view still gets its final extent
        // below.
        itemLineFeed(false);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TKDguiVarResizeCalcCtx.CalcSizeEnd"), &e);
    }
    if (fbScrollHorz)
        fParent.onViewWidthChangedTo(*this, true, fLastXpos);
    else
        fParent.onViewHeightChangedTo(*this, true, fLastYpos);
}
