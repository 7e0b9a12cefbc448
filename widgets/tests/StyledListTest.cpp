// The styled list layer and the picture controls: recycled controls, click
// and drag guards, the margins tables and "styleInfo.xml", the placeholder
// and the picture from the bitmap cache, file names, cropping and folder
// headers.

#include "PictureTestSupport.h"

#include "foundation/core/AppException.h"

#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <set>

#include <gtest/gtest.h>

namespace {

// Sends the event straight to target, past Qt's own search for the widget under the mouse. The
// buttons argument is the state after the event: left for a press or a move, none for a release.
// The global position is worked out at each call, so the same local point differs globally once
// target has moved.
void sendMouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButtons buttons)
{
    const QPointF global(target->mapToGlobal(local));
    QMouseEvent event(type, QPointF(local), global, Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// Null while the item has no control, that is before it was painted or placed in sight, so tests
// assert the result before using it.
TTestImgCtrl* controlOf(const std::shared_ptr<TTestImgItem>& item)
{
    return static_cast<TTestImgCtrl*>(item->ControlOrNull());
}

// Counts, per picture control that exists already (a new one is laid out
// and painted as it is first shown), the paint events it gets, and the
// layout requests that reach a part of it that has a layout of its own.
struct TControlEvents : QObject {
    std::set<QObject*> existing;
    std::map<QObject*, int> paints;
    int partLayouts = 0;
    // The controls are recorded at construction, so the object has to be created before the scroll
    // it observes. The filter sits on the application and therefore sees events of all widgets,
    // parts of controls included.
    explicit TControlEvents(QWidget* view)
    {
        for (QObject* control : view->findChildren<TKDguiVarSizeListViewExtCtrlItem*>())
            existing.insert(control);
        qApp->installEventFilter(this);
    }
    ~TControlEvents() override { qApp->removeEventFilter(this); }
    // Walks up from the widget, itself included, to the recorded control that holds it; null if
    // there is none.
    QObject* controlOf(QWidget* widget) const
    {
        for (QWidget* up = widget; up; up = up->parentWidget())
            if (existing.count(up))
                return up;
        return nullptr;
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        // Paints are counted for the control itself and not for its parts, while layout requests
        // below count for anything inside it.
        if (event->type() == QEvent::Paint && existing.count(widget))
            ++paints[widget];
        if (event->type() == QEvent::LayoutRequest && widget->layout() && controlOf(widget))
            ++partLayouts;
        // Returning false lets the event go on to its widget, so counting changes nothing in what
        // is observed.
        return false;
    }
};

} // namespace

// A scroll moves the list view: the controls go to the pictures now in
// sight as it moves, so that the paint that follows draws each of them once
// and leaves nothing to paint again; after a jump of more than a screen the
// controls given back serve the new screen.
TEST(StyledList, AScrollPlacesTheControlsBeforeThePaintWhichDrawsEachOnce)
{
    TPictureListInBox list(800, 600);
    // Padding to four digits turns 7 into /p0007 and gives all the names the same length.
    for (int i = 1; i <= 1000; ++i)
        list.addPicture(QStringLiteral("/p%1").arg(i, 4, 10, QLatin1Char('0')), QSize(400, 300), Qt::darkCyan);
    list.view->setShowFileNames(true);
    list.settle();
    const int firstScreen = list.view->ControlsCreated();
    QScrollBar* bar = list.box.verticalScrollBar();
    // Three jumps, down to the middle, down to the end and back up to a third, so both directions
    // are covered.
    for (int value : {bar->maximum() / 2, bar->maximum(), bar->maximum() / 3}) {
        TControlEvents events(list.view);
        bar->setValue(value);
        // Placed before any paint.
        TKDguiVarThumbInfo info;
        const QRectF visible = list.view->visibleLocalRect();
        // The centre may fall into the spacing between two lines, so the probe moves down in steps
        // of 5 until it meets a picture.
        for (double y = visible.center().y(); !info.item && y < visible.bottom(); y += 5)
            list.view->getThumbInfoByMousePos(QPointF(visible.center().x(), y), info);
        ASSERT_TRUE(info.item) << value;
        auto shown = std::static_pointer_cast<TTestImgItem>(info.item);
        ASSERT_TRUE(controlOf(shown)) << value;
        // Checked before the repaint below: geometry and title must already be those of the new
        // picture, or the controls were placed by the paint and not by the scroll.
        EXPECT_EQ(QRectF(controlOf(shown)->geometry()), shown->FinalViewRect(vrt_Item)) << value;
        EXPECT_EQ(controlOf(shown)->findPart<QLabel>(QStringLiteral("title"))->text(), shown->GetTitle());
        list.view->repaint();
        // Runs any update that the paint left pending. A control drawn twice would then show a
        // count of 2.
        QCoreApplication::processEvents();
        // Without this the loop over the paints could pass by having nothing to check.
        ASSERT_FALSE(events.paints.empty()) << value;
        for (const auto& [control, paints] : events.paints)
            EXPECT_EQ(paints, 1) << value;
        // A new name on a control shown for another picture lays none of its parts out.
        EXPECT_EQ(events.partLayouts, 0) << value;
        // One screenful of controls, and one more line at most for a screen cut across two lines.
        EXPECT_LE(list.view->ControlsCreated(), firstScreen + 4) << value;
    }
    // Equal counts mean that no control was destroyed: those that left the screen were kept for
    // reuse.
    EXPECT_EQ(list.view->ControlsAlive(), list.view->ControlsCreated());
}

// A translucent style background over white is drawn once (half grey), not
// once by Qt and once more by the widget's own paint.
TEST(StyledList, AStyleBackgroundIsDrawnOnce)
{
    struct Case {
        const char* kind;
        std::function<QWidget*(QWidget*)> make;
    } cases[] = {
        {"control", [](QWidget* parent) { return new TStyledControl(parent); }},
        {"paint part", [](QWidget* parent) { return new TStyledPaintPart(parent); }},
        {"list view", [](QWidget* parent) { return new TTestImgListView(nullptr, parent); }},
    };
    for (const Case& c : cases) {
        QWidget window;
        window.setObjectName(QStringLiteral("window"));
        window.setStyleSheet(QStringLiteral("#window { background: #ffffff; } #probe { background: rgba(0, 0, 0, 128); }"));
        window.resize(120, 120);
        QWidget* probe = c.make(&window);
        // Set after construction, because the list view's constructor gives itself another name
        // and the #probe rule would not match.
        probe->setObjectName(QStringLiteral("probe"));
        probe->setGeometry(10, 10, 100, 100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The probe covers 10 to 109 on both axes, so this pixel lies in its middle, away from the
        // edges.
        const QColor colour = window.grab().toImage().pixelColor(60, 60);
        // Black at alpha 128 over white leaves 255 * 127 / 255 = 127. A second coat would bring it
        // down to about 63, far outside the tolerance of 2.
        EXPECT_NEAR(colour.red(), 127, 2) << c.kind;
        EXPECT_EQ(colour.red(), colour.blue()) << c.kind;
    }
}

// The file name spans the bar less 4 on each side, at every width.
TEST(PictureCtrl, TheFileNameSpansItsBar)
{
    TPictureListInBox list(800, 600);
    std::shared_ptr<TTestImgItem> item = list.addPicture(QStringLiteral("/a_rather_long_name_for_a_picture.jpg"),
                                                         QSize(400, 300), Qt::blue);
    list.view->setShowFileNames(true);
    list.settle();
    for (int width : {800, 300}) {
        // The difference between box and viewport is added so that the viewport, and not the box,
        // gets the wanted width.
        list.box.resize(width + list.box.width() - list.box.viewport()->width(), list.box.height());
        QCoreApplication::processEvents();
        list.settle();
        // Looked up again for each width, since a new layout may give the item another control.
        TTestImgCtrl* control = controlOf(item);
        ASSERT_TRUE(control);
        auto* bar = control->findPart<QFrame>(QStringLiteral("titlebar"));
        auto* title = control->findPart<QLabel>(QStringLiteral("title"));
        ASSERT_TRUE(bar && title);
        // With a bar 200 wide the title starts at 4 and is 192 wide.
        EXPECT_EQ(title->geometry(), bar->rect().adjusted(4, 0, -4, 0)) << width;
        EXPECT_EQ(bar->width(), control->Content()->width()) << width;
        // The label keeps the whole name even in the narrow list.
        EXPECT_EQ(title->text(), QStringLiteral("a_rather_long_name_for_a_picture.jpg"));
    }
}

TEST(StyledList, ControlsAreRecycledAndStayAboutOneScreenful)
{
    TPictureListInBox list(800, 600);
    for (int i = 1; i <= 1000; ++i)
        list.addPicture(QStringLiteral("/p%1").arg(i), QSize(400, 300), Qt::darkCyan);
    list.settle();
    const int firstScreen = list.view->ControlsCreated();
    EXPECT_GE(firstScreen, 8);
    EXPECT_LE(firstScreen, 20);
    QScrollBar* bar = list.box.verticalScrollBar();
    // A step of 400 is less than the 600 high viewport, so consecutive screens overlap, and the
    // repaint at each step makes the list attach controls as in real scrolling.
    for (int value = 0; value <= bar->maximum(); value += 400) {
        bar->setValue(value);
        list.view->repaint();
    }
    const int afterDown = list.view->ControlsCreated();
    // Controls held in reserve may add up to one more screenful, but the number must not grow with
    // the 1000 pictures.
    EXPECT_LE(afterDown, 2 * firstScreen);
    for (int value = bar->maximum(); value >= 0; value -= 400) {
        bar->setValue(value);
        list.view->repaint();
    }
    EXPECT_EQ(list.view->ControlsCreated(), afterDown); // the way back re-uses reserved controls
    EXPECT_EQ(list.view->ControlsAlive(), afterDown);
}

TEST(StyledList, ClickMakesCurrentUnlessTheContentMovedOrTheListWasFlicked)
{
    TPictureListInBox list(800, 600);
    for (int i = 1; i <= 40; ++i)
        list.addPicture(QStringLiteral("/p%1").arg(i), QSize(400, 300), Qt::darkCyan);
    list.settle();
    // The lookup path has no leading slash, although the picture was added as /p6.
    std::shared_ptr<TTestImgItem> item =
        std::static_pointer_cast<TTestImgItem>(list.view->itemByPath(QStringLiteral("p6"), vf_required));
    TTestImgCtrl* control = controlOf(item);
    ASSERT_TRUE(control);

    // Press, the content scrolls by 30, release: no click.
    sendMouse(control, QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton);
    // The control moves with the content, so the release at the same local point lands elsewhere
    // on the screen.
    list.box.verticalScrollBar()->setValue(30);
    sendMouse(control, QEvent::MouseButtonRelease, QPoint(20, 20), Qt::NoButton);
    EXPECT_FALSE(item->GetCurrent());

    // The same press and release without a scroll in between shows that the refusal above came
    // from the movement alone.
    sendMouse(control, QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton);
    sendMouse(control, QEvent::MouseButtonRelease, QPoint(20, 20), Qt::NoButton);
    EXPECT_TRUE(item->GetCurrent());
    // The style trigger has to follow the item's state, as the style sheet draws the current
    // picture from it.
    EXPECT_TRUE(control->Trigger("IsCurrent"));
}

TEST(StyledList, DragStartsAfterTenPixelsOnEitherAxis)
{
    // Each axis is measured by itself: a move of (9, 9) is about 12.7 pixels long and still starts
    // no drag, while 10 on one axis does. With dragging off no distance is enough.
    struct Case {
        TKDguiVarDragMode mode;
        QPoint move;
        bool drag;
    } cases[] = {
        {vdm_dragOn, QPoint(9, 9), false},
        {vdm_dragOn, QPoint(10, 0), true},
        {vdm_dragOn, QPoint(0, 10), true},
        {vdm_dragOff, QPoint(30, 30), false},
    };
    for (const Case& c : cases) {
        // A new list and main frame for each case, so the BeginDrag count starts at zero.
        TPictureListInBox list(800, 600);
        list.view->SetVarDragMode(c.mode);
        std::shared_ptr<TTestImgItem> item = list.addPicture(QStringLiteral("/p1"), QSize(400, 300), Qt::red);
        list.settle();
        TTestImgCtrl* control = controlOf(item);
        ASSERT_TRUE(control);
        sendMouse(control, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton);
        sendMouse(control, QEvent::MouseMove, QPoint(50, 50) + c.move, Qt::LeftButton);
        EXPECT_EQ(list.main->CallCount(QStringLiteral("BeginDrag")), c.drag ? 1 : 0) << c.move.x() << "," << c.move.y();
        sendMouse(control, QEvent::MouseButtonRelease, QPoint(50, 50) + c.move, Qt::NoButton);
    }
}

TEST(StyleInfoFile, RectStrReadsFourMarginsAndRefusesTheRest)
{
    TTraceCapture traces;
    // There are three outcomes. Four valid numbers are taken as left, top, right and bottom; an
    // empty text, a value out of range such as 300 or -51, or one that is not finite resets all
    // four to zero; a wrong count or a malformed number raises.
    struct Case {
        const char* text;
        QMarginsF margins;
        bool raises;
    } cases[] = {
        {"4;24;4;4", QMarginsF(4, 24, 4, 4), false},
        {"", QMarginsF(), false},
        {"4;24;4", QMarginsF(), true},
        {"4;x;4;4", QMarginsF(), true},
        {"4;24;4;300", QMarginsF(), false},
        {"-51;0;0;0", QMarginsF(), false},
        {"NaN;0;0;0", QMarginsF(), false}, // not finite: read as none
        {"1.5;0;INF;0", QMarginsF(), false},
        {" 1.5e1 ;+2.;.5;-0", QMarginsF(15, 2, 0.5, 0), false},
        // Only the XML Schema float: no group separator, no other spelling
        // of the special values.
        {"0,125;0;0;0", QMarginsF(), true},
        {"1,000.5;0;0;0", QMarginsF(), true},
        {"InF;0;0;0", QMarginsF(), true},
        {"0;nan;0;0", QMarginsF(), true},
        {"0;0;infinity;0", QMarginsF(), true},
        {"0;0;0;1e", QMarginsF(), true},
        {"0;0;0;.", QMarginsF(), true},
        {"0;0;0;0x10", QMarginsF(), true},
    };
    for (const Case& c : cases) {
        TStyleInfoMargins margins;
        // Starting from 9 shows that a zero result was written by SetRectStr and is not just the
        // default.
        margins.SetRect(QMarginsF(9, 9, 9, 9));
        const QString text = QLatin1String(c.text);
        if (c.raises) {
            // ADD_FAILURE is reached only if nothing was thrown. The message must quote the text
            // exactly as it was given.
            try {
                margins.SetRectStr(text);
                ADD_FAILURE() << c.text;
            } catch (const EappBase& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("TStyleInfoMargins.SetRectStr(") + text +
                                           QStringLiteral("): invalid value"));
            }
            continue;
        }
        margins.SetRectStr(text);
        EXPECT_EQ(margins.Rect(), c.margins) << c.text;
    }
    // Margins read as none do not raise, so the trace is the only sign of them; it must appear
    // once.
    EXPECT_EQ(traces.count(QStringLiteral("TStyleInfoMargins.SetRectStr(NaN;0;0;0): invalid values")), 1);
    TStyleInfoMargins written(QStringLiteral("x"), QMarginsF(4, 24, 4, 4));
    EXPECT_EQ(written.RectStr(), QStringLiteral("4;24;4;4"));
}

TEST(StyleInfoFile, MarginsAreSavedOnlyWhenChangedAndReloadTheSame)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("styleInfo.xml"));
    TPictureListInBox list(800, 600);
    // Loading also sets the file that globalStyleInfoSave writes, as that call takes no path. It
    // comes after the list is made, whose constructor empties the table.
    TKDguiVarSizeListViewExtBase::globalStyleInfoLoadFromFile(path); // none yet: nothing changes
    TKDguiVarSizeListViewExtBase::globalStyleInfoSave();
    EXPECT_FALSE(QFile::exists(path));

    // Uses up the first layout, so that a layout wanted below can only come from setStyleInfo.
    list.view->layoutAll();
    list.view->setStyleInfo(QStringLiteral("a"), QMarginsF(4, 24, 4, 4));
    EXPECT_TRUE(list.view->LayoutWanted());
    list.view->layoutAll();
    list.view->setStyleInfo(QStringLiteral("a"), QMarginsF(4, 24, 4, 4));
    EXPECT_FALSE(list.view->LayoutWanted()); // the same margins twice: one layout

    // The table has changed since the load, so this time the file is written and the modified flag
    // is cleared.
    TKDguiVarSizeListViewExtBase::globalStyleInfoSave();
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_FALSE(TKDguiVarSizeListViewExtBase::GlobalStyleInfoModified());
    // Other margins for an id the view knows are saved too.
    list.view->setStyleInfo(QStringLiteral("a"), QMarginsF(2, 2, 2, 2));
    EXPECT_TRUE(TKDguiVarSizeListViewExtBase::GlobalStyleInfoModified());
    TKDguiVarSizeListViewExtBase::setGlobalStyleInfo(QStringLiteral("b.szch"), QMarginsF(0, 0, 0, 150));
    TKDguiVarSizeListViewExtBase::globalStyleInfoSave();

    // The table is emptied first, so the margins checked below can only come from the file.
    TKDguiVarSizeListViewExtBase::GlobalDicoFree();
    TKDguiVarSizeListViewExtBase::globalStyleInfoLoadFromFile(path);
    // The second value for the id is the one that was saved, not the 4;24;4;4 written earlier.
    EXPECT_EQ(TKDguiVarSizeListViewExtBase::getGlobalStyleInfo(QStringLiteral("a")), QMarginsF(2, 2, 2, 2));
    EXPECT_EQ(TKDguiVarSizeListViewExtBase::getGlobalStyleInfo(QStringLiteral("b.szch")), QMarginsF(0, 0, 0, 150));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    EXPECT_TRUE(xml.contains("XmlSerializerV1_0"));
    EXPECT_TRUE(xml.contains("2;2;2;2"));
}

