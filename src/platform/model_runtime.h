// The part of a run time that keeps its screen as a ScreenModel: the window
// operations, the cursor and screen writes, the clock. The interactive
// terminal draws this screen; batch mode only keeps it.
#pragma once

#include <string_view>
#include <utility>

#include "platform/runtime.h"
#include "platform/screen_model.h"

namespace kovi {

class ModelRuntime : public Runtime {
 public:
  explicit ModelRuntime(Files& files) : files_(files) {}
  ModelRuntime(const ModelRuntime&) = delete;
  // Taking over another run time's state takes its screen; the files stay
  // the ones this run time was made with.
  ModelRuntime& operator=(ModelRuntime&& other) noexcept {
    screen_ = std::move(other.screen_);
    return *this;
  }

  const ScreenModel& screen() const { return screen_; }

  void open_window(int number, int screen_attr, int frame_attr, std::string_view title, int row,
                   int col, int height, int width) override;
  void clear_window() override;
  void remove_window() override;
  int current_window() const override;
  Size window_size() const override;
  void write_field(int row, int col, int length, std::string_view text) override;
  void set_field_attr(int row, int col, int length, int attr) override;
  void set_cursor(int row, int col) override;
  Cursor get_cursor() const override;
  Files& files() override { return files_; }
  // The local date of the system clock.
  Date today() override;

 protected:
  void write_screen(std::string_view text) override;
  void draw_key_line(std::string_view text, int attr) override;

  ScreenModel screen_;

 private:
  Files& files_;
};

}  // namespace kovi
