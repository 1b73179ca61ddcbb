// The windows of the program, in one table: number, colours (PC attribute
// bytes: screen and frame), position and size on the 25 by 80 screen. The
// size includes the frame. A menu takes its size from its items and moves
// up and left as far as it must to stay on the screen, so its row and column
// are where it is asked for; the line input's width is its length plus the
// frame.
#pragma once

#include <string_view>

#include "platform/runtime.h"

namespace kovi {

// A window of the table: its number, its attributes and its rectangle. The
// menus, the line input and the lists take one whole, so that a window is
// named once, never spelt out again as so many numbers.
struct WindowSpec {
  int number;
  int screen_attr;
  int frame_attr;
  int row;
  int col;
  int height;
  int width;
};

namespace windows {

//                                          number screen frame row col height width
// The consultation: trace lines, echoes of the answers, the refusal.
inline constexpr WindowSpec kConsultation{1, 49, 73, 13, 0, 11, 80};
// The decision being edited before it is saved.
inline constexpr WindowSpec kDecisionEditor{2, 23, 78, 0, 0, 24, 80};
// The help lines of a question of several choices.
inline constexpr WindowSpec kSelectionHelp{3, 9, 16, 0, 10, 4, 60};
// A run that ends without its decision file says why (white on red); its
// height is that of the message, centred on the screen.
inline constexpr WindowSpec kMessage{4, 79, 78, 0, 3, 0, 74};
// A paragraph of the decision offered for editing.
inline constexpr WindowSpec kText{5, 27, 7, 0, 0, 13, 80};
// A question of one choice: the single-choice menu.
inline constexpr WindowSpec kSingleMenu{81, 14, 10, 3, 3, 0, 0};
// A question of several choices: the multiple-selection menu.
inline constexpr WindowSpec kMultipleMenu{81, 4, 10, 4, 10, 0, 0};
// The years of coal-mine employment: a line input of length 25.
inline constexpr WindowSpec kYearsInput{81, 2, 14, 18, 20, 3, 27};
// The miner's height in inches: a line input of length 36, and above it,
// while it is asked again, why the text typed was refused (white on red).
inline constexpr WindowSpec kHeightInput{81, 2, 14, 18, 20, 3, 38};
inline constexpr WindowSpec kHeightRefused{89, 79, 78, 14, 20, 4, 49};
// The help file over an editor, inside the decision's editing window.
inline constexpr WindowSpec kEditorHelp{82, 112, 112, 1, 1, 22, 78};
// The judge's answers, for review, over the decision's editing window.
inline constexpr WindowSpec kReview{83, 31, 30, 1, 1, 22, 78};
// A question put over the decision's editing window.
inline constexpr WindowSpec kConfirm{84, 79, 78, 9, 4, 5, 72};
// Why a question is asked or a paragraph offered (F2): the chain of goals up
// to the claim, white on magenta; its height is that of the chain, at most
// the one given.
inline constexpr WindowSpec kWhy{86, 95, 94, 2, 1, 21, 78};
// The whole trace of the consultation so far (F3), over the whole screen.
inline constexpr WindowSpec kTrace{87, 31, 30, 0, 0, 24, 80};
// The reasons report of the decision (F2 in the decision editor).
inline constexpr WindowSpec kReasons{88, 112, 112, 0, 0, 24, 80};

// The bottom line of the screen (row 24, under every window): the keys that
// work at the moment, black on light grey.
inline constexpr int kKeyLineAttr = 112;

// Menus and the line input share one number: they are never open at once.
inline constexpr int kPopUp = 81;

}  // namespace windows

// Opens the window of the table with that title.
inline void open_window(Runtime& rt, const WindowSpec& w, std::string_view title) {
  rt.open_window(w.number, w.screen_attr, w.frame_attr, title, w.row, w.col, w.height, w.width);
}

}  // namespace kovi