TEST(StyleInfoFile, AFileThatCannotBeReadKeepsTheTableAndARepeatedIdLeavesNone)
{
    TTraceCapture traces;
    QTemporaryDir dir;
    TKDguiVarSizeListViewExtBase::GlobalDicoFree();
    TKDguiVarSizeListViewExtBase::setGlobalStyleInfo(QStringLiteral("kept"), QMarginsF(1, 1, 1, 1));
    const QString good = dir.filePath(QStringLiteral("good.xml"));
    TKDguiVarSizeListViewExtBase::globalStyleInfoSaveToFile(good);
    QFile in(good);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // The text of a valid file serves as the template for both broken variants.
    const QString text = QString::fromUtf8(in.readAll());
    in.close();
    // The file is closed when out leaves the scope, so its content is on disk before the caller
    // loads the returned path.
    const auto writeVariant = [&](const QString& name, const QString& content) {
        QFile out(dir.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content.toUtf8());
        return dir.filePath(name);
    };
    // Three values where four are needed make SetRectStr raise while the file is read.
    const QString three = writeVariant(QStringLiteral("three.xml"), QString(text).replace(QStringLiteral("1;1;1;1"),
                                                                                          QStringLiteral("4;24;4")));
    TKDguiVarSizeListViewExtBase::globalStyleInfoLoadFromFile(three);
    EXPECT_EQ(traces.count(QStringLiteral("TKDguiVarSizeListViewExtBase.globalStyleInfoLoadFromFile(") + three), 1);
    // The failed load leaves a trace and no exception, and the entry set before it is still there.
    EXPECT_EQ(TKDguiVarSizeListViewExtBase::getGlobalStyleInfo(QStringLiteral("kept")), QMarginsF(1, 1, 1, 1));

    // The same entry twice.
    const qsizetype start = text.indexOf(QStringLiteral("<TStyleInfoMargins"));
    // 20 is the length of the closing tag, so end lies just behind it and the span from start to
    // end is one whole entry.
    const qsizetype end = text.indexOf(QStringLiteral("</TStyleInfoMargins>")) + 20;
    // indexOf gives -1 when the tag is missing, and the copy below would then be cut from the
    // wrong place.
    ASSERT_GT(start, 0);
    const QString twice = writeVariant(QStringLiteral("twice.xml"),
                                       QString(text).insert(end, text.mid(start, end - start)));
    TKDguiVarSizeListViewExtBase::globalStyleInfoLoadFromFile(twice);
    // Unlike the file with three values, a repeated id also costs the entry that was in the table
    // before.
    EXPECT_EQ(TKDguiVarSizeListViewExtBase::getGlobalStyleInfo(QStringLiteral("kept")), QMarginsF());
    EXPECT_EQ(traces.count(QStringLiteral("globalStyleInfoLoadFromFile(") + twice), 1);
}

