// Building keys from key tables, their unit and pixel rectangles, the window
// size, the extra keys of move and resize mode, hit testing and scaling.
#include "mirelboard_test_support.h"

#include <cmath>

using namespace boardtest;

namespace {

// Fixture on BoardTest, whose host_ records the client size, screen, moves and freezes the board
// asks of its window.
class GeometryTest : public BoardTest {
protected:
    // A keyboard without configuration (defaults), built from a table.
    Mirelboard& boardWith(const std::vector<KeyTemplate>& table) {
        // A board with default settings: scale 38, ratio 0.6, spacing 0.04 and an outer border of
        // 2 pixels, as the expectations below assume.
        Mirelboard& b = makeBoard();
        useTable(b, table);
        return b;
    }
};

// columns keys per row, with codes from 0x41 upwards; each row ends with SC_NEW_ROW with y -1,
// which steps down one default row.
std::vector<KeyTemplate> grid(int columns, int rows) {
    std::vector<KeyTemplate> t;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) t.push_back(keyRec(0x41 + c));
        t.push_back(structRec(SC_NEW_ROW, 0, -1));
    }
    // The build stops at this end marker, so every table used here needs one.
    t.push_back(endRec());
    return t;
}

TEST_F(GeometryTest, DefaultKeysFillOneUnitCellsWithMargins) {
    const std::vector<KeyTemplate> table = grid(3, 2);
    Mirelboard& b = boardWith(table);
    // The build always appends six extra keys (move overlay, four resize handles and the finish
    // key) after the table's keys, when the 256-key limit leaves room for them.
    ASSERT_EQ(b.keyCount(), 6 + 6);  // six table keys and the six extra keys
    for (int i = 0; i < 6; ++i) {
        const KeyboardKey& k = *b.keys()[i];
        SCOPED_TRACE(i);
        // With spacing 0.04 each key sits 0.04 inside its one-unit cell, so column 1 starts at
        // 1.04 and the width is 1 - 2 * 0.04 = 0.92.
        EXPECT_NEAR(k.unit.x, (i % 3) + 0.04, 1e-6);
        EXPECT_NEAR(k.unit.y, (i / 3) + 0.04, 1e-6);
        EXPECT_NEAR(k.unit.width, 0.92, 1e-6);
        EXPECT_NEAR(k.unit.height, 0.92, 1e-6);
        // Ids start at 1000 and follow build order.
        EXPECT_EQ(k.id, 1000 + i);
        EXPECT_TRUE(k.dirty);
        EXPECT_TRUE(k.visible);
    }
    // The extents are the cells the keys occupy (3 columns, 2 rows), before the margins are taken
    // off.
    EXPECT_DOUBLE_EQ(b.extentX(), 3.0);
    EXPECT_DOUBLE_EQ(b.extentY(), 2.0);

    // scalex 38, vertical 38 * 0.6 = 22.8 pixels per unit; outer border 2.
    const KeyboardKey& first = *b.keys()[0];
    // x = int(0.04 * 38) + 2 = 3, y = int(0.04 * 22.8) + 2 = 2, width int(0.92 * 38) = 34, height
    // int(0.92 * 22.8) = 20; each value is truncated.
    EXPECT_EQ(first.rect, wxRect(1 + 2, 0 + 2, 34, 20));
    const KeyboardKey& fifth = *b.keys()[4];  // second row, second column
    // Gives int(39.52) + 2 = 41 and int(23.712) + 2 = 25.
    EXPECT_EQ(fifth.rect, wxRect(int(1.04f * 38.0) + 2, int(1.04f * 22.8) + 2, 34, 20));
    // 3 * 38 = 114 and int(2 * 22.8) = 45, each plus the border on both sides.
    EXPECT_EQ(host_.client, wxSize(114 + 4, 45 + 4));
}

TEST_F(GeometryTest, ClientSizeFollowsExtentsAtEveryScale) {
    const std::vector<KeyTemplate> table = grid(7, 3);
    Mirelboard& b = boardWith(table);
    struct Case {
        double scalex, ratio;
    };
    // Includes ratios above and below 1 and the smallest scale, 12.
    const Case cases[] = {{38.0, 0.6}, {20.0, 1.0}, {55.5, 0.75}, {12.0, 0.5}};
    for (const Case& c : cases) {
        // With false, setScale does not refresh anything itself, so updateSize(true) is what
        // recomputes the client size checked below.
        b.setScale(c.scalex, c.ratio, false);
        b.updateSize(true);
        SCOPED_TRACE(c.scalex);
        // The product is truncated before the borders are added; e.g. 55.5 * 7 = 388.5 gives 388 +
        // 4 = 392 and 55.5 * 0.75 * 3 = 124.875 gives 128.
        EXPECT_EQ(host_.client.x, int(c.scalex * 7.0) + 2 * Mirelboard::kOuterBorder);
        EXPECT_EQ(host_.client.y, int(c.scalex * c.ratio * 3.0) + 2 * Mirelboard::kOuterBorder);
        EXPECT_EQ(b.keyboardClientSize(), host_.client);
    }
}

