/*
 * Passes the run time's window, cursor and text calls on to one ScreenModel, which holds the state
 * of the screen, and takes the date from the system clock. A derived class that overrides
 * write_screen has to call this version as well, or the model misses the text.
 */
#include "platform/model_runtime.h"

#include <ctime>

namespace kovi {

void ModelRuntime::open_window(int number, int screen_attr, int frame_attr, std::string_view title,
                               int row, int col, int height, int width) {
  screen_.open_window(number, screen_attr, frame_attr, title, row, col, height, width);
}

void ModelRuntime::clear_window() {
  screen_.clear_window();
}

void ModelRuntime::remove_window() {
  screen_.remove_window();
}

int ModelRuntime::current_window() const {
  return screen_.current_window();
}

Size ModelRuntime::window_size() const {
  return screen_.window_size();
}

void ModelRuntime::write_field(int row, int col, int length, std::string_view text) {
  screen_.write_field(row, col, length, text);
}

void ModelRuntime::set_field_attr(int row, int col, int length, int attr) {
  screen_.set_field_attr(row, col, length, attr);
}

void ModelRuntime::set_cursor(int row, int col) {
  screen_.set_cursor(row, col);
}

Cursor ModelRuntime::get_cursor() const {
  return screen_.cursor();
}

void ModelRuntime::write_screen(std::string_view text) {
  screen_.write(text);
}

void ModelRuntime::draw_key_line(std::string_view text, int attr) {
  // Rows count from 0 here, so this is the bottom one.
  screen_.set_background_row(kScreenRows - 1, text, attr);
}

Date ModelRuntime::today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return {1970, 1, 1};
  // tm_year counts from 1900 and tm_mon from 0: 126 and 11 mean December 2026.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace kovi
