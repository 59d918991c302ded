// Texts that the window's event procedures write or compose, written once
// for every face: the lifts selector's captions and tooltips, and the name a
// screen reader gives each result.
#pragma once

#include <array>

namespace rotamet::captions {

// optAlzataGiro(index) chosen: the caption of lblEtichetta(4) and the
// tooltip of lblEtichetta(4) and lblValori(7).
inline constexpr std::array<const char *, 3> kLiftCaptions{
    "Salita e discesa [360°]", "Salita e discesa [180°]", "Salita e discesa [120°]"};
inline constexpr std::array<const char *, 3> kLiftToolTips{
    "Millisecondi per 1 giro (360°)", "Millisecondi per 1/2 giro (180°)", "Millisecondi per 1/3 giro (120°)"};

// The chosen option's text colour; the other two are black.
inline constexpr int kChosenRed = 0, kChosenGreen = 128, kChosenBlue = 0;

// The name of result lblValori(index): the caption of lblEtichetta(label),
// trimmed, then ", " and the detail when there is one ("Dimensioni albero mm,
// minima"). A screen reader says the name, then the result's text.
struct ResultName {
    int label;
    const char *detail;  // nullptr: none
};
inline constexpr std::array<ResultName, 15> kResultNames{{
    {1, nullptr},
    {2, nullptr},
    {3, nullptr},
    {12, "minima"},
    {12, "massima"},
    {11, nullptr},
    {5, nullptr},
    {4, nullptr},
    {6, nullptr},
    {9, "millimetri"},
    {9, "millisecondi"},
    {7, "angolo"},
    {7, "millimetri"},
    {8, "angolo"},
    {8, "millisecondi"},
}};

}  // namespace rotamet::captions