TEST(PictureCtrl, PlaceholderFrameUntilTheBitmapIsBuiltThenThePicture)
{
    TPictureListInBox list(800, 600);
    std::shared_ptr<TTestImgItem> item = list.addPicture(QStringLiteral("/p1"), QSize(400, 200), QColor(200, 30, 30));
    list.settle();
    TTestImgCtrl* control = controlOf(item);
    ASSERT_TRUE(control && control->Content());
    // Mapped to the box because the shot is a picture of the whole box.
    const QRect content(control->Content()->mapTo(&list.box, QPoint(0, 0)), control->Content()->size());
    // A 2:1 grey frame centred in the content.
    QImage shot = list.shot();
    // The picture is 400 x 200, so the frame is half as high as it is wide. In a content of 200 x
    // 200 it is 100 high and starts 50 below the top.
    const int frameHeight = content.width() / 2;
    const int frameTop = content.top() + (content.height() - frameHeight) / 2;
    EXPECT_EQ(shot.pixelColor(content.center().x(), frameTop), QColor(0xAA, 0xAA, 0xAA));
    // Three pixels above the frame's top line the grey must be gone, which pins down the frame's
    // height and its centring.
    EXPECT_NE(shot.pixelColor(content.center().x(), frameTop - 3), QColor(0xAA, 0xAA, 0xAA));
    EXPECT_NE(shot.pixelColor(content.center()), QColor(200, 30, 30));

    // The cache's notification, then one tick: the picture, nothing else needed.
    list.cache->completeAll();
    list.view->onTimer();
    shot = list.shot();
    EXPECT_EQ(shot.pixelColor(content.center()), QColor(200, 30, 30));
    // Rules out that the equality below holds merely because both counters are zero.
    EXPECT_GT(list.cache->startUse, 0);
    EXPECT_EQ(list.cache->startUse, list.cache->endUse);
}

