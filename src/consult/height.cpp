#include "consult/height.h"

#include <string>

#include "consult/answer_records.h"
#include "law/study_values.h"
#include "law/trace_lines.h"

namespace kovi {

std::optional<int> ask_miner_height(Context& ctx) {
  if (const std::optional<int> recorded = recorded_height(ctx.facts())) return recorded;
  // Left unknown once: the studies of this consultation go by their flags.
  if (ctx.record().height_asked()) return std::nullopt;

  ctx.write(trace::kHeightAsked);
  std::optional<std::string> typed;
  {
    const ConsultationRecord::PromptScope asked(ctx.record(), {Prompt::Kind::height, "", ""});
    typed = ctx.judge().height("");
  }
  // Every side gives a height or nothing; a text that is no height is
  // taken as nothing rather than asked without end.
  const std::optional<int> height = typed ? height_in_inches(*typed) : std::nullopt;
  const std::optional<std::string> inches =
      height ? std::optional<std::string>(std::to_string(*height)) : std::nullopt;
  ctx.record().height(inches);
  if (!height) {
    ctx.write(trace::kHeightLeftOpen);
    return std::nullopt;
  }
  ctx.add_front(height_record(*height));
  ctx.write(std::string(trace::kHeightBefore) + *inches + std::string(trace::kHeightAfter));
  return height;
}

}  // namespace kovi
