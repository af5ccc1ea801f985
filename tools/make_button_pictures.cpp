// Draws the pictures of the tool bar, the drop-down menus and the two
// properties dialogs, and writes them as 24-bit PNG strips into the given
// resources folder (each under its own subfolder):
//   make_button_pictures resources/ [sheet-folder]
// With a second folder it also writes pictures for looking at there: contact
// sheets (every strip's frames side by side at their real size and
// magnified), and a tool bar and the menus put together from the strips.
//
// A strip holds its frames stacked from top to bottom in the frame order of
// the widget that shows it (tools/images/Looks.h).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/Headless.h"
#include "tools/images/EditGlyphs.h"
#include "tools/images/FileGlyphs.h"
#include "tools/images/FormatGlyphs.h"
#include "tools/images/Looks.h"
#include "tools/images/SoundGlyphs.h"
#include "tools/images/TableGlyphs.h"
#include "tools/images/Text.h"

using namespace art;

namespace {

// Describes one output image: its resource id, its path under the resources folder and the size of
// one frame. It also holds the frame list, which sets how many frames are stacked and what each
// one shows, and the picture that draws a frame's content. frames is only a pointer, so the list
// it names must outlive the Strip.
struct Strip {
    int id;
    const char* file;
    int width;        // frame width
    int frameHeight;  // frame height
    const Frames* frames;
    Picture picture;
};

// Adapts a drawing that takes only a Canvas to the Picture signature. The frame index and the on
// flag are dropped, so every frame of the strip shows the same content.
template <typename F>
Picture Same(F f) {
    return [f](Canvas& c, int, bool) { f(c); };
}

// Like Same, but passes the on flag through, so the content can differ between off and on frames
// while the frame index is still ignored.
template <typename F>
Picture OnOff(F f) {
    return [f](Canvas& c, int, bool on) { f(c, on); };
}

// --- pictures used more than once ----------------------------------------

void NewSheet(Canvas& c) {
    Page(c, 4, 1, 18, 21, 5);
    Spark(c, 4.5, 4.5, 4, kYellow);
}

void OpenFolder(Canvas& c) {
    Folder(c, 1, 4, 21, 19);
    VerticalArrow(c, 15.5, 10, 1, 2, 3, kGreen);
}

void Save(Canvas& c) { Floppy(c, 2, 2, 18); }
// Undo and Redo are each used by both the tool bar and the Edit menu. They differ only in the
// centre x (12 against 10) and the last TurnArrow argument.
void Undo(Canvas& c) { TurnArrow(c, 12, 12, 6, 2.6, false); }
void Redo(Canvas& c) { TurnArrow(c, 10, 12, 6, 2.6, true); }

// Builds the grid lines from a corner, a column width and a row height: columns + 1 vertical lines
// and rows + 1 horizontal ones. For Table22 the verticals fall at 2, 8, 14, 20 and the horizontals
// at 3, 7, 11, 15, 19.
void TableIcon(Canvas& c, double x0, double y0, double cell, int columns, int rows, double rowHeight) {
    std::vector<double> xs, ys;
    for (int i = 0; i <= columns; ++i)
        xs.push_back(x0 + i * cell);
    for (int j = 0; j <= rows; ++j)
        ys.push_back(y0 + j * rowHeight);
    Grid(c, xs, ys);
}

void Table22(Canvas& c) { TableIcon(c, 2, 3, 6, 3, 4, 4); }

// --- the strip list ------------------------------------------------------

std::vector<Strip> Strips() {
    std::vector<Strip> s;
    // Stores the address of f, not a copy, so every Frames list passed in must live as long as the
    // returned strips. The picture is moved in.
    auto add = [&](int id, const char* file, int w, int h, const Frames& f, Picture p) {
        s.push_back({id, file, w, h, &f, std::move(p)});
    };

    // Tool bar: sliders.
    add(771, "bar/volume_track.png", 26, 9, kSingle, Same([](Canvas& c) { TrackPiece(c, true); }));
    add(772, "bar/record_level_track.png", 26, 9, kSingle, Same([](Canvas& c) { TrackPiece(c, false); }));
    // Gives a picture that picks the knob colour by frame index: 0 is idle, 1 is dragged, and any
    // other index gets the third colour.
    auto knob = [](Rgb idle, Rgb dragged, Rgb over) {
        return Picture([=](Canvas& c, int frame, bool) { Knob(c, frame == 0 ? idle : frame == 1 ? dragged : over); });
    };
    add(773, "bar/record_level_knob.png", 18, 7, kKnob3, knob(0xD83A3A, 0xA02020, 0xF27070));
    add(774, "bar/volume_knob.png", 18, 7, kKnob3, knob(0x3A6FD8, 0x2050A8, 0x70A0F2));

    // Tool bar: row 1.
    add(788, "bar/undo.png", 22, 22, kPush4, Same(Undo));
    add(789, "bar/redo.png", 22, 22, kPush4, Same(Redo));
    add(785, "bar/new.png", 22, 22, kPush3, Same(NewSheet));
    add(786, "bar/open.png", 22, 22, kPush3, Same(OpenFolder));
    add(787, "bar/save.png", 22, 22, kPush4, Same(Save));
    add(775, "bar/print.png", 24, 25, kPush3, Same([](Canvas& c) { Printer(c, 1, 2, 23, 23); }));
    add(776, "bar/email.png", 24, 25, kPush3, Same([](Canvas& c) { Envelope(c, 1, 5, 23, 20); }));

    // Tool bar: row 2.
    add(790, "bar/bold.png", 22, 22, kToggle5, Same(BoldLetter));
    add(793, "bar/italic.png", 22, 22, kToggle5, Same(ItalicLetter));
    add(795, "bar/underline.png", 22, 22, kToggle5, Same(UnderlinedLetter));
    add(791, "bar/text_colour.png", 22, 22, kPush3, Same(TextColour));
    add(792, "bar/background_colour.png", 22, 22, kPush3, Same(BackgroundColour));
    add(797, "bar/align_left.png", 22, 22, kToggle5, Same([](Canvas& c) { AlignedLines(c, Align::Left); }));
    add(799, "bar/align_centre.png", 22, 22, kToggle5, Same([](Canvas& c) { AlignedLines(c, Align::Centre); }));
    add(801, "bar/align_right.png", 22, 22, kToggle5, Same([](Canvas& c) { AlignedLines(c, Align::Right); }));
    add(802, "bar/justify.png", 22, 22, kToggle5, Same([](Canvas& c) { AlignedLines(c, Align::Justify); }));
    add(731, "bar/table.png", 22, 22, kPush3, Same(Table22));

    // Tool bar: row 3.
    add(706, "bar/record.png", 30, 30, kToggle7, OnOff(RecordMark));
    add(710, "bar/go_to_start.png", 30, 30, kPush3, Same([](Canvas& c) { ToEndMark(c, false); }));
    add(711, "bar/stop.png", 30, 30, kPush3, Same(StopMark));
    add(705, "bar/play.png", 30, 30, kToggle7, OnOff(PlayMark));
    add(712, "bar/go_to_end.png", 30, 30, kPush3, Same([](Canvas& c) { ToEndMark(c, true); }));

    // Choice-list field icons.
    add(560, "bar/zoom_field.png", 9, 15, kSingle, Same(Magnifier));
    add(561, "bar/wave_width_field.png", 13, 16, kSingle, Same(HorizontalScaleMark));
    add(562, "bar/wave_height_field.png", 5, 13, kSingle, Same(VerticalScaleMark));

    // Menu File.
    add(101, "menu/new.png", 11, 16, kSingle, Same([](Canvas& c) { Page(c, 0, 0, 11, 16, 4); }));
    add(102, "menu/open.png", 9, 14, kSingle, Same([](Canvas& c) {
            Folder(c, 0, 7, 9, 14);
            VerticalArrow(c, 4.5, 7, 0, 1, 2.5, kGreen);
        }));
    add(103, "menu/open_plus.png", 9, 17, kSingle, Same([](Canvas& c) {
            Folder(c, 0, 9, 9, 16);
            Box(c, 3.5, 0, 5.5, 7, kGreen);
            Box(c, 1, 2.5, 8, 4.5, kGreen);
        }));
    add(104, "menu/save.png", 9, 16, kMenuEnabledDisabled, Same([](Canvas& c) {
            VerticalArrow(c, 4.5, 0, 6, 1, 2.5, kBlue);
            Floppy(c, 0, 7, 9);
        }));
    add(105, "menu/save_as.png", 22, 22, kSingle, Same([](Canvas& c) {
            Floppy(c, 1, 1, 15);
            Pencil(c, 10, 21, 21, 10, 3.6);
        }));
    add(106, "menu/export_html.png", 21, 12, kSingle, Same(HtmlTag));
    add(107, "menu/print.png", 16, 16, kSingle, Same([](Canvas& c) { Printer(c, 0, 1, 16, 16); }));
    add(108, "menu/send_email.png", 24, 17, kSingle, Same([](Canvas& c) {
            Envelope(c, 6, 2, 24, 15);
            for (double y : {5.0, 8.0, 11.0})
                Box(c, 0, y, 4, y + 1, kBlue);
        }));
    add(109, "menu/exit.png", 18, 18, kSingle, Same(ExitDoor));

    // Menu Edit.
    add(121, "menu/undo.png", 22, 22, kMenuEnabledDisabled, Same(Undo));
    add(122, "menu/redo.png", 22, 22, kMenuEnabledDisabled, Same(Redo));
    add(123, "menu/cut.png", 22, 22, kMenuEnabledDisabled, Same(Scissors));
    add(124, "menu/copy.png", 22, 22, kMenuEnabledDisabled, Same(CopyPages));
    add(125, "menu/paste.png", 22, 22, kMenuEnabledDisabled, Same(PasteBoard));
    add(126, "menu/delete.png", 13, 15, kSingle, Same([](Canvas& c) { Cross(c, 1.5, 2.6); }));

    // Menu Sound.
    add(721, "menu/record.png", 30, 30, kMenuOffOn, OnOff(RecordMark));
    add(722, "menu/stop.png", 30, 30, kSingle, Same(StopMark));
    add(723, "menu/play.png", 30, 30, kMenuOffOn, OnOff(PlayMark));
    add(724, "menu/go_to_start.png", 30, 30, kSingle, Same([](Canvas& c) { ToEndMark(c, false); }));
    add(725, "menu/go_to_end.png", 30, 30, kSingle, Same([](Canvas& c) { ToEndMark(c, true); }));

    // Menus Document, Image, Help.
    add(751, "menu/paragraph.png", 22, 15, kSingle, Same(ParagraphLines));
    add(752, "menu/insert_image.png", 10, 14, kSingle, Same([](Canvas& c) {
            FramedBox(c, 0, 0, 10, 14, 0x9CC8F0, kEdge);
            c.Fill(Ellipse(6.5, 4, 1.8, 1.8), 0xF0C020);
            c.Fill(Polygon({{1, 13}, {1, 9}, {4, 6.5}, {9, 10.5}, {9, 13}}), kGreen);
        }));
    add(753, "menu/help_contents.png", 32, 32, kSingle, Same([](Canvas& c) {
            // The pages behind the cover, then the cover with its spine.
            FramedBox(c, 8, 4, 29, 31, kPaper, kEdge);
            for (double y = 8; y < 30; y += 2)
                Box(c, 27, y, 28, y + 1, kFold);
            for (double x = 11; x < 27; x += 2)
                Box(c, x, 29, x + 1, 30, kFold);
            FramedBox(c, 4, 1, 27, 28, kBlue, kDarkBlue);
            Box(c, 5, 2, 8, 27, kDarkBlue);
            CentredText(c, "?", {kSans, 20, true}, 16.5, 14.5, kWhite);
        }));

    // Menu Table.
    add(761, "menu/insert_table.png", 25, 25, kSingle, Same([](Canvas& c) { TableIcon(c, 1, 2, 7.0, 3, 4, 5); }));
    add(769, "menu/table_properties.png", 25, 25, kSingle, Same([](Canvas& c) {
            TableIcon(c, 0, 0, 6, 3, 4, 4);
            Pencil(c, 11, 24, 24, 11, 3.8);
        }));
    // Gives a grid picture whose markColumn and markRow are taken from the arguments. Each call
    // below sets one of them and passes -1 for the other.
    auto marked = [](std::vector<double> xs, std::vector<double> ys, int column, int row) {
        return Same([=](Canvas& c) {
            GridLook look;
            look.markColumn = column;
            look.markRow = row;
            Grid(c, xs, ys, look);
        });
    };
    // The two column inserts share one 3 x 3 grid (columns 6 wide, rows 5 high) and differ only in
    // whether column 0 or column 2 is marked.
    add(762, "menu/insert_column_left.png", 20, 20, kMenuEnabledDisabled,
        marked({1, 7, 13, 19}, {2, 7, 12, 17}, 0, -1));
    add(763, "menu/insert_column_right.png", 20, 20, kMenuEnabledDisabled,
        marked({1, 7, 13, 19}, {2, 7, 12, 17}, 2, -1));
    add(764, "menu/insert_row_above.png", 24, 21, kMenuEnabledDisabled, marked({1, 8, 15, 22}, {1, 7, 13, 19}, -1, 0));
    add(765, "menu/insert_row_below.png", 24, 21, kMenuEnabledDisabled, marked({1, 8, 15, 22}, {1, 7, 13, 19}, -1, 2));
    add(767, "menu/delete_column.png", 21, 13, kMenuEnabledDisabled,
        Same([](Canvas& c) { DeletedPart(c, {1, 7, 13, 19}, {1, 6, 11}, 1, -1); }));
    add(768, "menu/delete_row.png", 16, 17, kMenuEnabledDisabled,
        Same([](Canvas& c) { DeletedPart(c, {1, 8, 15}, {1, 6, 11, 16}, -1, 1); }));
    add(741, "menu/combine_cells.png", 21, 17, kMenuEnabledDisabled,
        Same([](Canvas& c) { CellsJoinOrSplit(c, true); }));
    add(742, "menu/split_cell.png", 21, 17, kMenuEnabledDisabled, Same([](Canvas& c) { CellsJoinOrSplit(c, false); }));

    // Dialogs.
    add(803, "dialog/colour.png", 48, 23, kDialogPush3, Same([](Canvas& c) {
            // The well stays where the button paints its colour swatch
            // (14 pixels in from the sides, 7 from the top and bottom),
            // also while the button is pressed.
            c.Ground(13, 6, 35, 7, kShadow);
            c.Ground(13, 6, 14, 17, kShadow);
            c.Ground(13, 16, 35, 17, kWhite);
            c.Ground(34, 6, 35, 17, kWhite);
            c.Ground(14, 7, 34, 16, kPaper);
            // The drop-down arrow right of the well: a flat top from x 38 to 45 at y 10, with its
            // point at (41.5, 13.5), half the width below.
            Triangle(c, 38, 10, 45, 10, 41.5, 13.5, kInk);
        }));
    // 37.5 and 11.5 are the middle of the 75 x 23 frame. CentredText centres the trimmed ink
    // there, so the letters sit in the middle whatever their ascent.
    add(804, "dialog/ok.png", 75, 23, kDialogPush3,
        Same([](Canvas& c) { CentredText(c, "OK", {kSans, 13}, 37.5, 11.5, kInk); }));
    add(805, "dialog/cancel.png", 75, 23, kDialogPush3,
        Same([](Canvas& c) { CentredText(c, "Cancel", {kSans, 13}, 37.5, 11.5, kInk); }));
    // On draws a solid two-pixel square with edges at 6 and 16. Off draws the same outline in grey
    // dots, one pixel at every second position.
    add(806, "dialog/border_visible.png", 23, 23, kDialogToggle5, OnOff([](Canvas& c, bool on) {
            if (on) {
                Outline(c, 6, 6, 17, 17, kInk);
                Outline(c, 7, 7, 16, 16, kInk);
                return;
            }
            // i takes the values 6, 8, 10, 12, 14 and 16, giving six dots along each side, with
            // the corners shared between sides.
            for (int i = 6; i < 17; i += 2) {
                Box(c, i, 6, i + 1, 7, kShadow);
                Box(c, i, 16, i + 1, 17, kShadow);
                Box(c, 6, i, 7, i + 1, kShadow);
                Box(c, 16, i, 17, i + 1, kShadow);
            }
        }));
    add(807, "dialog/table_left.png", 40, 32, kDialogToggle5, Same([](Canvas& c) { TableInText(c, 0); }));
    add(808, "dialog/table_centre.png", 40, 32, kDialogToggle5, Same([](Canvas& c) { TableInText(c, 1); }));
    add(809, "dialog/table_right.png", 40, 32, kDialogToggle5, Same([](Canvas& c) { TableInText(c, 2); }));
    add(810, "dialog/cell_top.png", 40, 32, kDialogToggle5, Same([](Canvas& c) { TextInCell(c, 0); }));
    add(811, "dialog/cell_middle.png", 40, 32, kDialogToggle5, Same([](Canvas& c) { TextInCell(c, 1); }));
    add(812, "dialog/cell_bottom.png", 40, 32, kDialogToggle5, Same([](Canvas& c) { TextInCell(c, 2); }));
    return s;
}

// Makes a surface one frame wide and n frames high on kBar. Each frame is drawn through a Canvas
// limited to its own band, k * frameHeight down, so a picture cannot spill into a neighbouring
// frame. Three frames of 22 x 22 give a 22 x 66 strip.
pel::Surface Render(const Strip& strip) {
    pel::Surface s;
    const int n = static_cast<int>(strip.frames->size());
    s.Resize(strip.width, strip.frameHeight * n, kBar);
    for (int k = 0; k < n; ++k)
        DrawFrame(Canvas(s, 0, k * strip.frameHeight, strip.width, strip.frameHeight), k, (*strip.frames)[k],
                  strip.picture);
    return s;
}

// --- contact sheets ------------------------------------------------------

void Blit(pel::Surface& to, int x, int y, const pel::Surface& from, int fx, int fy, int w, int h, int scale) {
    // Copies a w x h block magnified by scale with nearest-neighbour sampling: target pixel (x +
    // i, y + j) takes source (fx + i / scale, fy + j / scale). Target pixels outside to are
    // skipped, but source coordinates are not checked, so the block must lie inside from.
    for (int j = 0; j < h * scale; ++j)
        for (int i = 0; i < w * scale; ++i) {
            int tx = x + i, ty = y + j;
            if (tx >= 0 && ty >= 0 && tx < to.width && ty < to.height)
                to.Row(ty)[tx] = from.Row(fy + j / scale)[fx + i / scale];
        }
}

// Paints text in black with the top-left of its trimmed ink at (x, y), through a Canvas that
// covers the whole surface.
void Label(pel::Surface& to, int x, int y, const std::string& text) {
    Canvas c(to, 0, 0, to.width, to.height);
    Mask m = TextMask(text.c_str(), {kSans, 12});
    c.Paint(m, x, y, 0x000000);
}

// One sheet: per strip its id, its frames at their real size and the
// frames magnified, the strips flowing in rows.
bool WriteSheet(const std::vector<Strip>& strips, const std::vector<pel::Surface>& images, const char* prefix,
                const std::string& path) {
    // kScale is the magnification of the second copy of each strip, kLabel is the room kept for
    // the id, and kMaxWidth is the point at which strips wrap to a new row.
    constexpr int kScale = 4, kGap = 8, kLabel = 32, kMaxWidth = 1500;
    struct Place {
        size_t strip;
        int x, y;
    };
    std::vector<Place> places;
    int x = kGap, y = kGap, rowHeight = 0, width = 0;
    // This first loop only measures. It fixes each strip's place and the sheet's size, and the
    // loop after Resize paints.
    for (size_t i = 0; i < strips.size(); ++i) {
        const Strip& st = strips[i];
        // rfind with a start of 0 can only match at position 0, so this is a starts-with test:
        // "bar/undo.png" matches "bar/", "menu/undo.png" does not.
        if (std::string(st.file).rfind(prefix, 0) != 0)
            continue;
        int n = static_cast<int>(st.frames->size());
        // The label, then n frames at real size with 2-pixel gaps, a gap, then n frames magnified.
        // For 3 frames 22 wide: 32 + 3 * 24 + 8 + 3 * 90 = 382.
        int w = kLabel + n * (st.width + 2) + kGap + n * (st.width * kScale + 2);
        // Never less than 14 pixels, so the row keeps room for the label even beside a short
        // strip.
        int h = std::max(14, st.frameHeight * kScale);
        // Wraps only when the strip is not already first in its row. A strip wider than kMaxWidth
        // is therefore still placed, on a row of its own.
        if (x > kGap && x + w > kMaxWidth) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        places.push_back({i, x, y});
        // Strips in a row are 3 * kGap apart. width records the furthest x, including that
        // trailing gap.
        x += w + 3 * kGap;
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, h);
    }
    pel::Surface sheet;
    // The height is the last row's top plus its height and a bottom gap. If prefix matched
    // nothing, width stays 0.
    sheet.Resize(width, y + rowHeight + kGap, 0xA8A8A8);
    for (const Place& p : places) {
        const Strip& st = strips[p.strip];
        int n = static_cast<int>(st.frames->size());
        Label(sheet, p.x, p.y, std::to_string(st.id));
        int fx = p.x + kLabel;
        for (int k = 0; k < n; ++k, fx += st.width + 2)
            Blit(sheet, fx, p.y, images[p.strip], 0, k * st.frameHeight, st.width, st.frameHeight, 1);
        fx += kGap;
        for (int k = 0; k < n; ++k, fx += st.width * kScale + 2)
            Blit(sheet, fx, p.y, images[p.strip], 0, k * st.frameHeight, st.width, st.frameHeight, kScale);
    }
    return pel::headless::WritePng(sheet, path.c_str());
}