TEST(PictureCtrl, FileNamesGrowThePicturesByTheTitleBarWithOneLayout)
{
    TPictureListInBox list(800, 600);
    std::shared_ptr<TTestImgItem> item = list.addPicture(QStringLiteral("/p1"), QSize(400, 300), Qt::blue);
    list.addPicture(QStringLiteral("/p2"), QSize(300, 400), Qt::green);
    list.settle();
    const double before = item->FinalViewRect(vrt_Item).height();
    // Taken after the list has settled, so the difference below counts only the layouts caused by
    // the file names.
    const int passes = list.view->passes;
    list.view->setShowFileNames(true);
    list.settle();
    EXPECT_EQ(list.view->passes, passes + 1);
    // The width and side margins stay the same, so the square content does too, and the item grows
    // only by the larger top and bottom margins.
    EXPECT_DOUBLE_EQ(item->FinalViewRect(vrt_Item).height(), before + 22 + 2); // bar and spacing
    EXPECT_EQ(controlOf(item)->findPart<QLabel>(QStringLiteral("title"))->text(), QStringLiteral("p1"));
    list.view->setShowFileNames(false);
    list.settle();
    EXPECT_DOUBLE_EQ(item->FinalViewRect(vrt_Item).height(), before);
}

TEST(PictureCtrl, CropModeFillsTheContentAndPaintsNothingOutside)
{
    TPictureListInBox list(800, 600);
    // In a content of 200 x 200 this 3:1 picture is scaled to 600 x 200, so 400 pixels of its
    // width must be cut off at the sides.
    std::shared_ptr<TTestImgItem> item =
        list.addPicture(QStringLiteral("/p1"), QSize(300, 100), QColor(20, 160, 20), obm_sizeMinForCrop);
    list.settle();
    list.cache->completeAll();
    list.view->onTimer();
    TTestImgCtrl* control = controlOf(item);
    ASSERT_TRUE(control);
    const QRect content(control->Content()->mapTo(&list.box, QPoint(0, 0)), control->Content()->size());
    const QImage shot = list.shot();
    EXPECT_EQ(shot.pixelColor(content.topLeft()), QColor(20, 160, 20));
    // QRect's right and bottom are the last pixels inside, so opposite corners show that the whole
    // content is covered.
    EXPECT_EQ(shot.pixelColor(content.bottomRight()), QColor(20, 160, 20));
    // Two pixels beyond either side lie outside the content, where the overhanging width would
    // show if it were not clipped.
    EXPECT_NE(shot.pixelColor(content.left() - 2, content.center().y()), QColor(20, 160, 20));
    EXPECT_NE(shot.pixelColor(content.right() + 2, content.center().y()), QColor(20, 160, 20));
}

