#include "consult/context.h"

#include "consult/decision_text.h"
#include "consult/establish.h"
#include "consult/years.h"

namespace kovi {

bool Context::establish(const Finding& finding) {
  return establish_finding(*this, finding);
}

void Context::add_paragraph(std::string_view name, const Strings& lines, ParagraphMode mode) {
  add_decision_text(*this, name, lines, mode == ParagraphMode::prompt ? kPrompt : kNoPrompt);
}

void Context::offer_paragraph(const Finding& finding, std::string_view selector) {
  offer_suggested_text(*this, finding, selector);
}

std::optional<std::string> Context::years_of_employment() {
  return coal_mine_years(*this);
}

void Context::ask(const Finding& finding) {
  ask_finding(*this, finding);
}

}  // namespace kovi
