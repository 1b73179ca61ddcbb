// A consultation in memory for tests: a fact base, the in-memory run time
// (recording every window it opens) and helpers to fill the case record and
// read back what the consultation left.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "consult/context.h"
#include "facts/fact_base.h"
#include "facts/record_text.h"
#include "platform/memory_runtime.h"

namespace kovi::testing {

struct WindowCall {
  int number = 0;
  int screen_attr = 0;
  int frame_attr = 0;
  std::string title;
  int row = 0;
  int col = 0;
  int height = 0;
  int width = 0;

  bool operator==(const WindowCall&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const WindowCall& w) {
  return out << "window " << w.number << " attrs " << w.screen_attr << "/" << w.frame_attr << " \""
             << w.title << "\" at " << w.row << "," << w.col << " size " << w.height << "x"
             << w.width;
}

class RecordingRuntime : public MemoryRuntime {
 public:
  void open_window(int number, int screen_attr, int frame_attr, std::string_view title, int row,
                   int col, int height, int width) override {
    windows.push_back(
        {number, screen_attr, frame_attr, std::string(title), row, col, height, width});
    MemoryRuntime::open_window(number, screen_attr, frame_attr, title, row, col, height, width);
  }

  // The titles of the windows opened with that number, in order.
  std::vector<std::string> titles(int number) const {
    std::vector<std::string> out;
    for (const WindowCall& w : windows) {
      if (w.number == number) out.push_back(w.title);
    }
    return out;
  }

  std::vector<WindowCall> windows;
};

struct Consultation {
  FactBase facts;
  RecordingRuntime rt;
  Context ctx{facts, rt};

  // Appends case-record facts, as loading the case file does.
  void case_facts(const std::vector<Strings>& records) {
    for (const Strings& record : records) facts.add_end(make_fact(record));
  }
  void keys(std::initializer_list<std::string_view> keys) {
    for (std::string_view k : keys) rt.push_keys(k);
  }
};

// The records of one kind, one per line in the fact file's form.
inline std::string kind_text(const FactBase& facts, Kind kind) {
  std::string out;
  for (const Record& record : facts.records(kind)) out += format_record(record) + "\n";
  return out;
}

// The names of the logtext records, front to end.
inline std::vector<std::string> logtext_names(const FactBase& facts) {
  std::vector<std::string> out;
  for (const Record& record : facts.records(Kind::logtext)) out.emplace_back(record.at(0));
  return out;
}

// A blank date and a name filled to its field width.
inline std::string blank_date() {
  return std::string(8, ' ');
}
inline std::string field30(std::string_view text) {
  std::string out(text);
  out.resize(30, ' ');
  return out;
}

}  // namespace kovi::testing
