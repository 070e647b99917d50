#pragma once

// Metrics of the group boxes the entity windows place by geometry.
namespace EntityLayout {

inline constexpr int BoxMargin = 8;     // between the boxes and the window's edges, and between boxes
inline constexpr int GridMargin = 8;    // a grid's left margin in its box
inline constexpr int BoxTitle = 18;     // a box's title above its contents
inline constexpr int BottomPanelHeight = 41;
inline constexpr int StatusBarHeight = 20;

// The client area of a window of that height: less the bottom panel and
// the status bar.
constexpr int ClientHeight(int windowHeight)
{
    return windowHeight - BottomPanelHeight - StatusBarHeight;
}

} // namespace EntityLayout