TEST(PictureCtrl, FolderHeaderSeparatorAndClickZone)
{
    TPictureListInBox list(800, 600);
    // The later day is added first, so the earlier one can stand on the first line only through
    // the list's own ordering.
    for (const char* day : {"/20240102", "/20240101"})
        for (int i = 1; i <= 3; ++i)
            list.addPicture(QLatin1String(day) + QStringLiteral("/p%1").arg(i), QSize(400, 300), Qt::gray);
    IKDguiVarSizeFolderPtr first = list.view->folderByPath(QStringLiteral("20240101"), vf_required);
    IKDguiVarSizeFolderPtr second = list.view->folderByPath(QStringLiteral("20240102"), vf_required);
    // Both folders are opened before the layout, since a collapsed one is sized as an item's cell
    // and gets no header.
    first->SetExpanded(true);
    second->SetExpanded(true);
    list.settle();
    auto* firstCtrl = static_cast<TTestImgFolderCtrl*>(std::static_pointer_cast<TKDguiVarSizeExtFolder>(first)->ControlOrNull());
    auto* secondCtrl =
        static_cast<TTestImgFolderCtrl*>(std::static_pointer_cast<TKDguiVarSizeExtFolder>(second)->ControlOrNull());
    ASSERT_TRUE(firstCtrl && secondCtrl);
    EXPECT_TRUE(firstCtrl->IsOnFirstLine());
    // isHidden tells whether the part itself was hidden, whatever the visibility of its parents.
    // The separator is left out above the first line only.
    EXPECT_TRUE(firstCtrl->findPart<QFrame>(QStringLiteral("linesep"))->isHidden());
    EXPECT_FALSE(secondCtrl->findPart<QFrame>(QStringLiteral("linesep"))->isHidden());
    EXPECT_EQ(secondCtrl->StyleLookup(), QStringLiteral("designSelFolderExpanded"));
    // The Qt property must carry the same id, as style sheet selectors match on properties.
    EXPECT_EQ(secondCtrl->property("styleLookup").toString(), QStringLiteral("designSelFolderExpanded"));

    // Outside the click zone: nothing. Inside: the folder folds.
    QWidget* zone = secondCtrl->ClickZone();
    ASSERT_TRUE(zone);
    const QPoint outside(secondCtrl->width() - 3, secondCtrl->height() - 2);
    // The zone's geometry is in its parent's coordinates, so the point is mapped there first. If
    // the zone reached this corner, the check that nothing happens would be meaningless.
    ASSERT_FALSE(zone->geometry().contains(zone->parentWidget()->mapFrom(secondCtrl, outside)));
    sendMouse(secondCtrl, QEvent::MouseButtonPress, outside, Qt::LeftButton);
    sendMouse(secondCtrl, QEvent::MouseButtonRelease, outside, Qt::NoButton);
    EXPECT_TRUE(second->GetExpanded());
    // Sent to the zone itself, with a point in the zone's own coordinates.
    sendMouse(zone, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    sendMouse(zone, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::NoButton);
    EXPECT_FALSE(second->GetExpanded());
}