// A tool bar put together from the strips as the program lays it out
// (three rows of 31 pixels right of the two sliders), once with every button
// at rest and once with a mixture of states; at real size and doubled.
bool WriteToolBarPreview(const std::vector<Strip>& strips, const std::vector<pel::Surface>& images,
                         const std::string& path) {
    // Linear search by id. An unknown id gives index 0, the first strip, instead of failing.
    auto find = [&](int id) -> size_t {
        for (size_t i = 0; i < strips.size(); ++i)
            if (strips[i].id == id)
                return i;
        return 0;
    };
    // Each pass draws a 560 x 93 bar of three 31-pixel rows. The resting pass and the mixed pass
    // are stacked 4 pixels apart.
    constexpr int kWidth = 560, kHeight = 93;
    pel::Surface bar;
    bar.Resize(kWidth, 2 * kHeight + 4, 0xA8A8A8);
    auto frame = [&](int id, int k, int x, int y) {
        size_t i = find(id);
        Blit(bar, x, y, images[i], 0, k * strips[i].frameHeight, strips[i].width, strips[i].frameHeight, 1);
        return x + strips[i].width;
    };
    // Draws a field w wide at (x, y) and returns the x just past it. It puts an optional icon's
    // frame 0 at the left, centred in the 31-pixel row, then a white box from y + 7 to y + 24 with
    // edges and the text. An icon of 0 means no icon.
    auto field = [&](int x, int y, int w, int icon, const char* text) {
        Canvas c(bar, 0, 0, bar.width, bar.height);
        int inner = x;
        if (icon) {
            size_t i = find(icon);
            // (31 - frameHeight) / 2 centres the icon vertically. The 15-high zoom icon lands 8
            // pixels down.
            frame(icon, 0, x + 2, y + (31 - strips[i].frameHeight) / 2);
            inner = x + strips[i].width + 3;
        } else {
            inner = x + 3;
        }
        c.Ground(inner, y + 7, x + w - 2, y + 24, 0xFFFFFF);
        Edges(c, 0, 0);
        Canvas box(bar, inner, y + 7, x + w - 2 - inner, 17);
        Edges(box, 0xE0E6EC, 0xE0E6EC);
        c.Paint(TextMask(text, {kSans, 12}), inner + 4, y + 11, 0);
        return x + w;
    };
    for (int pass = 0; pass < 2; ++pass) {
        const bool mixed = pass == 1;
        const int top = pass * (kHeight + 4);
        Canvas ground(bar, 0, top, kWidth, kHeight);
        ground.Ground(0, 0, kWidth, kHeight, kBar);
        // Sliders: the tracks repeat from 5 pixels below the top to 5 above
        // the bottom; the knob and its meter column.
        for (int y = 5; y < kHeight - 5; y += 9) {
            // The last track piece is cut to the rows that remain above 5 from the bottom. At y =
            // 86 it is min(9, 88 - 86) = 2 rows.
            Blit(bar, 5, top + y, images[find(771)], 0, 0, 24, std::min(9, kHeight - 5 - y), 1);
            Blit(bar, 29, top + y, images[find(772)], 0, 0, 26, std::min(9, kHeight - 5 - y), 1);
        }
        // The two meter columns, 4 pixels wide at x 16 and 40, are black from row 4 to 88. In the
        // mixed pass they are lit green and red below row 50.
        for (int y = 4; y < kHeight - 4; ++y) {
            bool lit = mixed && y > 50;
            for (int x = 16; x < 20; ++x)
                bar.Row(top + y)[x] = lit ? 0x00FF00 : 0;
            for (int x = 40; x < 44; ++x)
                bar.Row(top + y)[x] = lit ? 0xFF0000 : 0;
        }
        // Frame numbers follow the knob picture above: 0 idle, 1 dragged, 2 the third colour. The
        // mixed pass shows the volume knob in its third colour and the record knob dragged.
        frame(774, mixed ? 2 : 0, 9, top + 30);
        frame(773, mixed ? 1 : 0, 33, top + 40);
        // Row 1.
        int x = 60, y = top;
        // frame returns the x just right of what it drew, so consecutive buttons sit edge to edge.
        // The second argument picks which state of the strip is shown.
        x = frame(788, mixed ? 0 : 1, x, y + 4);
        x = frame(789, mixed ? 2 : 1, x, y + 4);
        Canvas titles(bar, 0, 0, bar.width, bar.height);
        // The menu titles are only painted as text. x then skips 290 pixels to leave room for
        // them.
        titles.Paint(TextMask("File  Edit  Sound  Document  Table  Image  Help", {kSans, 12}), x + 8, y + 10, 0);
        x += 290;
        x = frame(785, 0, x, y + 4);
        x = frame(786, mixed ? 1 : 0, x, y + 4);
        frame(787, mixed ? 3 : 1, x, y + 4);
        frame(775, 0, kWidth - 48, y + 3);
        frame(776, mixed ? 1 : 0, kWidth - 24, y + 3);
        // Row 2.
        x = 60, y = top + 31;
        x = field(x, y, 126, 0, "Arial");
        x = field(x, y, 38, 0, "14");
        x = frame(790, mixed ? 3 : 0, x, y + 4);
        x = frame(793, mixed ? 4 : 0, x, y + 4);
        x = frame(795, mixed ? 2 : 0, x, y + 4);
        x = frame(791, 0, x, y + 4);
        x = frame(792, mixed ? 1 : 0, x, y + 4);
        x = frame(797, mixed ? 3 : 0, x, y + 4);
        x = frame(799, 0, x, y + 4);
        x = frame(801, mixed ? 1 : 0, x, y + 4);
        x = frame(802, 0, x, y + 4);
        x = frame(731, mixed ? 2 : 0, x, y + 4);
        field(x, y, 60, 560, "100%");
        // Row 3.
        x = 60, y = top + 62;
        x = frame(706, mixed ? 4 : 1, x, y);
        x = frame(710, 0, x + 10, y);
        x = frame(711, mixed ? 1 : 0, x, y);
        x = frame(705, mixed ? 0 : 1, x, y);
        x = frame(712, 0, x, y);
        x = field(x, y, 70, 561, " 100%");
        field(x, y, 62, 562, " 100%");
    }
    // The result holds the two-pass bar at real size, with a doubled copy 8 pixels below: 1120
    // wide and 2 * 190 high, from y 198 to 578.
    pel::Surface both;
    both.Resize(kWidth * 2, bar.height * 3 + 8, 0xA8A8A8);
    Blit(both, 0, 0, bar, 0, 0, kWidth, bar.height, 1);
    Blit(both, 0, bar.height + 8, bar, 0, 0, kWidth, bar.height, 2);
    return pel::headless::WritePng(both, path.c_str());
}

