#pragma once
// The warning at a run's end that names the sources the run did not bring
// up to date, left or set aside, each with its reason: grouped under the
// opening of its kind, at most a screenful of them with a count of the rest,
// and where the whole list is (the run log names every one).
#include <cstddef>
#include <string>
#include <vector>

#include "commission/ResumoRodada.h"

// Sources named in the warning; a message box taller than a screen hides its button.
inline constexpr std::size_t kFontesNoAviso = 20;

// The left ones come first, then the set aside, each in the order the run
// met them; registro is the log's file.
std::string TextoFontesDeixadas(const std::vector<FonteDeixada>& deixadas, const std::vector<FonteDeixada>& separadas,
                                const std::string& registro);