// Each case lays out a small table with zero spacing and checks one key.
TEST_F(GeometryTest, StructureCodesPlaceKeys) {
    // One small table, the index of the key built from it, and that key's unit rectangle and
    // layer.
    struct Case {
        const char* name;
        std::vector<KeyTemplate> table;
        int key;  // index of the key to check
        float x, y, w, h;
        int layer;
    };
    // With spacing 0 the unit rect is the cell itself; e.g. the relative point records the cursor
    // (2, 1) inside origin (5, 5), and the named origin adds 0.5 to give x 2.5, while the shifted
    // case adds the shift (0.5, 0.25) to the point (1.5, 0.5) and the offset 1 to give (3, 0.75).
    const Case cases[] = {
        {"gap moves the cursor",
         {structRec(SC_MOVE_CURSOR, 0.5f, 0.25f), keyRec(1)},
         0,
         0.5f,
         0.25f,
         1,
         1,
         0},
        {"absolute origin", {structRec(SC_ORIGIN_ABSOLUTE, 3, 2), keyRec(1), keyRec(2)}, 1, 4, 2, 1, 1, 0},
        {"new row by a distance",
         {keyRec(1), structRec(SC_NEW_ROW, 0, 1.5f), keyRec(2)},
         1,
         0,
         1.5f,
         1,
         1,
         0},
        {"new row by default rows",
         {structRec(SC_DEFAULT_SIZE, -1, -1, -1, 1.24f), keyRec(1), structRec(SC_NEW_ROW, 0, -2), keyRec(2)},
         1,
         0,
         2.48f,
         1,
         1.24f,
         0},
        {"new row 0 only returns",
         {keyRec(1), keyRec(2), structRec(SC_NEW_ROW, 0, 0), keyRec(3)},
         2,
         0,
         0,
         1,
         1,
         0},
        {"default width; cursor still steps one unit",
         {structRec(SC_DEFAULT_SIZE, -1, -1, 2, -1), keyRec(1), keyRec(2, -1.5f)},
         1,
         1,
         0,
         3,
         1,
         0},
        {"explicit width steps by it", {keyRec(1, 2.5f), keyRec(2)}, 1, 2.5f, 0, 1, 1, 0},
        {"explicit position adds the origin",
         {structRec(SC_ORIGIN_ABSOLUTE, 1, 1), keyRec(1, 1, 1, 0, 0, L"k", 4, 3)},
         0,
         5,
         4,
         1,
         1,
         0},
        {"relative point then named origin",
         {structRec(SC_ORIGIN_ABSOLUTE, 5, 5), structRec(SC_MOVE_CURSOR, 2, 1),
          structRec(SC_POINT_RELATIVE, -1, -1, -1, -1, L"px", L"py"),
          structRec(SC_ORIGIN_NAMED, 0.5f, 0, -1, -1, L"px", L"py"), keyRec(1)},
         0,
         2.5f,
         1,
         1,
         1,
         0},
        {"absolute point then named origin",
         {structRec(SC_ORIGIN_ABSOLUTE, 1, 1), structRec(SC_MOVE_CURSOR, 2, 0),
          structRec(SC_POINT_ABSOLUTE, -1, -1, -1, -1, L"ax", L"ay"),
          structRec(SC_ORIGIN_NAMED, 0, 0.5f, -1, -1, L"ax", L"ay"), keyRec(1)},
         0,
         3,
         1.5f,
         1,
         1,
         0},
        {"unknown and empty names read 0",
         {structRec(SC_ORIGIN_NAMED, 1, 1, -1, -1, L"nowhere", L""), keyRec(1)},
         0,
         1,
         1,
         1,
         1,
         0},
        {"shift offsets act through -4",
         {structRec(SC_SHIFT_ORIGINS, 0, 2.2f), structRec(SC_SHIFT_ORIGINS, 0.5f, -3),
          structRec(SC_ORIGIN_SHIFTED, 1, 0), keyRec(1)},
         0,
         1.5f,
         2.2f,
         1,
         1,
         0},
        {"shift offsets are not added to keys",
         {structRec(SC_SHIFT_ORIGINS, 1, 1), keyRec(1)},
         0,
         0,
         0,
         1,
         1,
         0},
        {"named origin with shift",
         {structRec(SC_MOVE_CURSOR, 1.5f, 0.5f), structRec(SC_POINT_RELATIVE, -1, -1, -1, -1, L"p", L"q"),
          structRec(SC_SHIFT_ORIGINS, 0.5f, 0.25f),
          structRec(SC_ORIGIN_NAMED_SHIFTED, 1, 0, -1, -1, L"p", L"q"), keyRec(1)},
         0,
         3,
         0.75f,
         1,
         1,
         0},
        {"layers keep frames of their own",
         {structRec(SC_ORIGIN_ABSOLUTE, 5, 0), keyRec(1), keyRec(2, -1, -1, 1)},
         1,
         0,
         0,
         1,
         1,
         1},
        {"bit 15 uses layer 0's frame",
         {structRec(SC_ORIGIN_ABSOLUTE, 5, 0), keyRec(1), keyRec(2, -1, -1, 0x8001)},
         1,
         6,
         0,
         1,
         1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied so the end marker can be appended without touching the case itself.
        std::vector<KeyTemplate> table = c.table;
        table.push_back(endRec());
        // Drops the previous case's board, so no cursor, origin or named point carries over.
        board_.reset();
        Mirelboard& b = makeBoard();
        // Zero spacing with ratio 1 removes the margins, so the unit rectangle equals the layout
        // cell.
        b.setSpacing(0, 1);
        useTable(b, table);
        ASSERT_GT(b.keyCount(), c.key);
        const KeyboardKey& k = *b.keys()[c.key];
        EXPECT_NEAR(k.unit.x, c.x, 1e-5);
        EXPECT_NEAR(k.unit.y, c.y, 1e-5);
        EXPECT_NEAR(k.unit.width, c.w, 1e-5);
        EXPECT_NEAR(k.unit.height, c.h, 1e-5);
        EXPECT_EQ(k.layer, c.layer);
        // layerBit must be the single bit of the key's layer; for the bit-15 case that is layer 1,
        // not layer 0.
        EXPECT_EQ(k.layerBit, 1u << c.layer);
    }
}

// A key 2.5 by 1.5 units wide and high adds its full size to the extents, while its own rectangle
// loses 0.04 on each side.
TEST_F(GeometryTest, ExtentsAreTakenBeforeTheMargins) {
    const std::vector<KeyTemplate> table = {keyRec(1, 2.5f, 1.5f), endRec()};
    Mirelboard& b = boardWith(table);
    EXPECT_DOUBLE_EQ(b.extentX(), 2.5);
    EXPECT_DOUBLE_EQ(b.extentY(), 1.5);
    const KeyboardKey& k = *b.keys()[0];
    EXPECT_NEAR(k.unit.width, 2.5 - 0.08, 1e-6);
    EXPECT_NEAR(k.unit.height, 1.5 - 0.08, 1e-6);
}

// The overlay covers the whole client area, the handles are 32-pixel squares in the corners and
// the finish key is 96 by 32 in the centre; all are in pixels, so they do not scale with the keys.
TEST_F(GeometryTest, HandlesSitInTheCornersAndFinishKeyInTheCentreAtAnyScale) {
    const std::vector<KeyTemplate> table = grid(10, 4);
    Mirelboard& b = boardWith(table);
    const double scales[] = {38.0, 19.0, 64.0};
    for (double scale : scales) {
        SCOPED_TRACE(scale);
        b.setScale(scale, 0.6, false);
        // rebuildKeys applies the new scale and sets the client size that W and H are read from.
        b.rebuildKeys();
        const int W = host_.client.x, H = host_.client.y;
        // At scale 38: 10 * 38 + 4 = 384.
        ASSERT_EQ(W, int(scale * 10) + 4);
        struct Expect {
            int code;
            wxRect rect;
        };
        const Expect expected[] = {
            {PK_MOVE_OVERLAY, wxRect(0, 0, W, H)},
            {PK_RESIZE_UL, wxRect(0, 0, 32, 32)},
            {PK_RESIZE_UR, wxRect(W - 32, 0, 32, 32)},
            {PK_RESIZE_BL, wxRect(0, H - 32, 32, 32)},
            {PK_RESIZE_BR, wxRect(W - 32, H - 32, 32, 32)},
            {PK_RESIZE_FINISH, wxRect((W - 96) / 2, (H - 32) / 2, 96, 32)},
        };
        for (const Expect& e : expected) {
            // findKey finds the extra keys by code.
            KeyboardKey* k = b.findKey(e.code);
            ASSERT_NE(k, nullptr) << std::hex << e.code;
            EXPECT_EQ(k->rect, e.rect) << std::hex << e.code;
        }
        // The same after a resize without a rebuild.
        b.setScale(scale * 1.5, 0.6, false);
        b.updateSize(true);
        const int W2 = host_.client.x, H2 = host_.client.y;
        EXPECT_EQ(b.findKey(PK_MOVE_OVERLAY)->rect, wxRect(0, 0, W2, H2));
        EXPECT_EQ(b.findKey(PK_RESIZE_BR)->rect, wxRect(W2 - 32, H2 - 32, 32, 32));
        EXPECT_EQ(b.findKey(PK_RESIZE_FINISH)->rect, wxRect((W2 - 96) / 2, (H2 - 32) / 2, 96, 32));
    }
}

TEST_F(GeometryTest, ExtraKeysComeLastWithTheirLayersFlagsAndLabels) {
    const std::vector<KeyTemplate> table = grid(2, 1);
    Mirelboard& b = boardWith(table);
    // Two table keys plus six extras; the extras take indices 2 to 7.
    ASSERT_EQ(b.keyCount(), 8);
    struct Expect {
        int code, layer;
        uint32_t flags;
        const wchar_t* label;
    };
    // The overlay is on layer 13 and the handles and finish key are on layer 14; the handles and
    // overlay share flags 0x2040.
    const Expect expected[] = {
        {PK_MOVE_OVERLAY, 13, 0x2040, L""},    {PK_RESIZE_UL, 14, 0x2040, L"\u00EB"},
        {PK_RESIZE_UR, 14, 0x2040, L"\u00EC"}, {PK_RESIZE_BL, 14, 0x2040, L"\u00ED"},
        {PK_RESIZE_BR, 14, 0x2040, L"\u00EE"}, {PK_RESIZE_FINISH, 14, 0x40, L"KB_RESIZE_FINISH"},
    };
    for (int i = 0; i < 6; ++i) {
        const KeyboardKey& k = *b.keys()[2 + i];
        EXPECT_EQ(k.code, expected[i].code);
        EXPECT_EQ(k.layer, expected[i].layer);
        EXPECT_EQ(k.flags, expected[i].flags);
        // Labels come from the text id, and with no translations the finish key shows
        // "KB_RESIZE_FINISH" itself.
        EXPECT_EQ(k.label, wxString(expected[i].label));  // no translations loaded: the key
        EXPECT_EQ(k.labelShift, k.label);
        EXPECT_EQ(k.scanGroup, 0);
        EXPECT_FALSE(k.visible);  // layers 13 and 14 are not shown normally
    }
    EXPECT_TRUE(b.findKey(PK_MOVE_OVERLAY)->moveKey);
    EXPECT_TRUE(b.findKey(PK_RESIZE_BL)->resizeHandle);
    EXPECT_FALSE(b.findKey(PK_RESIZE_FINISH)->resizeHandle);
}

TEST_F(GeometryTest, MoveOverlayCoversTheClientArea) {
    const std::vector<KeyTemplate> table = grid(5, 2);
    Mirelboard& b = boardWith(table);
    // Entering move-resize mode changes only the layer state; applyLayerVisibility is what makes
    // the keys on layers 13 and 14 visible.
    b.layers().beginMoveResize();
    b.applyLayerVisibility();
    const KeyboardKey* overlay = b.findKey(PK_MOVE_OVERLAY);
    ASSERT_TRUE(overlay->visible);
    EXPECT_EQ(overlay->rect, wxRect(wxPoint(0, 0), host_.client));
    // The overlay is painted over the same rectangle it is hit-tested on.
    EXPECT_EQ(b.paintSpec(*overlay).rect, wxRect(wxPoint(0, 0), host_.client));
    // Every client pixel between the handles and the finish key hits it.
    for (int x = 0; x < host_.client.x; x += 7)
        for (int y = 0; y < host_.client.y; y += 5) {
            const KeyboardKey* k = b.keyAt(x, y);
            ASSERT_NE(k, nullptr) << x << "," << y;
            // Table keys lie under the overlay, so every hit must be the overlay or one of the
            // layer 14 keys.
            EXPECT_TRUE(k->layer == 13 || k->layer == 14);
        }
}

TEST_F(GeometryTest, KeyAtPrefersLaterKeysAndSkipsHiddenOrInactiveOnes) {
    // Keys away from the corners and the centre, where move mode puts its
    // handles and finish key.
    std::vector<KeyTemplate> table = {
        structRec(SC_ORIGIN_ABSOLUTE, 3, 2),
        keyRec(0x41),                          // A at (3, 2)
        keyRec(0x42),                          // B at (4, 2)
        keyRec(0x43, 1, 1, 0, 0, L"C", 1, 0),  // C on top of B
        keyRec(0xA2),                          // Ctrl at (6, 2)
        structRec(SC_ORIGIN_ABSOLUTE, 3, 2, -1, -1, L"", L"", 3),
        keyRec(0x60, -1, -1, 3),                  // keypad key, layer 3, on top of A
        keyRec(0x30, 1, 1, 0, 0, L"far", 10, 5),  // widens the keyboard
        endRec(),
    };
    // Build order is A, B, C, Ctrl, the keypad key, then the far key.
    Mirelboard& b = boardWith(table);
    // The centre of a key's pixel rectangle; it lies inside the key and clear of its margins.
    auto centre = [&](int index) {
        const wxRect& r = b.keys()[index]->rect;
        return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
    };
    // Index 2 is C, which covers B, so B's centre is where the later-key case is checked.
    const wxPoint a = centre(0), bc = centre(1), ctrl = centre(3);

    struct Case {
        const char* name;
        uint32_t visible, active;
        bool hideCtrl, moveMode;
        wxPoint point;
        int code;  // 0: no key
    };
    // 137 and 139 each have bit 3 set, the layerBit of the keypad key on layer 3, which wins only
    // when that bit is both visible and active; 139 is 131 plus bit 3, so only the visible mask
    // includes it.
    const Case cases[] = {
        {"plain key", 131, 131, false, false, a, 0x41},
        {"later key over earlier", 131, 131, false, false, bc, 0x43},
        {"hidden key is skipped", 131, 131, true, false, ctrl, 0},
        {"keypad page shown and active", 137, 137, false, false, a, 0x60},
        {"shown but not active", 139, 131, false, false, a, 0x41},
        {"margin hits nothing", 131, 131, false, false, wxPoint(a.x, b.keys()[0]->rect.y - 1), 0},
        {"outside the window", 131, 131, false, false, wxPoint(-5, 3), 0},
        {"overlay over keys in move mode", 131, 131, false, true, a, PK_MOVE_OVERLAY},
        {"handle over overlay", 131, 131, false, true, wxPoint(2, 2), PK_RESIZE_UL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b.layers().visible = c.visible;
        b.layers().active = c.active;
        // The move-mode cases come last, since nothing in the loop leaves move-resize mode again.
        if (c.moveMode) b.layers().beginMoveResize();
        b.profile().hideControlKeys = c.hideCtrl;
        // Both run every case, so the key visibility follows this case's hide setting and layer
        // masks.
        b.applyHiddenKeys();
        b.applyLayerVisibility();
        const KeyboardKey* k = b.keyAt(c.point.x, c.point.y);
        if (c.code == 0) {
            EXPECT_EQ(k, nullptr);
        } else {
            ASSERT_NE(k, nullptr);
            EXPECT_EQ(k->code, c.code);
        }
    }
}

TEST_F(GeometryTest, ScaleSpacingAndDerivedValues) {
    struct Case {
        int dpi;
        double scalex, ratio, spacing, spacingRatio, font, border;
        double sx, sy, vmargin;
        int outline, points;
    };
    // sx scales with dpi (38 * 120 / 96 = 47.5, then * 0.6 = 28.5), the outline is the border
    // times sx truncated (0.1 * 38 gives 3, 0.05 * 50 gives 2), and the vertical margin is spacing
    // times spacing ratio.
    const Case cases[] = {
        {96, 38.0, 0.6, 0.04, 1.0, 0.6, 0.0, 38.0, 22.8, 0.04, 0, 12},
        {96, 38.0, 0.6, 0.04, 1.0, 0.6, 0.1, 38.0, 22.8, 0.04, 3, 12},
        {120, 38.0, 0.6, 0.04, 1.0, 0.6, 0.1, 47.5, 28.5, 0.04, 4, 15},
        {96, 50.0, 1.0, 0.1, 0.5, 0.5, 0.05, 50.0, 50.0, 0.05, 2, 22},
        {96, 8.0, 0.6, 0.0, 1.0, 0.6, 0.0, 12.0, 7.2, 0.0, 0, 4},  // scalex raised to 12
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scalex);
        // Set before the board is made, so the new board uses this dpi.
        appState().screenDpi = c.dpi;
        board_.reset();
        Mirelboard& b = makeBoard();
        b.profile().borderWidth = c.border;
        b.setFontSize(c.font);
        b.setSpacing(c.spacing, c.spacingRatio);
        // With true a refresh is asked for; font and spacing are set first so the derived values
        // below use them.
        b.setScale(c.scalex, c.ratio, true);
        EXPECT_NEAR(b.pixelScaleX(), c.sx, 1e-9);
        EXPECT_NEAR(b.pixelScaleY(), c.sy, 1e-9);
        EXPECT_NEAR(b.verticalMargin(), c.vmargin, 1e-12);
        EXPECT_EQ(b.outlinePixels(), c.outline);
        EXPECT_EQ(b.labelPointSize(), c.points);
        EXPECT_EQ(b.painter().pointSize(), c.points);
        EXPECT_EQ(b.painter().outlineWidth(), c.outline);
    }
}

TEST_F(GeometryTest, SettersKeepTheirLimits) {
    Mirelboard& b = makeBoard();
    const int before = host_.metricChanges;
    // Negative values are rejected and the old scale and ratio are kept, yet the refresh is still
    // asked for once.
    b.setScale(-5, -1, true);  // nothing stored
    EXPECT_DOUBLE_EQ(b.scaleX(), 38.0);
    EXPECT_DOUBLE_EQ(b.scaleRatio(), 0.6);
    EXPECT_EQ(host_.metricChanges, before + 1);
    // 11.9 is raised to the smallest scale, 12.
    b.setScale(11.9, 0.8, false);
    EXPECT_DOUBLE_EQ(b.scaleX(), 12.0);
    EXPECT_DOUBLE_EQ(b.scaleRatio(), 0.8);
    EXPECT_EQ(host_.metricChanges, before + 1);  // no refresh asked
    // The window's own geometry may ask for proportions the page does not
    // offer (a keyboard placed to fill the screen below y=0).
    b.setScale(0, 1.9, false);
    EXPECT_DOUBLE_EQ(b.scaleRatio(), 1.9);
    b.setScale(0, 0.8, false);
    // Negative spacing is stored as 0 and a ratio of 0 is stored as 1.
    b.setSpacing(-0.2, 0);
    EXPECT_DOUBLE_EQ(b.spacingX(), 0.0);
    EXPECT_DOUBLE_EQ(b.spacingRatio(), 1.0);
    b.setSpacing(0.1, 0.5);
    EXPECT_DOUBLE_EQ(b.spacingX(), 0.1);
    // 0.1 * 0.5.
    EXPECT_DOUBLE_EQ(b.verticalMargin(), 0.05);
}

TEST_F(GeometryTest, CheckSizeShrinksAKeyboardWiderThanTheScreen) {
    // 20 columns at scale 38 give 764 pixels of client width.
    const std::vector<KeyTemplate> table = grid(20, 4);
    Mirelboard& b = boardWith(table);
    ASSERT_EQ(host_.client.x, 764);  // 38 * 20 + 4

    host_.screen = wxSize(host_.client.x - 10, 768);
    const int rebuildsBefore = host_.freezes;
    // The scale shrinks by 754 / 764, about 37.50, and one rebuild (one freeze) gives a keyboard
    // that fits.
    b.checkSize();
    EXPECT_NEAR(b.scaleX(), 38.0 * 754 / 764, 1e-9);
    EXPECT_DOUBLE_EQ(b.scaleRatio(), 0.6);
    EXPECT_EQ(host_.freezes - rebuildsBefore, 1);  // rebuilt once more, which then fits
    EXPECT_LE(host_.client.x, host_.screen.x);

    // Too tall: the height decides.
    host_.screen = wxSize(2000, host_.client.y - 8);
    const double scale = b.scaleX();
    const int height = host_.client.y;
    b.checkSize();
    // The height is the limit this time, so the scale shrinks by (height - 8) / height and the
    // width has room to spare.
    EXPECT_NEAR(b.scaleX(), scale * (height - 8) / height, 1e-9);
    EXPECT_LE(host_.client.y, host_.screen.y);

    // Fits: nothing changes.
    const double fitting = b.scaleX();
    const int rebuilds = host_.freezes;
    // A keyboard that fits is left alone: same scale and no rebuild.
    b.checkSize();
    EXPECT_DOUBLE_EQ(b.scaleX(), fitting);
    EXPECT_EQ(host_.freezes, rebuilds);
}

TEST_F(GeometryTest, CheckSizeStopsAtTheSmallestScale) {
    const std::vector<KeyTemplate> table = grid(20, 4);
    Mirelboard& b = boardWith(table);
    // Even at scale 12 the keyboard is about 244 pixels wide, so the screen cannot be met.
    host_.screen = wxSize(100, 60);  // smaller than the keyboard at 12 pixels per unit
    const int rebuildsBefore = host_.freezes;
    // The scale is clamped to 12 and rebuilt once; the keyboard is allowed to stay larger than the
    // screen.
    b.checkSize();
    EXPECT_DOUBLE_EQ(b.scaleX(), 12.0);
    EXPECT_EQ(host_.freezes - rebuildsBefore, 1);
    // Already at the minimum, so nothing further changes.
    b.checkSize();  // already at the minimum: no further rebuild
    EXPECT_EQ(host_.freezes - rebuildsBefore, 1);
}

TEST_F(GeometryTest, CheckSizeFitsAtAHigherDpi) {
    appState().screenDpi = 120;
    const std::vector<KeyTemplate> table = grid(20, 4);
    Mirelboard& b = boardWith(table);
    // At 120 dpi the pixel scale is 1.25 times scalex, so the shrink must take dpi into account to
    // land within 20 pixels of the screen width.
    host_.screen = wxSize(host_.client.x - 40, 768);
    b.checkSize();
    EXPECT_LE(host_.client.x, host_.screen.x);
    EXPECT_GT(host_.client.x, host_.screen.x - 20);
}

TEST_F(GeometryTest, FitToRectScalesToTheRequestedSize) {
    const std::vector<KeyTemplate> table = grid(10, 5);
    Mirelboard& b = boardWith(table);
    host_.decorationW = 6;
    host_.decorationH = 10;
    struct Case {
        int width, height;
        double scalex, ratio;
    };
    // Decoration and border are taken off, then divided by columns and rows: (210 - 6 - 4) / 10 =
    // 20 and (164 - 10 - 4) / 5 = 30, giving ratio 30 / 20 = 1.5; in the last case 5 is raised to
    // 12 while the ratio 5 / 5 = 1 is kept.
    const Case cases[] = {
        {10 * 20 + 4 + 6, 5 * 30 + 4 + 10, 20.0, 1.5},
        {10 * 50 + 4 + 6, 5 * 25 + 4 + 10, 50.0, 0.5},
        {10 * 5 + 4 + 6, 5 * 5 + 4 + 10, 12.0, 1.0},  // below the smallest scale
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // x and y of -1 leave the position alone; the returned width includes the decoration.
        const klavo::platform::Rect r = b.fitToRect(-1, -1, c.width, c.height, false, true);
        EXPECT_NEAR(b.scaleX(), c.scalex, 1e-9);
        EXPECT_NEAR(b.scaleRatio(), c.ratio, 1e-9);
        EXPECT_EQ(host_.client, b.keyboardClientSize());
        EXPECT_EQ(r.width, host_.client.x + 6);
        // The requested width is kept even when the scale was clamped.
        EXPECT_EQ(b.requestedRect().width, c.width);
    }
    // A position is taken when both coordinates are given.
    const size_t moves = host_.moves.size();
    // With both coordinates given, the window is moved there exactly once.
    b.fitToRect(40, 50, 10 * 30 + 10, 5 * 20 + 14, false, true);
    ASSERT_EQ(host_.moves.size(), moves + 1);
    EXPECT_EQ(host_.moves.back(), wxPoint(40, 50));
    // Keeping the window size without moving leaves the window alone.
    const size_t sizes = host_.clientSizes.size();
    // This flag pair changes the scale (to 40) but asks for no client size.
    b.fitToRect(-1, -1, 10 * 40 + 10, 5 * 20 + 14, true, false);
    EXPECT_EQ(host_.clientSizes.size(), sizes);
    EXPECT_NEAR(b.scaleX(), 40.0, 1e-9);
    // Keeping it while moving sets exactly the derived client size.
    b.fitToRect(-1, -1, 333, 222, true, true);
    EXPECT_EQ(host_.client, wxSize(333 - 6, 222 - 10));
}

// A build holds at most 256 keys; the extras come last, so they lose places first.
TEST_F(GeometryTest, AtMost256KeysPerBuild) {
    struct Case {
        int tableKeys, keys;
        bool finishKey;
    };
    // 250 table keys leave room for all six extras; with 251, the last extra, the finish key, is
    // dropped, and with 300 the table alone fills the board.
    const Case cases[] = {{250, 256, true}, {251, 256, false}, {300, 256, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tableKeys);
        std::vector<KeyTemplate> table;
        for (int i = 0; i < c.tableKeys; ++i) {
            table.push_back(keyRec(0x41));
            // A new row after every 20 keys keeps the board a plausible shape.
            if (i % 20 == 19) table.push_back(structRec(SC_NEW_ROW, 0, -1));
        }
        table.push_back(endRec());
        board_.reset();
        Mirelboard& b = boardWith(table);
        EXPECT_EQ(b.keyCount(), c.keys);
        EXPECT_EQ(b.findKey(PK_RESIZE_FINISH) != nullptr, c.finishKey);
        EXPECT_EQ(b.keys().back()->id, 1000 + 255);
        // A full board refuses further keys: addKey returns false.
        EXPECT_FALSE(b.addKey(0x41, 0, "", "", "", "TM_EMPTY", 0, 0, 0, 1, 1, 0, 0, -1, -1));
    }
}

TEST_F(GeometryTest, NegativeSizesBecomeOneUnitAndOffsetsDefaultToTheBorder) {
    Mirelboard& b = makeBoard();
    const std::vector<KeyTemplate> empty = {endRec()};
    useTable(b, empty);
    const int before = b.keyCount();
    // Width -3 and height -0.5 both become one unit, which the margins turn into 0.92; offsets of
    // -1 fall back to the outer border of 2.
    ASSERT_TRUE(b.addKey(0x41, 0, "a", "A", "", "TM_EMPTY", 0, 2, 1, -3, -0.5, 0, 0, -1, -1));
    ASSERT_TRUE(b.addKey(0x42, 0, "b", "B", "", "TM_EMPTY", 0, 2, 1, 1, 1, 0, 0, 10, 20));
    const KeyboardKey& a = *b.keys()[before];
    EXPECT_NEAR(a.unit.width, 0.92, 1e-6);
    EXPECT_NEAR(a.unit.height, 0.92, 1e-6);
    // The key stores the x it was given (2), not a computed cell position.
    EXPECT_EQ(a.offsetX, 2);
    EXPECT_EQ(a.rect.x, int(2.04f * 38.0) + 2);
    const KeyboardKey& k = *b.keys()[before + 1];
    // Explicit offsets 10 and 20 replace the border: int(2.04 * 38) = 77 plus 10.
    EXPECT_EQ(k.rect.x, int(2.04f * 38.0) + 10);
    EXPECT_EQ(k.rect.y, int(1.04f * 22.8) + 20);
    // The extent counts the first key as 1 wide at x 2, not by its negative width.
    EXPECT_DOUBLE_EQ(b.extentX(), 3.0);
}

TEST_F(GeometryTest, RebuildRunsItsStepsInOrder) {
    std::vector<std::string> calls;
    auto hooks = std::make_unique<RecordingHooks>(calls);
    // Hooks that record the name of each rebuild step called on them.
    Mirelboard& b = makeBoard(std::move(hooks));
    const std::vector<KeyTemplate> table = grid(3, 1);
    // Clears what makeBoard's own build recorded, so only the rebuild of useTable is checked.
    calls.clear();
    host_.freezes = host_.thaws = 0;
    host_.placements.clear();
    useTable(b, table);
    const std::vector<std::string> expected = {"proposalKeysToWordMode", "rebuildDeadKeys",
                                               "refillPredictionKeys", "setPredictionShown(1)"};
    // The prediction keys are put back into word mode before the dead keys and prediction keys are
    // refilled, and the prediction row is shown last.
    EXPECT_EQ(calls, expected);
    // The rebuild is wrapped in one freeze and one thaw of the window.
    EXPECT_EQ(host_.freezes, 1);
    EXPECT_EQ(host_.thaws, 1);
    // The default profile is locked to the lower right corner: re-docked.
    EXPECT_EQ(host_.placements, std::vector<int>{0x40F});
    // With lockPosition -1 the rebuild places nothing, so the placement count stays at 1.
    b.profile().lockPosition = -1;
    b.rebuildKeys();
    EXPECT_EQ(host_.placements.size(), 1u);
}

}  // namespace
