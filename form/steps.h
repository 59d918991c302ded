// The six step buttons beside the command fields, without Qt: which button
// steps which field by how much, and the stepping rules. The rules are plain
// functions of the field's text; a face finds its controls by the names.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace rotamet::steps {

enum class Rule {
    Angle,   // double precision, by 0.1, shown as "##,##0.0°"
    Single,  // from a Single, by 0.05, shown as "##,##0.#0"
};

// The field's text after one step; nothing when a step down would go below
// zero (the field stays as it is). Throws RunTimeError when the text is no
// number or the step overflows.
//   Angle  "7,0°"  +0.1 → "7,1°"     "0,0°" -0.1 → nothing
//   Single "0,40"  -0.05 → "0,35"    "1"    +0.05 → "1,05"
std::optional<std::string> stepped(Rule rule, const std::string &text, double step);

struct StepButton {
    const char *button;  // design name: "cmdAngUp"
    const char *field;   // design name of the field it steps: "txtAngolo"
    Rule rule;
    double step;
};

// cmdAngUp, cmdAngDown, cmdMSUp, cmdMSDown, cmdMMUp, cmdMMDown.
std::span<const StepButton> buttons();

}  // namespace rotamet::steps