// The seven drop-down menus put together from the icons as the menus lay
// them out (rows 34 pixels high, each icon centred a little left of the
// middle of a 40-pixel column), every item enabled and off, then the items
// with a disabled or on picture in that state; at real size and doubled.
bool WriteMenuPreview(const std::vector<Strip>& strips, const std::vector<pel::Surface>& images,
                      const std::string& path) {
    // An icon of 0 marks an item with no picture, for which only the label is drawn.
    struct Item {
        int icon;
        const char* label;
    };
    const std::vector<std::vector<Item>> menus = {
        {{101, "New"}, {102, "Open"}, {103, "+Open"}, {104, "Save"}, {105, "SaveAs"}, {106, "Export as HTML"},
         {107, "Print"}, {108, "SendEmail"}, {109, "Exit"}},
        {{121, "Undo"}, {122, "Redo"}, {123, "Cut"}, {124, "Copy"}, {125, "Past"}, {126, "Delete"},
         {0, "Find/Replace"}, {751, "Paragraph"}, {752, "Insert Image"}},
        {{721, "Record"}, {724, "Go to Start"}, {722, "Stop"}, {723, "Play"}, {725, "Go to End"}, {753, "Contents"},
         {0, "Pelmaret on the Web"}},
        {{761, "Insert Table"}, {769, "Table Properties"}, {764, "Insert a Row Above"},
         {762, "Insert a Column to the Left"}, {763, "Insert a Column to the Right"}, {765, "Insert a Row Below"},
         {767, "Delete Colunm"}, {768, "Delete Row"}, {741, "Combine the Cells"}, {742, "Split the Cell"}},
    };
    // Each menu takes a 230-pixel column whose last 4 pixels are left in the sheet colour. The
    // sheet is twice as wide as the menus need, with one set of columns per variant.
    constexpr int kRow = 34, kColumn = 230;
    size_t rows = 0;
    for (auto& m : menus)
        rows = std::max(rows, m.size());
    pel::Surface sheet;
    sheet.Resize(static_cast<int>(menus.size()) * kColumn * 2, static_cast<int>(rows) * kRow, 0xA8A8A8);
    for (int variant = 0; variant < 2; ++variant)
        for (size_t m = 0; m < menus.size(); ++m)
            for (size_t r = 0; r < menus[m].size(); ++r) {
                const Item& item = menus[m][r];
                int x = static_cast<int>(variant * menus.size() + m) * kColumn, y = static_cast<int>(r) * kRow;
                Canvas c(sheet, x, y, kColumn - 4, kRow);
                c.Ground(0, 0, kColumn - 4, kRow, kBar);
                c.Paint(TextMask(item.label, {kSans, 12}), 40, 11, 0);
                if (!item.icon)
                    continue;
                for (size_t i = 0; i < strips.size(); ++i) {
                    const Strip& st = strips[i];
                    if (st.id != item.icon)
                        continue;
                    // Only strips with exactly two frames change in variant 1, showing frame 1.
                    // Every other strip shows frame 0 both times.
                    int k = variant == 1 && st.frames->size() == 2 ? 1 : 0;
                    // a is half the spare width and b an eighth of it, which moves the icon left
                    // of centre. For a 22-wide icon, a = 9 and b = 2, so it starts 7 pixels into
                    // the column.
                    int a = (40 - st.width) >> 1, b = (40 - st.width) >> 3;
                    Blit(sheet, x + a - b, y + ((kRow - st.frameHeight) >> 1), images[i], 0, k * st.frameHeight,
                         st.width, st.frameHeight, 1);
                }
            }
    pel::Surface both;
    both.Resize(sheet.width, sheet.height * 3, 0xA8A8A8);
    Blit(both, 0, 0, sheet, 0, 0, sheet.width, sheet.height, 1);
    // Only the left half, the first variant, is doubled, so the copy fills the full width over the
    // two lower thirds.
    Blit(both, 0, sheet.height, sheet, 0, 0, sheet.width / 2, sheet.height, 2);
    return pel::headless::WritePng(both, path.c_str());
}

}  // namespace

