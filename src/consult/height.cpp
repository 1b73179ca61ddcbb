#include "consult/height.h"

#include "consult/answer_records.h"
#include "law/study_values.h"
#include "law/trace_lines.h"

namespace kovi {

std::optional<int> ask_miner_height(Context& ctx) {
  if (const std::optional<int> recorded = recorded_height(ctx.facts())) return recorded;
  // Left unknown once: the studies of this consultation go by their flags.
  if (ctx.record().height_asked()) return std::nullopt;

  ctx.write(trace::kHeightAsked);
  const std::optional<std::string> inches = height_line_input(ctx, ctx.judge(), "");
  ctx.record().height(inches);
  if (!inches) {
    ctx.write(trace::kHeightLeftOpen);
    return std::nullopt;
  }
  const std::optional<int> height = height_in_inches(*inches);
  ctx.add_front(height_record(*height));
  ctx.write(std::string(trace::kHeightBefore) + *inches + std::string(trace::kHeightAfter));
  return height;
}

std::optional<std::string> height_line_input(Context& ctx, Judge& judge, std::string_view start) {
  std::string shown(start);
  for (;;) {
    std::optional<std::string> typed;
    {
      const ConsultationRecord::PromptScope asked(ctx.record(), {Prompt::Kind::height, "", ""});
      typed = judge.height(shown);
    }
    if (!typed) return std::nullopt;
    if (const std::optional<int> height = height_in_inches(*typed)) return std::to_string(*height);
    ctx.write(std::string(trace::kHeightRefusedBefore) + *typed +
              std::string(trace::kHeightRefusedAfter));
    shown = *typed;
  }
}

}  // namespace kovi
