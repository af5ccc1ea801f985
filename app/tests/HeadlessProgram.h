// The program as it runs on the headless display, in the test's own process:
// its main window with a document open, driven by the same input that a test
// gives the real program on an X server, for comparing the two pictures. Its
// interface keeps to the layer's types, so that a test can include Xlib
// beside it.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Surface.h"
#include "win/types.h"

class HeadlessProgram {
public:
    // The main window maximised on a desktop of the size given, with the
    // document at path open in it.
    HeadlessProgram(const std::string& path, int desktopWidth, int desktopHeight);
    ~HeadlessProgram();
    HeadlessProgram(const HeadlessProgram&) = delete;
    HeadlessProgram& operator=(const HeadlessProgram&) = delete;

    HWND Handle() const;
    // The window manager gives the window this client size.
    void SizeClient(int width, int height);
    // Input at client points, as the display delivers it.
    void Move(int x, int y);
    void Button(int x, int y, bool down);
    void Key(int vk);
    // Everything handled and presented; a burst of configure events ended;
    // time enough passed that no two presses make a double click.
    void Settle();
    // What the screen shows of the window.
    pel::Surface Shown() const;

    // The view: its pane, its vertical offset, the top and bottom of the
    // document's lines (counted from the first, the view scrolled to its
    // top), and the parts of the vertical bar, in client coordinates.
    RECT Pane() const;
    int OffsetY() const;
    int LineTop(int n) const;
    int LineBottom(int n) const;
    enum class BarPart { Bar, Handle, EndTrough, EndKnob };
    RECT VerticalBar(BarPart part) const;
    // The ordinals the line at the pane's top starts and ends at.
    void TopLine(u32* start, u32* end) const;

    // The tool bar's menu titles, File (0) to Help (6), in client
    // coordinates.
    RECT MenuTitle(int n) const;
    // The tool bar's Save button, in client coordinates.
    RECT SaveButton() const;
    // The popup of the menu open, or null when none is.
    HWND OpenMenu() const;
    // The open menu's row n, counted from 0, in the popup's client
    // coordinates (empty when there is no such row).
    RECT MenuRow(int n) const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};