// Renders every strip and writes it below the resources folder, creating its subfolder first. An
// error from create_directories is ignored and surfaces as a failed write. images stays
// index-aligned with strips, which the sheets and previews rely on.
int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_button_pictures <resources-folder> [sheet-folder]\n");
        return 2;
    }
    std::vector<Strip> strips = Strips();
    std::vector<pel::Surface> images;
    for (const Strip& st : strips) {
        images.push_back(Render(st));
        std::filesystem::path path = std::filesystem::path(argv[1]) / st.file;
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (!pel::headless::WritePng(images.back(), path.c_str())) {
            std::fprintf(stderr, "make_button_pictures: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    if (argc == 3) {
        // One contact sheet per folder. The trailing "/" stops a prefix from also matching a
        // longer folder name.
        for (const char* set : {"bar", "menu", "dialog"}) {
            std::string path = std::string(argv[2]) + "/sheet_" + set + ".png";
            if (!WriteSheet(strips, images, (std::string(set) + "/").c_str(), path)) {
                std::fprintf(stderr, "make_button_pictures: cannot write %s\n", path.c_str());
                return 1;
            }
        }
        std::string bar = std::string(argv[2]) + "/tool_bar.png", menus = std::string(argv[2]) + "/menus.png";
        // One message names both previews because the result does not say which failed. The menu
        // preview is not attempted if the tool bar preview fails.
        if (!WriteToolBarPreview(strips, images, bar) || !WriteMenuPreview(strips, images, menus)) {
            std::fprintf(stderr, "make_button_pictures: cannot write %s or %s\n", bar.c_str(), menus.c_str());
            return 1;
        }
    }
    return 0;
}
