/*
 * Steps a command field's text by one press of its button, and maps each of the six step buttons
 * to its field, rule and step. Angle steps work in double precision. Single steps round the sum
 * through a float and its plain text before the pattern.
 */
#include "form/steps.h"

#include <array>

#include "numtext/numtext.h"
#include "numtext/runtimeerror.h"

namespace rotamet::steps {

namespace {
constexpr std::array<StepButton, 6> kButtons{{
    {"cmdAngUp", "txtAngolo", Rule::Angle, 0.1},
    {"cmdAngDown", "txtAngolo", Rule::Angle, -0.1},
    {"cmdMSUp", "txtMillisecondi", Rule::Single, 0.05},
    {"cmdMSDown", "txtMillisecondi", Rule::Single, -0.05},
    {"cmdMMUp", "txtMillimetri", Rule::Single, 0.05},
    {"cmdMMDown", "txtMillimetri", Rule::Single, -0.05},
}};
}  // namespace

std::optional<std::string> stepped(Rule rule, const std::string &text, double step)
{
    if (rule == Rule::Angle) {
        const double value = ParseDouble(RemoveAll(text, "°"));
        // The angle is tested before the step, so "0,0°" with -0.1 gives nothing. !(value > 0)
        // also refuses a NaN.
        if (step < 0 && !(value > 0))
            return std::nullopt;
        return PatternText(checkedAdd(value, step), "##,##0.0°");
    }
    // The Single's sum passes through its plain text (7 significant digits)
    // before the pattern.
    const float value = toSingle(checkedAdd(double(ParseSingle(text)), step));
    // The Single value is tested after the step: "0,40" with -0.05 passes, since 0.35 is above
    // zero.
    if (step < 0 && !(value > 0))
        return std::nullopt;
    return PatternText(ParseDouble(NumberText(value)), "##,##0.#0");
}

std::span<const StepButton> buttons() { return kButtons; }

}  // namespace rotamet::steps
